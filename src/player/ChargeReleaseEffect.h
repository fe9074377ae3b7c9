#pragma once
// The charge release's own moment on the tank, whatever gun carries it: sparks burst out, a
// bright shock ring swells over the ground and fades, and its own sound plays. It listens
// for the release event the player controller raises, so it plays exactly once per release.
#include "platform/GameObject.h"
#include "platform/audio/AudioClip.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

class ChargeReleaseEffect : public Component {
public:
    Handle<ParticleSystem> sparks;  // a one-shot burst around the tank
    Handle<MeshRenderer> ring;      // a flat disc, hidden between releases
    AudioClipPtr releaseSFX;

    static constexpr float kRingTime = 0.45f;     // seconds the ring swells and fades
    static constexpr float kRingScale = 9.0f;     // its width at the end, in units
    static constexpr float kRingAlpha = 0.85f;    // its opacity as it appears

    int releasesShown = 0;  // since creation

    void OnEnable() override;
    void OnDisable() override;
    void Play();
};
