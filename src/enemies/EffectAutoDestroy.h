#pragma once
// A one-shot effect copy (an enemy's destruction burst) that removes itself once shown.
#include "platform/GameObject.h"

class EffectAutoDestroy : public Component {
public:
    float lifetime = 1.0f;
    void Start() override {
        Invoke("Remove", lifetime, [this] { Destroy(&gameObject()); });
    }
};
