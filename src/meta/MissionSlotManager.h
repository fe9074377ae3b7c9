#pragma once
// One mission slot: holds the slot's active mission, and after a reward counts down to the
// next one (the wait's start is stored under "StartCountdownTime" + slot, so it survives a
// restart). Refreshing a slot (when it is created, and slot 0 after each reward pass) puts
// the next mission in at once.
//
// The banner shows slot 0 first. Slots after it (showCountdownPanel set) show their
// countdown panel in place of the rewarded mission until the wait ends or the next load
// refreshes them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/GameObject.h"

class Image;
class Mission;
class MissionManager;
class Text;

class MissionSlotManager : public Component {
public:
    Handle<MissionManager> missionManagerInstance;
    Handle<GameObject> MissionCountdown;          // the panel shown while the slot waits
    Handle<GameObject> missionCountdownAdButton;  // skip the wait with a rewarded video
    Handle<Text> description;                     // "New Mission in 04:59"
    Handle<Image> progressImage;                  // how much of the wait has passed
    int slot = 0;
    float timeCountdownRequirement = 900.0f;  // seconds a slot waits for its next mission
    bool showCountdownPanel = false;

    std::string savedCountdownTimeString;
    float timeRemaining = 0.0f;  // seconds
    Handle<Mission> activeMission;
    std::string localisedDescription = "New Mission in {0}";

    void Awake() override;
    void Update() override;

    void UpdateSlot();
    void GetMission();
    void RewardActiveMissionWithDelay(float delay);
    void UpdateProgressBanner();
    bool IsActiveMissionCompleted() const;
    void SaveCountdownTime();
    void RemoveCountdownTime();
    void UpdateTimeRemaining();
    void OnPressRewardedVideo();
    // "mm:ss" below an hour, "h:mm:ss" from an hour on; whole seconds.
    static std::string ConvertFloatToTime(float timer);

private:
    void ShowCountdown(bool show);
    static int64_t WholeSeconds(float timer);
    // ConvertFloatToTime into a buffer; the length written.
    static size_t WriteTime(float timer, char* buf, size_t size);
    int64_t shownSeconds_ = -1;  // the whole seconds the label shows (-1: none yet)
};
