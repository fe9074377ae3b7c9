#pragma once
// A mission: a small goal shown in a mission slot (destroy N enemies, collect N bolts, end
// the timer with enough health). The base of every mission kind; kinds override the hooks
// they change (LoadMissionProgress, UpdateDescription, StartListening, StopListening,
// SaveMissionProgress).
//
// Life: created in a slot from a template (Awake: reward × coin multiplier, its UI row, the
// goal drawn from successAmountRandom, the saved record loaded) → listening while progress
// is below the goal → completed (listening stopped; the manager shows the toast) → rewarded
// by the slot after the run (RewardWithDelay; the slot deletes the record). A mission whose
// record already reaches its goal is created completed and never listens.
//
// Missions listen on the event bus only while enabled, and never twice: re-enabling one
// does not count each event twice.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "meta/MissionLevel.h"
#include "meta/MissionReward.h"
#include "platform/GameObject.h"
#include "platform/Prefab.h"
#include "platform/store/RecordStore.h"

class Image;
class MissionManager;
class MissionPlaceholder;
class Text;

class Mission : public Component {
public:
    // --- template fields ---
    Prefab missionPlaceholderTemplate;  // the UI row; built under the mission when it is created
    // The description as a term of the term tables, with the kind's placeholders ({0} …).
    std::string missionDescription;
    std::vector<int> successAmountRandom;  // when not empty, the goal is drawn from it
    int successAmount = 0;                 // goal: a count, or a health percentage
    MissionLevel missionLevel = MissionLevel::Level1;
    MissionReward missionReward = MissionReward::RewardCoin;
    int rewardAmount = 0;  // before the coin multiplier
    int progressAmount = 0;

    // --- run time ---
    Handle<MissionManager> missionManagerInstance;
    Handle<MissionPlaceholder> missionPlaceholder;  // the row created from the template
    Handle<Text> missionDescriptionText;
    int slotIndex = 0;
    int missionIndex = -1;  // template index (informational)
    bool isCompleted = false;
    Handle<GameObject> rewardObject;
    Handle<Image> progressImage;
    Handle<Text> rewardDescription;
    float fileVersion = 1.0f;
    std::string localisedMissionDescription;
    std::string savedFileName;  // the record name: this object's name, stable per template
    bool isRewarded = false;    // the reward animation has paid out

    // --- hooks ---
    virtual void LoadMissionProgress() {}
    virtual void UpdateDescription() {}
    virtual void StartListening() {}
    virtual void StopListening() {}
    virtual void SaveMissionProgress() {}
    // The kind's name as content files write it ("MissionShootTotal").
    virtual const char* KindName() const = 0;
    // Timed kinds run the mission timer and keep nothing between runs.
    virtual bool IsTimed() const { return false; }

    // --- operations ---
    void UpdateProgress();
    void UpdateProgressImage();
    void UpdateReward();
    void MissionComplete(bool timedMission);
    void RewardWithDelay(float delay);
    void DeleteMissionProgress();
    virtual void OnChangeLanguage();
    // The description after a count: rebuilt at once while the banner shows it, else marked
    // stale and rebuilt when the banner comes on screen (MissionManager::LateUpdate).
    void DescriptionChanged();
    // Rebuilds a stale description.
    void RefreshDescription();
    bool descriptionStale() const { return descriptionStale_; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    // "{0} left" with the arguments in order; "{{" and "}}" are literal braces, a format
    // part after a colon ("{0:0.0}") is ignored, an index without an argument is kept.
    static std::string FormatDescription(std::string_view format,
                                         std::initializer_list<std::string_view> args);
    // The same into `out`, reusing its buffer: no allocation once it has held a text as long.
    static void FormatDescriptionInto(std::string& out, std::string_view format,
                                      std::initializer_list<std::string_view> args);
    // Writes the text into a label, keeping the label's buffer.
    static void SetLabelText(Text& label, std::string_view text);
    // A real number in its shortest decimal form with at most one decimal: 30, 2.5.
    static std::string ShortDecimal(float value);

protected:
    // The counting step: +1, progress toast, record saved, description, completion.
    void CountOne();
    // Saves the kind's record under savedFileName: at once (a first record, whose goal must
    // stay), or, for a count, with the save's next flush through the record's kept slot,
    // bound once (see KeptRecordHandle): a count looks nothing up.
    template <class Record>
    void SaveRecord(const Record& r, bool atOnce) {
        if (atOnce) {
            RecordStore::Save(r, savedFileName);
            return;
        }
        BindCountRecord<Record>();
        countRecord_.Keep(r);
    }
    // Binds the kept slot the counts go to; done while the record is loaded, so even the
    // first count of a run finds it ready.
    template <class Record>
    void BindCountRecord() {
        if (!countRecord_.BoundTo<Record>()) countRecord_.Bind<Record>(savedFileName);
    }
    // Logs a saved record that cannot be right and starts the mission afresh.
    void LogDamagedRecord(const std::string& field, const std::string& reason) const;
    // Goal and progress as a record may hold them; false with the field and reason if not.
    static bool CheckGoalAndProgress(int goal, int progress, std::string& field, std::string& reason);

    bool listening = false;

private:
    void RemoveLanguageListener();
    int languageListener_ = 0;
    bool descriptionStale_ = false;
    KeptRecordHandle countRecord_;
};
