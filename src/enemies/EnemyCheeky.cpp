/*
 * Moves the enemy by tweens on its transform: the entry's last callback sets up the exit, and
 * dodges may cut in. Bullet contact, first or sustained, ends in Hit, which applies the damage
 * before UpdatePosition compares the health bar with the threshold. OnDisable kills the tweens, so
 * none outlives its life.
 */
#include "enemies/EnemyCheeky.h"

#include <algorithm>

#include "core/CONSTANTS.h"
#include "core/GameManager.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tweens.h"
#include "player/HealthBarController.h"

bool EnemyCheeky::Hurts(int layer) {
    return layer == CONSTANTS::LAYER_BULLETS || layer == CONSTANTS::LAYER_BULLETS_SIDEKICK;
}

void EnemyCheeky::ExtraFunctionOnEnable() {
    currentHitTreshold = kFirstThreshold;
}

void EnemyCheeky::SetInitialPosition(Vec3 localPos, bool) {
    // Always comes in from above, whatever the wave asks.
    Transform& t = transform();
    t.SetLocalPosition(Vec3(localPos.x, 20.0f, localPos.z));
    // The entry takes 1 + 0.6 + 0.75 = 2.35 s; with 2 s of rest and a 3 s flight, an undisturbed
    // life lasts 7.35 s.
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::MoveY(t, 4.0f, 1.0f).SetEase(Ease::OutBack));
    s.AppendInterval(0.6f);
    s.Append(Tweens::MoveY(t, 0.0f, 0.75f).SetEase(Ease::OutQuart));
    s.AppendCallback([this] { StartExit(); });
    s.SetTarget(&t);
}

void EnemyCheeky::StartExit() {
    Transform& t = transform();
    // Read before the wait, so a dodge made during the rest does not change the x it leaves for.
    const Vec3 p = t.position();
    Tweens::Move(t, Vec3(p.x, 20.0f, p.z + 20.0f), 3.0f)
        .SetDelay(cheekyAppearDuration)
        .OnStart([&t] { Tweens::Rotate(t, Vec3(-25, 180, 0), 0.25f); })
        .OnComplete([this, &t] {
            t.SetRotation(QuatFromEuler(Vec3(0, 180, 0)));
            gameObject().SetActive(false);
        });
}

void EnemyCheeky::OnTriggerEnter(Collider& other) {
    if (Hurts(other.gameObject().layer())) Hit(other);
}

void EnemyCheeky::OnTriggerStay(Collider& other) {
    if (!Hurts(other.gameObject().layer())) return;
    BulletHit hit;
    if (!readBullet || !readBullet(other, hit)) return;
    currentShootRate += Time::deltaTime();
    if (currentShootRate >= hit.shootRate) {
        currentShootRate = 0.0f;
        Hit(other);
    }
}

void EnemyCheeky::Hit(Collider& bullet) {
    ActionWhenHitByBullet(bullet);
    ++currentHitCount;
    // A hit that destroyed it (or a bullet's reaction that ended its life) dodges no more.
    if (gameObject().activeInHierarchy()) UpdatePosition();
}

void EnemyCheeky::UpdatePosition() {
    HealthBarController* bar = healthBarInstance.Get();
    // At most one step per hit: a fall from 1.0 to 0.7 gives one dodge and a threshold of 0.85, so
    // the next hit dodges again.
    if (!bar || bar->progress > currentHitTreshold) return;
    currentHitTreshold -= kThresholdStep;
    // Flipped before use, so a fresh copy with direction 1 dodges first to x -3 or -4, then to the
    // other side.
    direction = -direction;
    const int d = Random::Range(3, 5);  // 3 or 4
    const float x = std::clamp(static_cast<float>(direction * d), -6.0f, 6.0f);
    Tweens::MoveX(transform(), x, 0.5f);
    const Vec3 p = transform().position();
    // Range leaves out its upper end, hence the + 1: limits of 1 and 2 give one or two coins.
    const int coins = Random::Range(minCoinWhenHit, maxCoinWhenHit + 1);
    for (int i = 0; i < coins; ++i) GameManager::SpawnCoin(Vec3(p.x, 0.4f, p.z));
}

void EnemyCheeky::OnEnemyDestroyed() {
    const Vec3 p = transform().position();
    const float r = Random::Source().NextFloat01() * 2.0f - 1.0f;  // [-1, 1)
    const int coins = Random::Range(minCoinWhenDestroyed, maxCoinWhenDestroyed + 1);
    for (int i = 0; i < coins; ++i) GameManager::SpawnCoin(Vec3(p.x, 0.4f, p.z + r));
}

void EnemyCheeky::OnDisable() {
    EnemyNormal::OnDisable();
    // Its entry, dodge and exit moves belong to this life only: a pooled copy must not be
    // carried off (or put away) by the last life's exit.
    Tweens::Kill(&transform());
    transform().SetRotation(QuatFromEuler(Vec3(0, 180, 0)));
}
