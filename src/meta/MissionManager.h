#pragma once
// The mission banner and the mission slots. The banner is a panel that slides down from the
// top: as a toast for 1.5 s when a run starts and when a mission completes, and to its
// result position on pause and on the result screen. The manager fills the slots from the
// template list (in order for a new player, at random from `startIndexOfRandomisation` on),
// shows progress toasts ("3/10"), and at the end of a run pays the completed missions one
// after another (the reward pass) before the result screen comes up.
//
// Banner tweens run on unscaled time (the pause screen shows it at time scale 0), except
// the reward pass's slide-in, which runs on the game's time. All on the main thread; the
// game controller calls in from its flow (start, pause, resume, game over, result).
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Prefab.h"

class Mission;
class MissionSlotManager;
class MissionTimerController;
class RectTransform;
class Text;

class MissionManager : public Component {
public:
    // --- scene data ---
    Handle<GameObject> missionCanvas;  // the banner; its rectangle's anchored Y is tweened
    int startIndexOfRandomisation = 0;
    Handle<Text> missionProgressText;  // the progress toast
    Handle<MissionTimerController> missionTimerInstance;
    Handle<GameObject> okButton;  // optional
    std::vector<Handle<MissionSlotManager>> slotManagerInstance;
    // The mission templates; a slot remembers an index into this list. An empty template
    // stands for one the content check rejected: it keeps its place, so the indices saved
    // for the others stay right, and is never handed out.
    std::vector<Prefab> missionTemplates;
    // Per template: false keeps it in the list but out of the choice (a kind whose event
    // nothing raises yet).
    std::vector<bool> templateOffered;
    float yHidePos = 600.0f;
    float yShowPosToaster = 0.0f;
    float yShowPosResultScreen = 0.0f;

    // --- run time ---
    float yExtraPadding = 0.0f;  // -290 from the first frame on, added to both shown positions
    bool needToShowMissionComplete = false;
    bool isShowingMissionComplete = false;
    int completedMission = 0;  // missions paid in the current reward pass

    // What this scene load did (the run summary adds them up across loads).
    int missionsCompletedThisLoad = 0;
    int rewardsPaidThisLoad = 0;
    int rewardCoinsPaidThisLoad = 0;
    int rewardBoltsPaidThisLoad = 0;

    void Start() override;
    // Rebuilds the descriptions counted while the banner was away once it is on screen.
    void LateUpdate() override;

    void EnableMission();
    void DisableMission();
    void ShowMissionBannerIfAnyActiveForDuration(float duration);
    void ShowMissionBanner();
    void HideMissionBanner();
    void GenerateMissionForSlot(int slot);
    // The progress toast: "3/10", written into the toast's own text (no allocation).
    void UpdateMissionProgress(int progress, int goal);
    // Whether the banner can be seen: active and away from its hidden place (on its way
    // in or out, or shown).
    bool BannerOnScreen() const;
    // A mission's description waits for the banner to come on screen.
    void NoteStaleDescription() { staleDescriptions_ = true; }
    void CompleteMission(bool timedMission);
    bool IsAnyMissionCompleted();
    void StartMissionToReward();
    // Seconds until the earliest slot countdown ends; 0 when no slot is waiting.
    float GetTheEarliestTimeCountdown();
    void OnPressNextButton();

    // Called by a mission when its reward animation pays out.
    void RewardPaid(const Mission& mission);

    // Banner positions as anchored Y.
    float HiddenY() const { return yHidePos; }
    float ToastY() const { return yShowPosToaster + yExtraPadding; }
    float ResultY() const { return yShowPosResultScreen + yExtraPadding; }

    // The template index a slot gets when it has none saved (see the .cpp for the rule).
    int ChooseTemplateIndex(int slot);

private:
    RectTransform* Banner() const;
    mutable Handle<RectTransform> bannerRect_;  // the banner's rectangle, found once
    bool staleDescriptions_ = false;
    MissionSlotManager* Slot(int i) const;
    bool Usable(int index) const;
    void WaitForToastThenReward();
    void RewardMission();
    void FinishedRewardingMission();
};
