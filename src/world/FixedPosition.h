#pragma once
// Keeps its object level on the ground under a moving parent: after every frame its world
// rotation is reset and its local height is 0 (local x and z are kept).
#include "platform/GameObject.h"

class FixedPosition : public Component {
public:
    void LateUpdate() override {
        transform().SetRotation(Quat(1, 0, 0, 0));
        Vec3 p = transform().localPosition();
        p.y = 0.0f;
        transform().SetLocalPosition(p);
    }
};
