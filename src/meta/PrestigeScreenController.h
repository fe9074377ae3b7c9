#pragma once
// The prestige page, opened from the vehicle page. A player at or above `levelRequirement`
// gives up the level reached, all coins, all vehicle progress and all power-up levels for
// a bolt reward and one more prestige, which raises the strength multiplier of every later
// run (1 + 0.5 per prestige) and the size of the next reward. Below the requirement the
// confirm button only shakes the requirement label.
//
// The reward is computed once, when the page is first opened in a run (every prestige and
// every run restarts the scene): base x (prestiges + 1), plus 10 % of that for every level
// above the requirement.
//
// Confirming plays the prestige sequence: the reward burst, then the run restarts 3 s
// later. Everything prestige changes in the save (the reward, the coin reset, the count,
// the vehicle and power-up records, the level) is written in one save batch at the
// confirmation, so a process killed at any moment leaves either the old state or the whole
// new one; the 3 s that follow only show it.
#include "platform/Prefab.h"
#include "platform/audio/AudioClip.h"
#include "ui/Base_UI.h"

class ParticleSystem;
class Text;

class PrestigeScreenController : public Base_UI {
public:
    Handle<ParticleSystem> prestigeParticle;
    Handle<Text> prestigeInfo;
    Handle<Text> currentLevelText;
    int baseRewardBolt = 100;
    int levelRequirement = 20;
    Handle<Text> rewardBoltText;
    Handle<Text> prestigeRequirementText;
    Prefab boltBurstParticle;
    AudioClipPtr coinBurstSFX;
    AudioClipPtr prestigingSFX;
    // Shows the strength multiplier now and after this prestige (may be unset).
    Handle<Text> strengthText;

    int rewardBolt = 0;
    bool isPrestiging = false;

    void Awake() override;  // page creation: the reward and the labels
    void OnReadyOpenUI() override;
    void OnPressOkToPrestige();
    void OnPressNotToPrestige();
    void OnBackKey() override { OnPressNotToPrestige(); }

    // The reward for a base, a prestige count, the current level and the requirement.
    static int RewardFor(int baseReward, int numberOfPrestige, int currentLevel, int requirement);
    bool allowed() const;

private:
    void StartPrestigeSequence();
};
