#include "enemies/EnemyPortal.h"

#include "core/CONSTANTS.h"
#include "platform/Random.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tweens.h"

void EnemyPortal::OnTriggerEnter(Collider& other) {
    const int layer = other.gameObject().layer();
    if (layer == CONSTANTS::LAYER_ENEMY_TRIGGER_DISABLER) {
        // It takes hits anywhere, but one that got past the vehicle is still put away like
        // any other enemy; otherwise it would drift on below the screen for the rest of the
        // run, never back in its pool and holding its wave's clear.
        OnTriggerEnemyTriggerDisabler();
        return;
    }
    if (layer != CONSTANTS::LAYER_BULLETS && layer != CONSTANTS::LAYER_SHIELD_BULLETS) return;
    ActionWhenHitByBullet(other);
    ++currentHitCount;
    if (!gameObject().activeInHierarchy()) return;  // that hit destroyed it
    if (hitCountBeforeReact > 0 && currentHitCount % hitCountBeforeReact == 0) Teleport();
}

void EnemyPortal::Teleport() {
    enemySpeed = 0.0f;  // this life keeps drifting at currentEnemySpeed
    Transform& t = transform();
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::Scale(t, 0.0f, 0.2f));
    s.AppendCallback([&t] {
        const int a = Random::Range(-6, 6);   // -6 .. 5
        const int b = Random::Range(10, 20);  // 10 .. 19
        t.SetPosition(Vec3(static_cast<float>(a), 0.0f, static_cast<float>(b)));
    });
    s.Append(Tweens::Scale(t, 1.0f, 0.2f).SetEase(Ease::OutBack));
    s.SetTarget(&t);
}

void EnemyPortal::OnDisable() {
    EnemyNormal::OnDisable();
    // A jump cut short by destruction must not leave the pooled copy shrunk.
    Tweens::Kill(&transform());
    transform().SetLocalScale(Vec3(1.0f));
}
