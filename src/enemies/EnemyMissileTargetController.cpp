#include "enemies/EnemyMissileTargetController.h"

#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

Transform* EnemyMissileTargetController::Ring() const {
    Image* image = radarImage.Get();
    return image ? &image->transform() : nullptr;
}

void EnemyMissileTargetController::Awake() {
    if (Transform* ring = Ring()) {
        originalScale = ring->localScale();
        ring->SetLocalScale(Vec3(0));
    }
}

void EnemyMissileTargetController::AppearWithDelay(float delay) {
    Transform* ring = Ring();
    if (!ring) return;
    Tweens::Kill(ring);
    Tweens::Scale(*ring, originalScale * 1.5f, 0.3f).SetDelay(delay);
    Tweens::Scale(*ring, originalScale * 0.8f, 0.2f).SetDelay(delay + 0.3f);
    Tweens::Scale(*ring, originalScale, 0.2f).SetDelay(delay + 0.5f);
}

void EnemyMissileTargetController::Disappear() {
    Transform* ring = Ring();
    if (!ring) return;
    Tweens::Kill(ring);
    ring->SetLocalScale(Vec3(0));
}
