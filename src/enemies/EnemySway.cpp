#include "enemies/EnemySway.h"

#include "platform/tween/Tweens.h"

void EnemySway::Update() {
    if (!motionStarted) {
        motionStarted = true;
        StartSwaying();
    }
    Drift();
}

void EnemySway::StartSwaying() {
    Transform& t = transform();
    Tweens::MoveX(t, maxSwayX, kSwingSeconds).OnComplete([this, &t] {
        // From the right end: left, then right again, for the rest of this life. Each part
        // starts where the last one ended, so the loop never jumps.
        Sequence swing = Tweens::NewSequence();
        swing.Append(Tweens::MoveX(t, minSwayX, kSwingSeconds));
        swing.Append(Tweens::MoveX(t, maxSwayX, kSwingSeconds));
        swing.SetLoops(-1, LoopType::Restart);
        swing.SetTarget(&t);
    });
}

void EnemySway::OnDisable() {
    EnemyNormal::OnDisable();
    Tweens::Kill(&transform());
}
