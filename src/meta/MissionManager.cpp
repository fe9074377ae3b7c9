/*
 * Keeps mission slots filled, slides the shared banner and pays finished missions when a run ends.
 * A slot's template index is saved in Prefs: GenerateMissionForSlot reuses or chooses it, and
 * RewardMission deletes it so that the next generation chooses again. CompleteMission raises
 * isShowingMissionComplete for the length of its toast, and StartMissionToReward polls that flag
 * before it slides the banner in, pays the slots and hands over to FinishedRewardingMission.
 * Toast, result slide and reward pass move the same rectangle, so they kill its running tween
 * before starting their own.
 */
#include "meta/MissionManager.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <string_view>

#include "audio/SoundManager.h"
#include "core/CONSTANTS.h"
#include "core/GameManager.h"
#include "meta/Mission.h"
#include "meta/MissionSlotManager.h"
#include "meta/MissionTimerController.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/store/Prefs.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

// One saved index per slot, the shared prefix plus the slot number, so slot 2's key ends in "2".
// Choice, generation and reward pass must all build the key here, or a paid mission's index would
// stay behind and be handed out again.
std::string SlotKey(int slot) {
    return std::string(CONSTANTS::MISSION) + std::to_string(slot);
}

}  // namespace

void MissionManager::Start() {
    // Shifts ToastY() and ResultY() but not HiddenY(). With yShowPosToaster at -40, ToastY() gives
    // -330 from here on; a slide started before Start would aim at -40.
    yExtraPadding = -290.0f;
}

RectTransform* MissionManager::Banner() const {
    GameObject* banner = missionCanvas.Get();
    if (!banner) return nullptr;
    RectTransform* rect = bannerRect_.Get();
    // The cached rectangle is dropped when missionCanvas has been pointed at another object, so a
    // swapped banner is picked up without any reset call.
    if (!rect || &rect->gameObject() != banner) {
        rect = banner->GetComponent<RectTransform>();
        bannerRect_ = rect;
    }
    return rect;
}

bool MissionManager::BannerOnScreen() const {
    const GameObject* banner = missionCanvas.Get();
    if (!banner || !banner->activeInHierarchy()) return false;
    const RectTransform* rect = Banner();
    // A banner without a rectangle has no position to compare, so being active is enough for it to
    // count as on screen.
    return !rect || rect->anchoredPosition().y != HiddenY();
}

void MissionManager::LateUpdate() {
    if (!staleDescriptions_ || !BannerOnScreen()) return;
    // Cleared before the refresh, so a description that goes stale during the loop raises the flag
    // again and is picked up next frame.
    staleDescriptions_ = false;
    for (const Handle<MissionSlotManager>& slot : slotManagerInstance)
        if (const MissionSlotManager* s = slot.Get())
            if (Mission* mission = s->activeMission.Get(); mission && mission->descriptionStale())
                mission->RefreshDescription();
}

// Null both for an index outside the list and for a slot whose handle no longer resolves, so
// callers need a single check.
MissionSlotManager* MissionManager::Slot(int i) const {
    if (i < 0 || i >= static_cast<int>(slotManagerInstance.size())) return nullptr;
    return slotManagerInstance[static_cast<size_t>(i)].Get();
}

bool MissionManager::Usable(int index) const {
    if (index < 0 || index >= static_cast<int>(missionTemplates.size())) return false;
    if (!missionTemplates[static_cast<size_t>(index)].valid()) return false;
    // A templateOffered list shorter than the template list is allowed: templates past its end
    // count as offered. Because saved indices pass through here too, a slot holding a template
    // that has since been withdrawn gets a new one.
    return index >= static_cast<int>(templateOffered.size()) || templateOffered[static_cast<size_t>(index)];
}

// ---------------------------------------------------------------- banner

void MissionManager::EnableMission() {
    if (GameObject* banner = missionCanvas.Get()) banner->SetActive(true);
}

void MissionManager::DisableMission() {
    if (GameObject* banner = missionCanvas.Get()) banner->SetActive(false);
}

