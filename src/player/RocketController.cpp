/*
 * Moves the rocket in and out with tweens on its own transform. Collider, flame and smoke come on
 * only after the arrival, in that order. RocketFinish restores the starting pose and deactivates
 * the object, so it must be activated again before another arrival can be seen.
 */
#include "player/RocketController.h"

#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tweens.h"

namespace {
constexpr const char* kTurnOnSmoke = "TurnOnSmoke";
const Vec3 kStart(0.0f, 1.0f, -10.0f);
}  // namespace

void RocketController::SetCollider(bool on) {
    if (Collider* c = GetComponent<Collider>()) c->SetEnabled(on);
}

void RocketController::RocketArrive() {
    if (ParticleSystem* smoke = smokeParticle.Get()) smoke->gameObject().SetActive(false);
    Transform& t = transform();
    // Stops moves still running on this transform before the pose is reset, or they would keep
    // changing it.
    Tweens::Kill(&t);
    t.SetLocalPosition(kStart);
    t.SetLocalEulerAngles(Vec3(0.0f));
    Tweens::LocalMoveZ(t, 0.0f, kArriveTime).SetEase(Ease::Linear).OnComplete([this] {
        SetCollider(true);
        if (ParticleSystem* p = rocketParticle.Get()) p->Play();
        // Smoke therefore starts 0.35 + 0.25 = 0.6 s after RocketArrive is called.
        Invoke(kTurnOnSmoke, 0.25f, [this] { TurnOnSmoke(); });
    });
}

void RocketController::TurnOnSmoke() {
    if (ParticleSystem* smoke = smokeParticle.Get()) {
        smoke->gameObject().SetActive(true);
        smoke->Play();
    }
}

void RocketController::RocketFinish() {
    SetCollider(false);
    Transform& t = transform();
    // Shares its duration with the path, so the pitch reaches -90 degrees just as the climb ends.
    Tweens::LocalRotate(t, Vec3(-90.0f, 0.0f, 0.0f), kFinishTime);
    Tweens::LocalPath(t, {Vec3(0.0f, 1.0f, 10.0f), Vec3(0.0f, 10.0f, 10.0f)}, kFinishTime, PathType::CatmullRom, 10)
        .OnComplete([this] {
            transform().SetLocalPosition(kStart);
            transform().SetLocalEulerAngles(Vec3(0.0f));
            if (ParticleSystem* smoke = smokeParticle.Get()) smoke->Stop();
            gameObject().SetActive(false);
        });
}
