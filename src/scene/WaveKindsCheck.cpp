/*
 * Walks the loaded waves and looks up a pool for every enemy kind they name. The gaps come back as
 * text, so a caller can read them without logging.
 */
#include "scene/WaveKindsCheck.h"

#include "core/MasterPoolManager.h"
#include "platform/Log.h"
#include "world/WorldContent.h"

std::vector<std::string> WaveKindsWithoutPool(const WorldContent& content, const MasterPoolManager& pools) {
    std::vector<std::string> faults;
    for (const auto& [name, wave] : content.waves) {
        // Boss waves are passed over whole; their enemyType entries are not looked at.
        if (wave.kind == WaveKind::Boss) continue;
        for (size_t i = 0; i < wave.enemyType.size(); ++i) {
            const auto type = static_cast<size_t>(wave.enemyType[i]);
            // The size test comes first, so a kind outside the pool array is reported instead of
            // being used as an index.
            if (type < pools.enemyTypePool.size() && pools.enemyTypePool[type].Get()) continue;
            faults.push_back("content/waves/waves.json: waves." + name + ".enemyType[" + std::to_string(i) +
                             "]: " + NormalTypeName(wave.enemyType[i]) +
                             " has no template in the scene, so its slots would go to the wave's first kind");
        }
    }
    return faults;
}

void CheckWaveKindsHavePools(const WorldContent& content, const MasterPoolManager& pools) {
    for (const std::string& fault : WaveKindsWithoutPool(content, pools)) Debug::LogError(fault);
}
