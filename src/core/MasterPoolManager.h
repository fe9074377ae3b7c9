#pragma once
// Looks up the enemy pool of a kind: entry n of each array holds the pool whose enum value
// is n (filled by the scene).
#include <array>

#include "core/PoolManager.h"
#include "enemies/BossType.h"
#include "enemies/NormalType.h"

class MasterPoolManager : public Component {
public:
    std::array<Handle<PoolManager>, kNormalTypeCount> enemyTypePool;
    std::array<Handle<PoolManager>, kBossTypeCount> enemyBossTypePool;

    // Null when the kind has no pool or its pool is exhausted and may not grow.
    GameObject* GetNormalEnemyType(NormalType enemyType);
    GameObject* GetBossEnemyType(BossType bossType);
};
