/*
 * Carries a mission from its creation through counting to its payout. Awake fixes the reward, the
 * row, the goal and the record name and then loads the record; OnEnable starts listening while
 * progress is below the goal. A kind counts an event through CountOne, which saves, redraws and,
 * at the goal, goes on through MissionComplete to the manager. RewardWithDelay pays later, with
 * isRewarded guarding against a second payout. The text helpers at the end turn translated formats
 * into the descriptions the kinds show.
 */
#include "meta/Mission.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>

#include "core/CONSTANTS.h"
#include "core/GameManager.h"
#include "meta/MissionManager.h"
#include "meta/MissionPlaceholder.h"
#include "persistence/RecordTypes.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/localization/Localization.h"
#include "platform/store/PrefKey.h"
#include "platform/store/Prefs.h"
#include "platform/store/RecordStore.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

// No mission asks for more than this; a saved goal above it is damage, not a goal.
constexpr int kLargestGoal = 1000000;

// Null when there is no engine or no localization module. Translated then returns the term itself,
// and adding or removing the language listener is skipped.
Localization* Loc() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->FindModule<Localization>() : nullptr;
}

// Made with the first mission (Awake), not at the first completion in play.
PrefKey& CompletedKey() {
    static PrefKey key(CONSTANTS::NUMBER_OF_MISSION_COMPLETED);
    return key;
}

std::string Translated(const std::string& term) {
    Localization* loc = Loc();
    return loc ? loc->Translate(term) : term;
}

}  // namespace

// ---------------------------------------------------------------- creation and lifecycle

void Mission::Awake() {
    // Record types are registered before the first record is read.
    if (!RecordStore::IsRegistered<MissionShootTotalRecord>()) RegisterGameRecordTypes();

    // 1. Coins are worth the coin multiplier of the moment the mission is created; bolts
    //    are not multiplied. The product holds at the int range.
    if (missionReward == MissionReward::RewardCoin) {
        // Multiplied in a wider type, so the product cannot overflow before it is clamped:
        // 1,000,000 times 3,000 is 3,000,000,000 and is held at 2,147,483,647. A negative product
        // becomes 0.
        const int64_t product = static_cast<int64_t>(rewardAmount) * GameManager::CoinMultiplier();
        rewardAmount = static_cast<int>(std::clamp<int64_t>(product, 0, INT_MAX));
    }

    // 2. The UI row.
    if (missionPlaceholderTemplate.valid()) {
        if (GameObject* row = Instantiate(missionPlaceholderTemplate, &transform())) {
            missionPlaceholder = row->GetComponent<MissionPlaceholder>();
        }
    }
    if (MissionPlaceholder* row = missionPlaceholder.Get()) {
        // The row keeps its reward labels and icons in pairs, 0 for coins and 1 for bolts.
        const size_t r = missionReward == MissionReward::RewardBolt ? 1 : 0;
        missionDescriptionText = row->missionDescriptionText;
        progressImage = row->progressImage;
        rewardDescription = row->rewardDescription[r];
        rewardObject = row->rewardObject[r];
        if (GameObject* icon = rewardObject.Get()) icon->SetActive(true);
        if (missionReward == MissionReward::RewardCoin)
            if (Text* label = rewardDescription.Get()) label->gameObject().SetActive(true);
    }

    // 3-4. The description follows the player's language.
    if (Localization* loc = Loc())
        languageListener_ = loc->AddLanguageChangedListener([this] { OnChangeLanguage(); });
    localisedMissionDescription = Translated(missionDescription);

    // 5. A goal drawn once per creation; a saved record overrides it in step 7.
    if (!successAmountRandom.empty())
        successAmount =
            successAmountRandom[static_cast<size_t>(Random::Range(0, static_cast<int>(successAmountRandom.size())))];

    // 6-8.
    savedFileName = gameObject().name();
    if (Engine* engine = Engine::CurrentOrNull())
        if (StoreModule* store = engine->FindModule<StoreModule>()) CompletedKey().In(*store);
    // The record name and the drawn goal must be in place by now: a kind's loader looks the record
    // up by that name, and may replace the goal or save it.
    LoadMissionProgress();
    UpdateReward();
}

void Mission::OnEnable() {
    UpdateProgress();
}

void Mission::Start() {
    RefreshDescription();
}

void Mission::OnDisable() {
    RemoveLanguageListener();
    // Listening resumes with the next enable (UpdateProgress), so an event never counts twice.
    StopListening();
}

void Mission::OnDestroy() {
    RemoveLanguageListener();
    StopListening();
}

