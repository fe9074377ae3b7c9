#pragma once
// The splitting boss's escort spawner: from its creation it calls in its escort waves in
// turn, the first after 1 s and then every delayBetweenWaves seconds, and removes itself
// when the last needed slime is gone ("EventBossSlimeDestroyed").
#include <vector>

#include "enemies/EnemyBossEscorts.h"
#include "platform/GameObject.h"
#include "platform/Prefab.h"

class EnemyBossSlimeWaveSpawner : public Component {
public:
    std::vector<Prefab> enemyWaveTemplates;
    float delayBetweenWaves = 5.0f;
    int enemyWaveIndex = 0;

    static constexpr const char* kSpawnEnemyWaves = "SpawnEnemyWaves";

    void Awake() override;
    void OnDestroy() override;
    void SpawnEnemyWaves();

private:
    void SlimeBossDestroyed();
    EnemyBossEscorts escorts_;
};
