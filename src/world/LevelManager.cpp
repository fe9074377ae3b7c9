/*
 * Keeps the level number and decides when the next wave is built. Awake restores the level, picks
 * its wave source and builds spare wave instances; from then on Update runs the clock and calls
 * SpawnNextWave when it is due. SpawnNextWave asks the source for a template and passes it to
 * BuildWave, at once for a normal wave or through a timed routine for a boss. BuildWave stores the
 * delay returned by the wave, which becomes the clock's next target.
 */
#include "world/LevelManager.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "core/CONSTANTS.h"
#include "core/GameManager.h"
#include "core/GameSingleton.h"
#include "core/MasterPoolManager.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/store/Prefs.h"
#include "ui/CanvasManager.h"
#include "ui/HUDMenuController.h"
#include "world/WaveManager.h"

void LevelManager::Awake() {
    currentLevel = Prefs::GetInt(CONSTANTS::ACHIEVED_LEVEL, 1);
    if (currentLevel < 1 || currentLevel > kHighestSavedLevel) {
        // The save is outside input: such a level cannot come from play (and would overflow
        // the level arithmetic).
        Debug::LogWarning("saved level " + std::to_string(currentLevel) + " under \"" +
                          std::string(CONSTANTS::ACHIEVED_LEVEL) + "\" is out of range; starting at level 1");
        currentLevel = 1;
    }
    currentLevelIndex = currentLevel - 1;
    // Comes before ShowLevel, which needs the HUD handle and does nothing while it is empty.
    if (GameManager* gm = GameManager::instance.Get()) {
        if (CanvasManager* canvas = gm->canvasInstance.Get()) hudMenuInstance = canvas->hudMenuInstance;
        masterPoolManager = gm->masterPoolManagerInstance;
    }
    ShowLevel();
    UseWaveSourceOfCurrentLevel();
    // Must follow UseWaveSourceOfCurrentLevel, whose reset would put the group count back to 0.
    // With the count equal to numberOfWavesBeforeBoss, the source's next answer is its boss.
    if (bossWaveFirst) {
        bossWaveFirst = false;
        if (LevelWaveManager* source = currentLevelWaveManager.Get())
            source->currentNumberOfWaves = source->numberOfWavesBeforeBoss;
    }
    PrepareWaveInstances();
}

void LevelManager::PrepareWaveInstances() {
    // A wave's first instance costs a few dozen allocations; made here, while the scene
    // loads, play only ever reuses or (when more of one wave are busy at once than ever
    // before) adds to them.
    for (const auto& [name, wave] : waveTemplates) {
        const std::vector<Handle<GameObject>>* kept = wave.prefab.Kept();
        // Skips a template that has no kept list as well as one that already has an instance.
        if (!kept || !kept->empty()) continue;
        if (GameObject* g = InstantiateKept(wave.prefab)) g->transform().SetPosition(kWavePosition);
    }
}

void LevelManager::Update() {
    if (GameManager::CurrentState() != GameState::PlayState) return;
    if (!stopAutoSpawning) currentDelayBeforeSpawningNextWaves += Time::deltaTime();
    if (currentDelayBeforeSpawningNextWaves >= delayBeforeSpawningNextWaves) SpawnNextWave();
}

// The wave clock is left alone here; spawning resumes through SpawnNextWave, which clears
// stopAutoSpawning.
void LevelManager::NextLevel() {
    ++currentLevel;
    GameSingleton::ReportScoreToLeaderboard(currentLevel);
    SaveLevel();
    currentLevelIndex = currentLevel - 1;
    ShowLevel();
    UseWaveSourceOfCurrentLevel();
    if (bossWaveFirst) {
        bossWaveFirst = false;
        if (LevelWaveManager* source = currentLevelWaveManager.Get())
            source->currentNumberOfWaves = source->numberOfWavesBeforeBoss;
    }
}

void LevelManager::SpawnNextWave() {
    // Reset before anything can return early, so when the source gives no wave the clock waits the
    // same delay again before asking.
    currentDelayBeforeSpawningNextWaves = 0.0f;
    stopAutoSpawning = false;
    LevelWaveManager* source = currentLevelWaveManager.Get();
    if (!source) return;
    const WaveTemplate wave = source->GetNextWave();
    if (!wave.valid()) return;
    if (wave.IsBossWave()) {
        stopAutoSpawning = true;
        // The boss is built 2.25 s after this call, and the clock stands still meanwhile. The
        // template is captured by value because the local one is gone by then.
        Routine entry;
        entry.Wait(0.25f)
            .Do([] {
                if (SoundManager::instance) SoundManager::instance->PlayMusic(Music::BossMusic, 1.0f);
                GameManager::WarnBossWave();
            })
            .Wait(2.0f)
            .Do([this, wave] { BuildWave(wave); });
        StartRoutine(std::move(entry));
        return;
    }
    BuildWave(wave);
}

void LevelManager::BuildWave(const WaveTemplate& wave) {
    GameObject* instance = WaveManager::TakeInstance(wave.prefab);
    if (!instance) return;
    ++wavesSpawned;
    if (WaveManager* w = instance->GetComponent<WaveManager>())
        delayBeforeSpawningNextWaves = w->SpawnEnemy(masterPoolManager.Get(), false);
    instance->transform().SetPosition(kWavePosition);
}

void LevelManager::PlayerPrestige() {
    // Only the save changes; currentLevel keeps its value, and a later SaveLevel would write that
    // over the 1.
    Prefs::SetInt(CONSTANTS::ACHIEVED_LEVEL, 1);
}

void LevelManager::SaveLevel() {
    Prefs::SetInt(CONSTANTS::ACHIEVED_LEVEL, currentLevel);
}

LevelWaveManager* LevelManager::WaveSourceFor(int levelIndex) const {
    if (levelWaveManagerList.empty()) return nullptr;
    // With 13 entries, level 20 has index 19 and is served by entry 12; with only 5 entries it is
    // served by entry 4.
    const int last = std::min(kLastLevelEntry, static_cast<int>(levelWaveManagerList.size()) - 1);
    return levelWaveManagerList[static_cast<size_t>(std::clamp(levelIndex, 0, last))].Get();
}

void LevelManager::UseWaveSourceOfCurrentLevel() {
    currentLevelWaveManager = WaveSourceFor(currentLevelIndex);
    // One entry can serve many levels in succession, so its progress has to be cleared each time
    // it is chosen.
    if (LevelWaveManager* source = currentLevelWaveManager.Get()) source->ResetProgress();
}

void LevelManager::ShowLevel() {
    if (HUDMenuController* hud = hudMenuInstance.Get()) hud->UpdateLevelTo(std::to_string(currentLevel));
}