void Mission::RemoveLanguageListener() {
    // Both OnDisable and OnDestroy come here; the id set back to 0 makes the second call do
    // nothing.
    if (languageListener_ == 0) return;
    if (Localization* loc = Loc()) loc->RemoveLanguageChangedListener(languageListener_);
    languageListener_ = 0;
}

void Mission::OnChangeLanguage() {
    // The translated format is kept, so a count only fills it in and does not translate it again.
    localisedMissionDescription = Translated(missionDescription);
    RefreshDescription();
}

// ---------------------------------------------------------------- progress

void Mission::UpdateProgress() {
    if (progressAmount < successAmount) StartListening();
    UpdateProgressImage();
}

void Mission::UpdateProgressImage() {
    // The bar's fill and colour only show; completion is decided here whether or not the
    // row exists.
    Image* bar = progressImage.Get();
    MissionPlaceholder* row = missionPlaceholder.Get();
    if (progressAmount < successAmount) {
        if (bar) {
            // Stops a fill that is still running, so two tweens do not pull at the same bar. A
            // progress of 5 with a goal of 20 then heads for 0.25.
            Tweens::Kill(bar);
            if (row) bar->color = row->progressColor[0];
            const float fill = std::clamp(
                static_cast<float>(progressAmount) / static_cast<float>(successAmount), 0.0f, 1.0f);
            Tweens::Fill(*bar, fill, 0.5f).SetDelay(0.5f).SetUnscaled(true);
        }
        return;
    }
    if (bar) {
        Tweens::Kill(bar);
        if (row) bar->color = row->progressColor[1];
        Tweens::Fill(*bar, 1.0f, 0.2f).SetDelay(0.3f).SetUnscaled(true);
    }
    // Needed for a mission loaded with its goal already reached: CountOne saves before
    // MissionComplete sets the flag, so such a record can still say it is not completed. Setting
    // the flag here neither raises the completed count nor tells the manager again.
    isCompleted = true;
}

void Mission::UpdateReward() {
    if (Text* label = rewardDescription.Get())
        label->SetText(GameManager::CurrencyToString(static_cast<float>(rewardAmount)));
}

void Mission::CountOne() {
    ++progressAmount;
    if (MissionManager* manager = missionManagerInstance.Get())
        manager->UpdateMissionProgress(progressAmount, successAmount);
    SaveMissionProgress();
    if (progressAmount >= successAmount) {
        // Rebuilt directly, since DescriptionChanged would only mark the text stale while the
        // banner is off screen.
        UpdateDescription();  // the completion toast shows it
        MissionComplete(false);
        // Later events must not push progress past the goal, because CheckGoalAndProgress refuses
        // a record with more progress than its goal.
        StopListening();
        return;
    }
    DescriptionChanged();
}

void Mission::DescriptionChanged() {
    MissionManager* manager = missionManagerInstance.Get();
    // Saves rebuilding a text nobody sees at every count. Without a manager there is no one to
    // come back for a stale text, so it is rebuilt at once.
    if (manager && !manager->BannerOnScreen()) {
        descriptionStale_ = true;
        manager->NoteStaleDescription();
        return;
    }
    RefreshDescription();
}

void Mission::RefreshDescription() {
    descriptionStale_ = false;
    UpdateDescription();
}

void Mission::MissionComplete(bool timedMission) {
    if (isCompleted) return;
    // Set before the manager is told, so a second call, even one made from there, neither counts
    // nor announces the mission again.
    isCompleted = true;
    Prefs::SetInt(CompletedKey(), Prefs::GetInt(CompletedKey(), 0) + 1);
    if (Debug::Logs(LogLevel::Debug))
        Debug::LogDebug("Mission \"" + savedFileName + "\" completed in slot " + std::to_string(slotIndex) +
                        " at " + ShortDecimal(Time::unscaledTime()) + " s");
    if (MissionManager* manager = missionManagerInstance.Get()) manager->CompleteMission(timedMission);
    UpdateProgressImage();
}

// ---------------------------------------------------------------- reward

