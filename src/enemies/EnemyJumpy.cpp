#include "enemies/EnemyJumpy.h"

#include "platform/tween/Tweens.h"

void EnemyJumpy::Update() {
    if (!motionStarted) {
        motionStarted = true;
        StartJumping();
    }
    Drift();
}

void EnemyJumpy::StartJumping() {
    Transform& t = transform();
    // Heights are from the ground, not from where the first hop found it: an enemy still
    // flying down into its slot must not hop up there for the rest of its life.
    auto setY = [&t](float y) {
        Vec3 p = t.position();
        p.y = y;
        t.SetPosition(p);
    };
    Sequence hop = Tweens::NewSequence();
    hop.Append(Tweens::To([] { return 0.0f; }, setY, kJumpHeight, kHalfJumpSeconds).SetTarget(&t));
    hop.Append(Tweens::To([] { return kJumpHeight; }, setY, 0.0f, kHalfJumpSeconds)
                   .SetEase(Ease::InQuad)
                   .SetTarget(&t));
    hop.SetLoops(-1, LoopType::Restart);
    hop.SetTarget(&t);
}

void EnemyJumpy::OnDisable() {
    EnemyNormal::OnDisable();
    Tweens::Kill(&transform());
}
