/*
 * Runs a life's motion as one sequence, started by the first Update, beside the per-frame drift:
 * landed at 0.5 s, rushing from 1 s, gone at 3 s. OnDisable kills the sequence through the
 * transform it targets.
 */
#include "enemies/EnemyDrop.h"

#include "platform/tween/Tweens.h"

void EnemyDrop::Update() {
    if (!motionStarted) {
        motionStarted = true;
        StartMotion();
    }
    Drift();
}

void EnemyDrop::StartMotion() {
    Transform& t = transform();
    Vec3 p = t.position();
    p.y = kStartHeight;
    t.SetPosition(p);
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::MoveY(t, 0.0f, kFallSeconds).SetEase(Ease::InQuad));
    s.AppendInterval(kWaitSeconds);
    s.Append(Tweens::MoveZ(t, kRushToZ, kRushSeconds));
    s.AppendCallback([this] { gameObject().SetActive(false); });
    s.SetTarget(&t);
}

void EnemyDrop::OnDisable() {
    CancelInvoke();
    Tweens::Kill(&transform());
    shootable = false;
    HideHealthBar();
}