void Mission::RewardWithDelay(float delay) {
    // The icon pops, shrinks away, and then the amount shown is credited as it stands: the
    // coin multiplier was applied when the mission was created.
    Handle<Mission> self = this;
    // Runs after a delay, when the mission may already be gone, hence the handle instead of
    // `this`. isRewarded is set before the payout, so running it again pays nothing.
    auto pay = [self] {
        Mission* m = self.Get();
        if (!m || m->isRewarded) return;
        m->isRewarded = true;
        if (m->missionReward == MissionReward::RewardCoin)
            GameManager::ExtraCoinWithCoinBurstMissionReward(m->rewardAmount);
        else
            GameManager::ExtraBoltWithBoltBurstMissionReward(m->rewardAmount);
        if (MissionManager* manager = m->missionManagerInstance.Get()) manager->RewardPaid(*m);
    };
    GameObject* icon = rewardObject.Get();
    if (!icon) {
        // Without an icon the payout keeps the timing of the animation: 0.3 s to pop, 0.1 s of
        // pause and 0.2 s to shrink make 0.6 s, so a delay of 1 s pays after 1.6 s.
        Tweens::Delay(delay + 0.6f, pay).SetTarget(this);
        return;
    }
    Transform* t = &icon->transform();
    Tweens::Scale(*t, 2.0f, 0.3f).SetDelay(delay).SetEase(Ease::OutElastic).OnComplete([t, pay] {
        Tweens::Scale(*t, 0.0f, 0.2f).SetDelay(0.1f).SetEase(Ease::InBack).OnComplete(pay);
    });
}

void Mission::DeleteMissionProgress() {
    if (!savedFileName.empty() && RecordStore::Exists(savedFileName)) RecordStore::Delete(savedFileName);
}

// ---------------------------------------------------------------- records

bool Mission::CheckGoalAndProgress(int goal, int progress, std::string& field, std::string& reason) {
    if (goal < 0 || goal > kLargestGoal) {
        field = "successAmount";
        reason = std::to_string(goal) + " is outside 0.." + std::to_string(kLargestGoal);
        return false;
    }
    // Progress equal to the goal passes, as that is how a completed mission is saved. A progress
    // of 25 with a goal of 20 fails with "25 is outside 0..20 (the goal)".
    if (progress < 0 || progress > goal) {
        field = "progressAmount";
        reason = std::to_string(progress) + " is outside 0.." + std::to_string(goal) + " (the goal)";
        return false;
    }
    return true;
}

void Mission::LogDamagedRecord(const std::string& field, const std::string& reason) const {
    Debug::LogWarning("Mission record \"" + savedFileName + "\": " + field + ": " + reason +
                      "; the mission starts afresh.");
}

// ---------------------------------------------------------------- text

std::string Mission::FormatDescription(std::string_view format,
                                       std::initializer_list<std::string_view> args) {
    std::string out;
    FormatDescriptionInto(out, format, args);
    return out;
}

void Mission::FormatDescriptionInto(std::string& out, std::string_view format,
                                    std::initializer_list<std::string_view> args) {
    // `format` and `args` must not point into `out`, which is emptied before they are read.
    // Clearing keeps the buffer for the new text.
    out.clear();
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // A doubled brace gives a single one, so "{{0}}" comes out as "{0}" and is not filled in.
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        const size_t close = format.find('}', i);
        // An opening brace that is never closed: the rest of the format is copied as it stands.
        if (close == std::string_view::npos) {
            out.append(format.substr(i));
            break;
        }
        const std::string_view inside = format.substr(i + 1, close - i - 1);
        // For "{0:0.0}" the inside is "0:0.0" and the digits are "0". Without a colon, find
        // returns npos and substr takes the whole inside.
        const std::string_view digits = inside.substr(0, inside.find(':'));
        // At most three digits, so the index stays below 1000 and cannot overflow.
        const bool numeric = !digits.empty() && digits.size() < 4 &&
                             std::all_of(digits.begin(), digits.end(), [](char d) { return d >= '0' && d <= '9'; });
        // Starting at args.size() means "no argument", so "{name}" or an index too high falls
        // through to the branch that copies the placeholder unchanged.
        size_t index = args.size();
        if (numeric) {
            index = 0;
            for (char d : digits) index = index * 10 + static_cast<size_t>(d - '0');
        }
        if (index < args.size())
            out.append(*(args.begin() + index));
        else
            out.append(format.substr(i, close - i + 1));
        // The loop's own step then moves past the closing brace.
        i = close;
    }
}

void Mission::SetLabelText(Text& label, std::string_view text) {
    label.text.assign(text);
}

std::string Mission::ShortDecimal(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(value));
    std::string s = buf;
    // 30 is printed as "30.0" and cut to "30", while 2.46 is rounded to "2.5" and stays.
    if (s.size() >= 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    // A small negative value such as -0.04 prints as "-0.0", which the cut above turns into "-0".
    if (s == "-0") s = "0";
    return s;
}
