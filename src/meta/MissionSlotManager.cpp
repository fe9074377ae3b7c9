/*
 * Cycles one slot between an active mission and a timed wait for the next.
 * RewardActiveMissionWithDelay pays the mission, stores the wait's start in Prefs and derives
 * timeRemaining from it; Update then counts that down. A finished countdown, a watched video and a
 * refresh all lead to GetMission, which clears the wait before it asks the manager for a mission.
 * A timeRemaining of zero or below means no wait is running, and Update then leaves the slot
 * alone.
 */
#include "meta/MissionSlotManager.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "audio/SoundManager.h"
#include "core/CONSTANTS.h"
#include "meta/Mission.h"
#include "meta/MissionManager.h"
#include "persistence/SaveTimeStamp.h"
#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/localization/Localization.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/Ads_Controller.h"
#include "services/Firebase_Event.h"

void MissionSlotManager::Awake() {
    // Without an engine or a localization module the default English text stays in place.
    if (Engine* engine = Engine::CurrentOrNull())
        if (const Localization* loc = engine->FindModule<Localization>())
            localisedDescription = loc->Translate("New Mission in {0}");
    UpdateSlot();
}

void MissionSlotManager::Update() {
    if (timeRemaining <= 0.0f) return;
    timeRemaining -= Time::unscaledDeltaTime();
    // Asked on each frame of the wait because the reward is delayed: the panel takes over only
    // once the mission is marked rewarded or is gone.
    if (showCountdownPanel && (!activeMission || activeMission->isRewarded)) ShowCountdown(true);
    // The label shows whole seconds: written when the second changes, into its own buffer.
    const int64_t shown = WholeSeconds(timeRemaining);
    Text* label = description.Get();
    if (label && shown != shownSeconds_) {
        shownSeconds_ = shown;
        char time[48];
        const size_t n = WriteTime(timeRemaining, time, sizeof time);
        Mission::FormatDescriptionInto(label->text, localisedDescription, {std::string_view(time, n)});
    }
    // The bar fills as the wait passes: with 900 s required and 600 s left it shows 300 / 900,
    // about 0.33. A requirement of zero shows a full bar instead of dividing by zero.
    if (Image* bar = progressImage.Get())
        bar->fillAmount = timeCountdownRequirement > 0.0f
                              ? std::clamp((timeCountdownRequirement - timeRemaining) / timeCountdownRequirement,
                                           0.0f, 1.0f)
                              : 1.0f;
    if (timeRemaining < 0.0f) GetMission();
}

// A stored stamp is dropped here, not resumed: a slot refreshed 10 s into a 900 s wait gets its
// mission at once.
void MissionSlotManager::UpdateSlot() {
    savedCountdownTimeString = std::string(CONSTANTS::START_COUNTDOWN_TIME) + std::to_string(slot);
    if (Prefs::HasKey(savedCountdownTimeString)) {
        Prefs::DeleteKey(savedCountdownTimeString);
        if (Mission* old = activeMission.Get()) Destroy(&old->gameObject());
        activeMission.Reset();
    }
    GetMission();
}

// The stamp, the panel, the timer and the old mission are all cleared before the manager is
// called, so nothing of the previous wait is left when it fills the slot. With no manager the slot
// stays empty and no wait runs.
void MissionSlotManager::GetMission() {
    RemoveCountdownTime();
    ShowCountdown(false);
    timeRemaining = 0.0f;
    // One mission per slot: a wait that ends without a refresh replaces the rewarded one.
    if (Mission* old = activeMission.Get()) {
        Destroy(&old->gameObject());
        activeMission.Reset();
    }
    if (MissionManager* manager = missionManagerInstance.Get()) manager->GenerateMissionForSlot(slot);
}

void MissionSlotManager::RewardActiveMissionWithDelay(float delay) {
    if (Mission* mission = activeMission.Get()) {
        mission->RewardWithDelay(delay);
        mission->DeleteMissionProgress();
    }
    // These two calls must keep this order: the second reads back the stamp the first writes. The
    // wait starts even when the slot held no mission.
    SaveCountdownTime();
    UpdateTimeRemaining();
}

void MissionSlotManager::UpdateProgressBanner() {
    if (Mission* mission = activeMission.Get()) {
        mission->UpdateDescription();
        mission->UpdateProgressImage();
    }
}

