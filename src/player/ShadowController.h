#pragma once
// A ground shadow under a caster: stays on the ground (y = 0) below its own x and z and
// shrinks as the caster rises, vanishing at a height of 30.
#include "platform/GameObject.h"

class ShadowController : public Component {
public:
    Handle<GameObject> iceBallInstance;
    void LateUpdate() override;
};
