#pragma once
// A one-shot effect copy (an enemy's destruction burst, a blast) that removes itself once
// shown: destroyed, or, when its owner keeps it for the next time (`reusable`), only
// deactivated. Show() is the kept way: the template's copies are shared by everyone who
// shows it, a finished one is shown again and a new one is built only when all are busy.
#include "platform/GameObject.h"
#include "platform/Prefab.h"

class EffectAutoDestroy : public Component {
public:
    float lifetime = 1.0f;  // seconds shown
    bool reusable = false;

    // Shows a kept copy of `effect` at `at` (unrotated); null when the template builds nothing.
    static GameObject* Show(const Prefab& effect, const Vec3& at) {
        if (!effect.valid()) return nullptr;
        GameObject* g = SpawnKept(effect, at, Quat(1, 0, 0, 0));
        if (!g) return nullptr;
        if (auto* fx = g->GetComponent<EffectAutoDestroy>()) fx->reusable = true;
        return g;
    }

    // Builds `count` more kept copies of `effect`, put away at once, so showing it in play
    // builds nothing; their particle buffers are grown to what their bursts emit.
    static void Prepare(const Prefab& effect, int count);
    // Tops the template's kept copies up to `count` (live ones counted), as Prepare builds them.
    static void PrepareUpTo(const Prefab& effect, int count);
    // Grows the particle buffers of `g`'s systems to what they hold at most (their bursts
    // and a lifetime of their steady rate) by emitting that much once and clearing it.
    static void WarmParticles(GameObject& g);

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
