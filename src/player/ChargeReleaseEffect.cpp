/*
 * Plays the charge release effect whenever the release event fires: a spark burst, a ring that
 * widens while it fades, and a sound. It listens only while enabled, and each Play resets sparks
 * and ring, so quick releases restart the effect instead of stacking.
 */
#include "player/ChargeReleaseEffect.h"

#include "audio/SoundManager.h"
#include "core/CONSTANTS.h"
#include "core/EventManager.h"
#include "platform/tween/RenderAudioTweens.h"
#include "platform/tween/Tweens.h"

void ChargeReleaseEffect::OnEnable() {
    EventManager::StartListening(CONSTANTS::EVENT_RELEASE_FINGER_TO_RELEASE_SPC,
                                 EventListener::Of(this, &ChargeReleaseEffect::Play));
}

void ChargeReleaseEffect::OnDisable() {
    EventManager::StopListening(CONSTANTS::EVENT_RELEASE_FINGER_TO_RELEASE_SPC,
                                EventListener::Of(this, &ChargeReleaseEffect::Play));
}

void ChargeReleaseEffect::Play() {
    ++releasesShown;
    if (ParticleSystem* p = sparks.Get()) {
        // A release soon after the last one starts the burst afresh. The burst is one system
        // (no child systems to reach, so no search of its children either).
        p->Stop(false, ParticleStopBehavior::StopEmittingAndClear);
        p->Play(false);
    }
    if (MeshRenderer* r = ring.Get()) {
        Transform& t = r->transform();
        // Scale and fade run on different targets, so both are killed. An old fade left running
        // could hide the ring during the new burst.
        Tweens::Kill(&t);
        Tweens::Kill(r);
        t.SetLocalScale(Vec3(1.0f, 1.0f, 1.0f));
        Color c = r->material().color;
        // The previous fade took alpha towards 0, so it is restored before the ring shows.
        c.a = kRingAlpha;
        r->material().color = c;
        r->gameObject().SetActive(true);
        Tweens::Scale(t, Vec3(kRingScale, 1.0f, kRingScale), kRingTime).SetEase(Ease::OutCubic);
        Tweens::MaterialFade(*r, 0.0f, kRingTime).SetEase(Ease::InQuad).OnComplete([r] {
            r->gameObject().SetActive(false);
        });
    }
    SoundManager::PlaySFXInArray(releaseSFX, transform().position(), 1.0f);
}
