#pragma once
// The fireball of a blast: every time it is shown (enabled) it starts at `fromSize`, swells
// to `toSize` over `duration` (out-cubic) and fades out over the same time (in-quad), so a
// kept blast shown again looks like a new one.
#include "platform/GameObject.h"

class MeshRenderer;

class EffectFireball : public Component {
public:
    float fromSize = 1.0f;
    float toSize = 6.0f;
    float duration = 0.35f;

    void Awake() override;
    void OnEnable() override;

private:
    Handle<MeshRenderer> renderer_;
    float alpha_ = 1.0f;  // the material's alpha as built
};