void MissionManager::ShowMissionBannerIfAnyActiveForDuration(float duration) {
    MissionSlotManager* first = Slot(0);
    // Slot 0 alone decides whether the toast appears; missions in other slots do not bring it up.
    if (!first || !first->activeMission) return;
    if (MissionTimerController* timer = missionTimerInstance.Get()) timer->ShowTimer();
    RectTransform* banner = Banner();
    if (!banner) return;
    Tweens::Kill(banner);
    const float hidden = HiddenY();
    // The hiding slide is created when the first one ends, so duration is the time at rest: a
    // duration of 1.5 gives 0.3 s in, 1.5 s still and 0.3 s out.
    Tweens::AnchorPosY(*banner, ToastY(), 0.3f).SetUnscaled(true).OnComplete([banner, hidden, duration] {
        Tweens::AnchorPosY(*banner, hidden, 0.3f).SetDelay(duration).SetUnscaled(true);
    });
    first->UpdateProgressBanner();
}

void MissionManager::ShowMissionBanner() {
    RectTransform* banner = Banner();
    if (!banner) return;
    Tweens::Kill(banner);
    Tweens::AnchorPosY(*banner, ResultY(), 0.3f).SetEase(Ease::OutBack).SetUnscaled(true);
    if (MissionSlotManager* first = Slot(0)) first->UpdateProgressBanner();
}

void MissionManager::HideMissionBanner() {
    RectTransform* banner = Banner();
    if (!banner) return;
    // Whatever the banner was doing (a toast, the result slide), it now goes away.
    Tweens::Kill(banner);
    Tweens::AnchorPosY(*banner, HiddenY(), 0.2f).SetEase(Ease::InBack).SetUnscaled(true);
}

void MissionManager::OnPressNextButton() {
    SoundManager::PlayTapSFX();
    if (GameObject* ok = okButton.Get()) ok->SetActive(false);
    if (RectTransform* banner = Banner()) Tweens::AnchorPosY(*banner, 550.0f, 0.3f);
}

// ---------------------------------------------------------------- mission choice

