/*
 * Counts the pick-ups of one power-up type towards a goal. While the mission listens, the event
 * bus calls AddAmount, which drops other types and leaves the rest to the base's CountOne; that
 * comes back here to save the record and redraw the text. Loading takes type, goal and progress
 * from a record only if all of them are valid, and otherwise writes a first record from the
 * template's values. The translated type name is cached between redraws.
 */
#include "meta/MissionCollectPowerUp.h"

#include <algorithm>
#include <charconv>

#include "core/CONSTANTS.h"
#include "core/EventManager.h"
#include "core/GameEvents.h"
#include "persistence/RecordData.h"
#include "persistence/RecordNames.h"
#include "platform/Engine.h"
#include "platform/localization/Localization.h"
#include "platform/store/RecordStore.h"
#include "platform/ui/Text.h"

namespace {
// The power-up's name as the term tables hold it (the power-up page shows the same names).
const char* PowerUpTerm(PowerUpType type) {
    static const char* const kTerms[] = {"Rapid Fire", "Magnet", "Heal", "Sidekick", "Shield", "XP Increase", "Twin Bee"};
    // The table's order must follow the values of PowerUpType. A value outside it gives an empty
    // term.
    const int i = static_cast<int>(type);
    return i >= 0 && i < 7 ? kTerms[i] : "";
}

// Starting and stopping both build the listener here from the same object and method, so the two
// calls name the same listener.
PowerUpListener Listener(MissionCollectPowerUp* m) {
    return PowerUpListener::Of(m, &MissionCollectPowerUp::AddAmount);
}
}  // namespace

void MissionCollectPowerUp::StartListening() {
    // A second start without a stop between would register twice and count each pick-up twice.
    if (listening) return;
    listening = true;
    EventManager::StartListeningEventPowerUp(GameEvents::CollectPowerUp, Listener(this));
}

void MissionCollectPowerUp::StopListening() {
    if (!listening) return;
    listening = false;
    EventManager::StopListeningEventPowerUp(GameEvents::CollectPowerUp, Listener(this));
}

void MissionCollectPowerUp::AddAmount(PowerUpType type) {
    if (type != powerUpType) return;
    CountOne();
}

void MissionCollectPowerUp::LoadMissionProgress() {
    BindCountRecord<MissionCollectPowerUpRecord>();
    MissionCollectPowerUpRecord r;
    if (RecordStore::Load(savedFileName, r)) {
        std::string field, reason;
        if (r.powerUpType < 0 || r.powerUpType >= RecordNames::kPowerUpTypeCount) {
            field = "powerUpType";
            reason = std::to_string(r.powerUpType) + " names no power-up";
        }
        // Skipped when the type was already found bad, so the first reason is the one logged.
        // Nothing is copied from the record until every check has passed.
        if (field.empty() && CheckGoalAndProgress(r.successAmount, r.progressAmount, field, reason)) {
            isCompleted = r.isCompleted;
            fileVersion = r.fileVersion;
            powerUpType = static_cast<PowerUpType>(r.powerUpType);
            // Replaces the goal set at creation, so a goal drawn at random stays the same from one
            // load to the next.
            successAmount = r.successAmount;
            progressAmount = r.progressAmount;
            return;
        }
        LogDamagedRecord(field, reason);
    }
    fileVersion = 1.0f;
    // Reached with no record or a damaged one. Writing at once fixes the goal just drawn and
    // replaces the damaged record.
    Save(true);
}

// As the counting kinds: a count waits for the save's next flush, the first record does not.
void MissionCollectPowerUp::SaveMissionProgress() {
    Save(false);
}

void MissionCollectPowerUp::Save(bool atOnce) {
    MissionCollectPowerUpRecord r;
    r.isCompleted = isCompleted;
    r.fileVersion = fileVersion;
    r.powerUpType = static_cast<int32_t>(powerUpType);
    r.successAmount = successAmount;
    r.progressAmount = progressAmount;
    SaveRecord(r, atOnce);
}

const std::string& MissionCollectPowerUp::PowerUpName() {
    // The type is compared as well as the flag, because loading a record can change powerUpType
    // after a name was cached.
    if (nameKnown_ && namedType_ == powerUpType) return powerUpName_;
    const std::string typeName = PowerUpTerm(powerUpType);
    Engine* engine = Engine::CurrentOrNull();
    const Localization* loc = engine ? engine->FindModule<Localization>() : nullptr;
    powerUpName_ = loc ? loc->Translate(typeName) : typeName;
    namedType_ = powerUpType;
    nameKnown_ = true;
    return powerUpName_;
}

void MissionCollectPowerUp::OnChangeLanguage() {
    // Must come before the base call, which redraws the description and would otherwise pick up
    // the name in the old language.
    nameKnown_ = false;
    Mission::OnChangeLanguage();
}

void MissionCollectPowerUp::UpdateDescription() {
    Text* label = missionDescriptionText.Get();
    if (!label) return;
    // A goal of 5 with 2 collected leaves 3. The upper bound is kept at 0 or more because
    // std::clamp needs its bounds in order.
    const int remaining = std::clamp(successAmount - progressAmount, 0, std::max(successAmount, 0));
    char goal[16], left[16];
    // 16 characters hold any 32-bit int. to_chars writes no terminating zero, so the views below
    // take their length from the returned end.
    const char* goalEnd = std::to_chars(goal, goal + sizeof goal, successAmount).ptr;
    const char* leftEnd = std::to_chars(left, left + sizeof left, remaining).ptr;
    FormatDescriptionInto(label->text, localisedMissionDescription,
                          {std::string_view(goal, static_cast<size_t>(goalEnd - goal)), PowerUpName(),
                           std::string_view(left, static_cast<size_t>(leftEnd - left))});
}
