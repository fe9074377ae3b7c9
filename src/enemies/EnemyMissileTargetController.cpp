/*
 * Animates the missile's target ring by hand from a small table of scale steps. Awake remembers
 * the full scale and hides the ring, AppearWithDelay arms the clock, Update plays the steps, and
 * Disappear or a lost ring stops them.
 */
#include "enemies/EnemyMissileTargetController.h"

#include "platform/Time.h"
#include "platform/tween/Ease.h"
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
    appearing_ = true;
    // The clock starts below zero, so a delay of 0.4 holds the ring still until 0.4 s have been
    // added.
    elapsed_ = -delay;
    from_ = ring->localScale();
}

void EnemyMissileTargetController::Update() {
    if (!appearing_) return;
    Transform* ring = Ring();
    if (!ring) {
        appearing_ = false;
        return;
    }
    elapsed_ += Time::deltaTime();
    if (elapsed_ < 0.0f) return;
    // The steps: (start, length, scale reached as a multiple of the original).
    struct Step {
        float start, length, to;
    };
    // Each start must equal the previous start plus length.
    static constexpr Step kSteps[] = {{0.0f, 0.3f, 1.5f}, {0.3f, 0.2f, 0.8f}, {0.5f, 0.2f, 1.0f}};
    Vec3 from = from_;
    for (const Step& s : kSteps) {
        const Vec3 to = originalScale * s.to;
        if (elapsed_ < s.start + s.length) {
            // At 0.4 s the second step gives t = 0.5, eased to 0.75, so the scale is 0.975 times
            // the original.
            const float t = (elapsed_ - s.start) / s.length;
            ring->SetLocalScale(from + (to - from) * EaseValue(Ease::OutQuad, t));
            return;
        }
        from = to;
    }
    ring->SetLocalScale(originalScale);
    appearing_ = false;
}

void EnemyMissileTargetController::Disappear() {
    appearing_ = false;
    if (Transform* ring = Ring()) ring->SetLocalScale(Vec3(0));
}