// A slot with a saved index gets that template back. Otherwise a new player goes through
// the templates before `startIndexOfRandomisation` in order, one further per completed
// mission; after that the choice is uniform over the templates from that index on.
//
// With several slots, templates another slot holds are passed over, and the ordered part
// continues after the furthest ordered template another slot holds: a new player's three
// slots get templates 0, 1 and 2 rather than 0 three times. With one slot this is the
// rule above exactly. Templates the content check rejected, or that are not offered, are
// never chosen.
int MissionManager::ChooseTemplateIndex(int slot) {
    const int n = static_cast<int>(missionTemplates.size());
    if (n == 0) return -1;
    // Clamped so that a start beyond the list cannot send the ordered loop past the last template.
    // At start == n there is no random part, and the choice ends in the last fallback below.
    const int start = std::clamp(startIndexOfRandomisation, 0, n);
    std::vector<bool> held(static_cast<size_t>(n), false);
    bool anyHeld = false;
    int next = std::max(0, Prefs::GetInt(CONSTANTS::NUMBER_OF_MISSION_COMPLETED, 0));
    for (int j = 0; j < static_cast<int>(slotManagerInstance.size()); ++j) {
        if (j == slot || !Prefs::HasKey(SlotKey(j))) continue;
        const int h = Prefs::GetInt(SlotKey(j), -1);
        // An out-of-range index saved by another slot is ignored; it would otherwise write outside
        // held.
        if (h < 0 || h >= n) continue;
        held[static_cast<size_t>(h)] = true;
        anyHeld = true;
        // With start 5, one mission completed and another slot holding template 3, next goes from
        // 1 to 4. Held templates at or after start leave the ordered position alone.
        if (h < start) next = std::max(next, h + 1);
    }
    for (int i = next; i < start; ++i)
        if (Usable(i) && !held[static_cast<size_t>(i)]) return i;

    std::vector<int> candidates;
    bool whole = true;  // every template from `start` on can be chosen
    for (int i = start; i < n; ++i) {
        if (Usable(i) && !held[static_cast<size_t>(i)])
            candidates.push_back(i);
        else
            whole = false;
    }
    // The emptiness test matters because whole also stays true when start == n and the loop never
    // ran. The upper bound is exclusive, as in the draw over candidates below.
    if (whole && !candidates.empty()) return Random::Range(start, n);
    if (candidates.empty() && anyHeld)  // more slots than templates: share one
        for (int i = start; i < n; ++i)
            if (Usable(i)) candidates.push_back(i);
    // Last resort: any usable template in the whole list, the ordered ones included, even if
    // another slot holds it. Only when this finds nothing does the slot stay empty.
    if (candidates.empty())
        for (int i = 0; i < n; ++i)
            if (Usable(i)) candidates.push_back(i);
    if (candidates.empty()) return -1;
    return candidates[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
}

void MissionManager::GenerateMissionForSlot(int slot) {
    const std::string key = SlotKey(slot);
    int index = -1;
    if (Prefs::HasKey(key)) {
        index = Prefs::GetInt(key, -1);
        if (!Usable(index)) {
            const bool inRange = index >= 0 && index < static_cast<int>(missionTemplates.size());
            Debug::LogWarning("Saved mission slot \"" + key + "\": template index " + std::to_string(index) +
                              (inRange ? " names a template that cannot be used"
                                       : " is outside 0.." + std::to_string(missionTemplates.size()) + ")") +
                              "; the slot gets a fresh mission.");
            index = -1;
        }
    }
    if (index < 0) index = ChooseTemplateIndex(slot);
    if (index < 0) {
        Debug::LogError("No mission template can be used; mission slot " + std::to_string(slot) + " stays empty.");
        return;
    }
    // Saved at once, so the next load gives this slot the same template and the slots filled after
    // it see the template as held.
    Prefs::SetInt(key, index);

    MissionSlotManager* slotManager = Slot(slot);
    Transform* parent = slotManager ? &slotManager->transform() : &transform();
    GameObject* made = Instantiate(missionTemplates[static_cast<size_t>(index)], parent);
    Mission* mission = made ? made->GetComponent<Mission>() : nullptr;
    if (!mission) {
        if (made) Destroy(made);
        Debug::LogError("Mission template " + std::to_string(index) + " builds no mission.");
        return;
    }
    mission->missionManagerInstance = this;
    mission->slotIndex = slot;
    mission->missionIndex = index;
    if (slotManager) slotManager->activeMission = mission;
}

// ---------------------------------------------------------------- toasts

void MissionManager::UpdateMissionProgress(int progress, int goal) {
    Text* label = missionProgressText.Get();
    if (!label) return;
    char buf[32];
    // An int needs at most 11 characters, "-2147483648", so 12 are enough here and the slash and
    // goal still fit in the rest of buf.
    char* end = std::to_chars(buf, buf + 12, progress).ptr;
    *end++ = '/';
    end = std::to_chars(end, buf + sizeof buf, goal).ptr;
    Mission::SetLabelText(*label, std::string_view(buf, static_cast<size_t>(end - buf)));
    label->gameObject().SetActive(true);
    // A count arriving during the previous toast's 1.5 s must end that fade first, or it would go
    // on dimming the new text.
    Tweens::Kill(label);
    label->color = label->color.WithAlpha(1.0f);
    Handle<Text> h = label;
    // Unscaled, so a toast shown just before a pause does not hang over the pause screen.
    Tweens::Fade(*label, 0.0f, 0.5f).SetDelay(1.0f).SetUnscaled(true).OnComplete([h] {
        if (Text* t = h.Get()) t->gameObject().SetActive(false);
    });
}

void MissionManager::CompleteMission(bool timedMission) {
    ++missionsCompletedThisLoad;
    RectTransform* banner = Banner();
    // Killing a toast already under way clears its showing flag (its kill callback), so the
    // flags are set after the kill.
    if (banner) Tweens::Kill(banner);
    needToShowMissionComplete = true;
    isShowingMissionComplete = true;
    if (timedMission)
        if (MissionTimerController* timer = missionTimerInstance.Get()) timer->gameObject().SetActive(false);
    if (GameObject* canvas = missionCanvas.Get()) canvas->SetActive(true);
    // With no banner there is no toast whose end could lower the flag, so it is lowered here;
    // otherwise the reward pass would wait forever.
    if (!banner) {
        isShowingMissionComplete = false;
        return;
    }
    // One timeline: in, 1.5 s on show, out. Its end, or anything that cuts it short (a
    // pause sliding the banner elsewhere), ends the toast, so the reward pass never waits
    // for a toast that is gone.
    Handle<MissionManager> self = this;
    Sequence toast = Tweens::NewSequence();
    toast.Append(Tweens::AnchorPosY(*banner, ToastY(), 0.3f).SetEase(Ease::OutBack))
        .AppendInterval(1.5f)
        .Append(Tweens::AnchorPosY(*banner, HiddenY(), 0.2f).SetEase(Ease::InBack));
    toast.SetUnscaled(true).SetTarget(banner).OnKill([self] {
        if (MissionManager* m = self.Get()) m->isShowingMissionComplete = false;
    });
}

bool MissionManager::IsAnyMissionCompleted() {
    for (const auto& h : slotManagerInstance)
        if (const MissionSlotManager* slot = h.Get(); slot && slot->IsActiveMissionCompleted()) return true;
    return false;
}

// ---------------------------------------------------------------- reward pass

void MissionManager::StartMissionToReward() {
    WaitForToastThenReward();
}

void MissionManager::WaitForToastThenReward() {
    // Checks again every 0.1 s until the toast's kill handler has lowered the flag.
    if (isShowingMissionComplete) {
        Invoke("WaitForToastThenReward", 0.1f, [this] { WaitForToastThenReward(); });
        return;
    }
    if (GameObject* canvas = missionCanvas.Get()) canvas->SetActive(true);
    RectTransform* banner = Banner();
    if (!banner) {
        RewardMission();
        needToShowMissionComplete = false;
        return;
    }
    Tweens::Kill(banner);
    Handle<MissionManager> self = this;
    // On the game's time: the run is over and the time scale is back at 1.
    Tweens::AnchorPosY(*banner, ToastY(), 0.5f).SetEase(Ease::OutBack).OnComplete([self] {
        if (MissionManager* m = self.Get()) {
            m->RewardMission();
            m->needToShowMissionComplete = false;
        }
    });
}

void MissionManager::RewardMission() {
    Debug::LogDebug("Mission reward pass at " + Mission::ShortDecimal(Time::unscaledTime()) + " s");
    completedMission = 0;
    for (int i = 0; i < static_cast<int>(slotManagerInstance.size()); ++i) {
        MissionSlotManager* slot = Slot(i);
        if (!slot || !slot->IsActiveMissionCompleted()) continue;
        // Frees the slot's index before the delayed payout; the reward itself comes from the
        // mission object, which the slot still holds.
        Prefs::DeleteKey(SlotKey(i));
        // Spaced by slot number, not by how many are paid: slots 0, 1 and 2 get 0.25, 0.75 and
        // 1.25 s, and slot 2 alone still waits 1.25 s.
        slot->RewardActiveMissionWithDelay(static_cast<float>(i) * 0.5f + 0.25f);
        ++completedMission;
    }
    // Grows with the number paid: 1.18 s for none, 1.53 s for one, 2.23 s for three.
    Invoke("FinishedRewardingMission", static_cast<float>(completedMission) * 0.35f + 1.18f,
           [this] { FinishedRewardingMission(); });
}

void MissionManager::FinishedRewardingMission() {
    Handle<MissionManager> self = this;
    // Shared because next is copied into both the complete and the kill callback, and the two
    // copies must see the same flag.
    auto refresh = std::make_shared<bool>(false);
    auto next = [self, refresh] {
        // Once, whether the slide ends or is cut short by the result screen's own slide.
        MissionManager* m = self.Get();
        if (!m || *refresh) return;
        *refresh = true;
        if (MissionSlotManager* first = m->Slot(0)) first->UpdateSlot();
        if (Prefs::GetInt(CONSTANTS::NUMBER_OF_MISSION_COMPLETED, 0) > 1) GameManager::UpdateAllLocalNotification();
    };
    RectTransform* banner = Banner();
    if (!banner) {
        next();
        return;
    }
    Tweens::Kill(banner);
    Tweens::AnchorPosY(*banner, HiddenY(), 0.2f).SetEase(Ease::InBack).SetUnscaled(true).OnComplete(next).OnKill(next);
}

void MissionManager::RewardPaid(const Mission& mission) {
    ++rewardsPaidThisLoad;
    if (mission.missionReward == MissionReward::RewardCoin)
        rewardCoinsPaidThisLoad += mission.rewardAmount;
    else
        rewardBoltsPaidThisLoad += mission.rewardAmount;
}

// Zero doubles as "none found yet", which works because slots at or below zero are skipped.
// Remaining times of 0, 90 and 40 give 40.
float MissionManager::GetTheEarliestTimeCountdown() {
    float earliest = 0.0f;
    for (const auto& h : slotManagerInstance) {
        const MissionSlotManager* slot = h.Get();
        if (!slot || slot->timeRemaining <= 0.0f) continue;
        if (earliest == 0.0f || slot->timeRemaining < earliest) earliest = slot->timeRemaining;
    }
    return earliest;
}
