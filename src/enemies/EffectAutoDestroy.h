#pragma once
// A one-shot effect copy (an enemy's destruction burst) that removes itself once shown:
// destroyed, or, when its owner keeps it for the next time (`reusable`), only deactivated.
#include "platform/GameObject.h"

class EffectAutoDestroy : public Component {
public:
    float lifetime = 1.0f;  // seconds shown
    bool reusable = false;
    void Start() override {
        started_ = true;
        ScheduleRemoval();
    }
    void OnEnable() override {
        if (started_) ScheduleRemoval();  // shown again
    }

private:
    void ScheduleRemoval() {
        Invoke(kRemove, lifetime, [this] {
            if (reusable)
                gameObject().SetActive(false);
            else
                Destroy(&gameObject());
        });
    }
    static constexpr const char* kRemove = "Remove";
    bool started_ = false;
};
