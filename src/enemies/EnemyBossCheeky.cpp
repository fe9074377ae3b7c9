/*
 * Moves the boss with two separate tweens, one on z for the entry and one on x for dodges, so a
 * hit during the entry does not stop the descent. A timer brings the escorts, and hits drive
 * everything else.
 */
#include "enemies/EnemyBossCheeky.h"

#include "core/GameManager.h"
#include "platform/Random.h"
#include "platform/tween/Tweens.h"
#include "player/HealthBarController.h"

void EnemyBossCheeky::ExtraFunctionOnEnable() {
    hitThreshold = 0.9f;
    bossSequence.Kill();
    dodge_.Kill();
    entry_.Kill();
    entry_ = Tweens::MoveZ(transform(), 20.0f, 0.5f);
    InvokeRepeating(kSpawnEscort, 1.0f, escortEvery, [this] {
        if (enemyWaveTemplates.empty()) return;
        escorts_.Spawn(enemyWaveTemplates[0], Vec3(0, 0, 20));
    });
}

void EnemyBossCheeky::ExtraBossActionWhenHitByBullet(GameObject&) {
    HealthBarController* bar = healthBarInstance.Get();
    // With the bar at 0.88 the first hit dodges and lowers the threshold to 0.875; the next needs
    // the bar at 0.875 or less.
    if (!bar || bar->progress > hitThreshold) return;
    hitThreshold -= 0.025f;
    direction = -direction;
    const float d = Random::Range(0, 2) == 0 ? 3.0f : 4.0f;
    const float x = Mathf::Clamp(direction * d, -6.0f, 6.0f);
    dodge_.Kill();
    dodge_ = Tweens::MoveX(transform(), x, 0.5f);
    const Vec3 p = transform().position();
    const int coins = Random::Range(minCoinWhenHit, maxCoinWhenHit + 1);
    for (int i = 0; i < coins; ++i) GameManager::SpawnCoin(Vec3(p.x, 0.4f, p.z));
}

void EnemyBossCheeky::OnDisable() {
    EnemyBoss::OnDisable();
    entry_.Kill();
    dodge_.Kill();
}
