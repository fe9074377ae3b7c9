/*
 * Puts a missile volley, one pattern and a sweep on a repeating sequence.
 */
#include "enemies/EnemyBossMissiles.h"

#include "enemies/EnemyGunMissile.h"

void EnemyBossMissiles::ExtraFunctionOnEnable() {
    Sequence s = NewBossSequence();
    InsertEntry(s, 18.0f);
    s.InsertCallback(1.0f, [this] { FireMissiles(); });
    InsertFire(s, 4.0f, 0);
    InsertMoveX(s, 4.0f, 5.0f, -5.0f);
    InsertMoveX(s, 5.0f, 7.0f, 5.0f);
    InsertMoveX(s, 7.0f, 8.0f, 0.0f);
}

void EnemyBossMissiles::FireMissiles() {
    // The delay follows the slot, so launcher 3 waits 0.75 s and an empty slot leaves a gap in the
    // volley.
    for (size_t i = 0; i < missileLaunchers.size(); ++i)
        if (EnemyGunMissile* launcher = missileLaunchers[i].Get())
            launcher->StartShootWithDelay(0.25f * static_cast<float>(i));
}