bool MissionSlotManager::IsActiveMissionCompleted() const {
    const Mission* mission = activeMission.Get();
    return mission && mission->isCompleted;
}

// Writing again replaces the earlier stamp and so restarts the wait.
void MissionSlotManager::SaveCountdownTime() {
    savedCountdownTimeString = std::string(CONSTANTS::START_COUNTDOWN_TIME) + std::to_string(slot);
    SaveTimeStamp::WriteNow(savedCountdownTimeString);
}

void MissionSlotManager::RemoveCountdownTime() {
    // The key is rebuilt from the slot number here, so this works whether or not another method
    // has set it before.
    savedCountdownTimeString = std::string(CONSTANTS::START_COUNTDOWN_TIME) + std::to_string(slot);
    if (Prefs::HasKey(savedCountdownTimeString)) Prefs::DeleteKey(savedCountdownTimeString);
}

// Needs savedCountdownTimeString to hold this slot's key already. When the stamp can't be read,
// timeRemaining keeps its value.
void MissionSlotManager::UpdateTimeRemaining() {
    shownSeconds_ = -1;  // a new wait: its first frame writes the label
    int64_t elapsed = 0;
    // A stamp that does not parse reads as missing (SaveTimeStamp warns about it).
    if (!SaveTimeStamp::SecondsSince(savedCountdownTimeString, elapsed)) return;
    // The trusted clock does not run back; should a stamp lie in the future, the wait is
    // still no longer than one full wait.
    const double remaining = static_cast<double>(timeCountdownRequirement) - static_cast<double>(elapsed);
    // With 900 s required, 300 s elapsed leaves 600; an elapsed time of -50 would give 950 and is
    // cut to 900; 1000 s elapsed gives -100, so the next mission comes at once.
    timeRemaining = static_cast<float>(std::min(remaining, static_cast<double>(timeCountdownRequirement)));
    if (timeRemaining <= 0.0f) GetMission();
}

void MissionSlotManager::OnPressRewardedVideo() {
    SoundManager::PlayTapSFX();
    if (!Ads_Controller::Is_Avable_Video()) return;  // never, in this version
    // The video's callback can run after this slot is destroyed, so it holds a handle and looks
    // the slot up again instead of keeping a raw pointer.
    Handle<MissionSlotManager> self = this;
    Ads_Controller::Show_Video_Reward([self](bool watched) {
        MissionSlotManager* slot = self.Get();
        if (!slot || !watched) return;
        slot->RemoveCountdownTime();
        slot->GetMission();
        Firebase_Event::Log_Event_Ads_To_Skip_Countdown_Mission();
    });
}

int64_t MissionSlotManager::WholeSeconds(float timer) {
    return timer > 0.0f ? static_cast<int64_t>(timer) : 0;
}

// Needs a size of at least 1. Fractions are dropped: 299.4 gives 04:59, and 3725 gives 1:02:05
// (3725 / 3600 = 1, 62 % 60 = 2, 3725 % 60 = 5).
size_t MissionSlotManager::WriteTime(float timer, char* buf, size_t size) {
    const int64_t total = WholeSeconds(timer);
    int n = 0;
    if (total < 3600)
        n = std::snprintf(buf, size, "%02lld:%02lld", static_cast<long long>(total / 60),
                          static_cast<long long>(total % 60));
    else
        n = std::snprintf(buf, size, "%lld:%02lld:%02lld", static_cast<long long>(total / 3600),
                          static_cast<long long>((total / 60) % 60), static_cast<long long>(total % 60));
    // snprintf returns the length the full text would need, so the result is cut to what fits
    // before the terminator; a failure counts as empty.
    return n < 0 ? 0 : std::min(static_cast<size_t>(n), size - 1);
}

std::string MissionSlotManager::ConvertFloatToTime(float timer) {
    char buf[48];
    return std::string(buf, WriteTime(timer, buf, sizeof buf));
}

// Hiding works for any slot, showing only with showCountdownPanel set. Hiding does not switch the
// mission back on, since GetMission replaces it straight after.
void MissionSlotManager::ShowCountdown(bool show) {
    if (!show) {
        if (GameObject* panel = MissionCountdown.Get()) panel->SetActive(false);
        return;
    }
    if (!showCountdownPanel) return;
    if (GameObject* panel = MissionCountdown.Get()) panel->SetActive(true);
    if (Mission* mission = activeMission.Get()) mission->gameObject().SetActive(false);
}
