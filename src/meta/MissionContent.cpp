/*
 * Reads the mission settings and templates from missions.json and checks them. Load opens the
 * file; Read takes the general settings and passes each template to ReadTemplate, where a bad
 * field ends in Fail. A template's ContentError is caught and logged and leaves an invalid entry
 * in its place, so the others still load, while an error in the general settings goes on to the
 * caller. The table of kinds steers the checks: how many arguments a description may use and
 * whether a time limit belongs to it.
 */
#include "meta/MissionContent.h"

#include <algorithm>
#include <map>

#include "persistence/RecordNames.h"
#include "platform/Content.h"
#include "platform/Log.h"

namespace {

// Must not exceed the limit of the same name in Mission.cpp: a larger goal would be accepted here,
// saved, and then refused as damage when the record is loaded.
constexpr int kLargestGoal = 1000000;
constexpr int kLargestReward = 1000000;

struct KindInfo {
    const char* name;
    // How many values the kind fills in. With 2, a description may use {0} and {1}.
    int arguments;
    bool timed;
};
// Description arguments per kind: counting kinds give the goal and what remains; the
// power-up kind adds the type's name between them; the timed kinds give the time limit
// (and the health kind its percentage).
constexpr KindInfo kKinds[] = {
    {"MissionCollectBoltsTotal", 2, false},
    {"MissionCollectCoinMagnetPowerUp", 2, false},
    {"MissionCollectPowerUp", 3, false},
    {"MissionContinue", 2, false},
    {"MissionShootBossTotal", 2, false},
    {"MissionShootMiniBossTotal", 2, false},
    {"MissionShootTotal", 2, false},
    {"MissionShootUsingEnemyBomb", 2, false},
    {"MissionWaveCleared", 2, false},
    {"MissionHealthPercentageTimed", 2, true},
    {"MissionNoCollectPowerUpTimed", 1, true},
};

// The pointer leads into the constant table and stays valid; null means the name matches no kind
// exactly.
const KindInfo* FindKind(const std::string& name) {
    for (const KindInfo& k : kKinds)
        if (name == k.name) return &k;
    return nullptr;
}

// The highest {n} a description uses, or -1.
int HighestPlaceholder(const std::string& text) {
    int highest = -1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '{') continue;
        // "{{" is a literal brace, as in Mission::FormatDescription, so both characters are
        // skipped and "{{5}}" does not count as a placeholder.
        if (i + 1 < text.size() && text[i + 1] == '{') {
            ++i;
            continue;
        }
        size_t j = i + 1;
        int n = 0;
        bool digits = false;
        // The bound on n stops a long run of digits before it can overflow an int.
        while (j < text.size() && text[j] >= '0' && text[j] <= '9' && n < 1000) {
            n = n * 10 + (text[j] - '0');
            digits = true;
            ++j;
        }
        // Only digits followed by "}" or ":" count: "{0} of {2:0}" gives 2, while "{name}" is
        // ignored.
        if (digits && j < text.size() && (text[j] == '}' || text[j] == ':')) highest = std::max(highest, n);
    }
    return highest;
}

MissionTemplateDef ReadTemplate(const ContentNode& t) {
    MissionTemplateDef def;
    t.OnlyKeys({"name", "kind", "level", "description", "successAmount", "successAmountRandom", "reward",
                "rewardAmount", "powerUpType", "timeLimit", "offered"});
    def.name = t["name"].String();
    if (def.name.empty()) t["name"].Fail("must not be empty");
    def.kind = t["kind"].String();
    const KindInfo* kind = FindKind(def.kind);
    // The lines below use `kind` without testing it again, so they rely on Fail not returning.
    if (!kind) t["kind"].Fail("\"" + def.kind + "\" is no mission kind");

    const std::string level = t["level"].String();
    bool levelKnown = false;
    // "Level1" becomes 0 and "Level6" becomes 5, so the enum's values must run in the same order
    // from 0.
    for (int i = 0; i < 6; ++i)
        if (level == "Level" + std::to_string(i + 1)) {
            def.level = static_cast<MissionLevel>(i);
            levelKnown = true;
        }
    if (!levelKnown) t["level"].Fail("expected Level1 … Level6");

    def.description = t["description"].String();
    if (def.description.empty()) t["description"].Fail("must not be empty");
    const int highest = HighestPlaceholder(def.description);
    // Placeholders count from 0, so a kind with 2 arguments refuses {2} and the message names {0}
    // … {1}. Without this check the player would see the placeholder itself.
    if (highest >= kind->arguments)
        t["description"].Fail("{" + std::to_string(highest) + "} has no value: " + def.kind + " fills in {0}" +
                              (kind->arguments > 1 ? " … {" + std::to_string(kind->arguments - 1) + "}" : ""));

    // Goals: a health percentage for the health kind; otherwise a count of at least 1 (a
    // goal of 0 would complete the mission the moment it is created).
    const bool health = def.kind == "MissionHealthPercentageTimed";
    const int lo = 1, hi = health ? 100 : kLargestGoal;
    // Required even when a random list follows. The list's entries must keep to the same range,
    // since any of them can become the goal.
    def.successAmount = t["successAmount"].IntIn(lo, hi);
    if (t.Has("successAmountRandom")) {
        const ContentNode list = t["successAmountRandom"];
        // An empty list would pass unnoticed, because Mission draws a goal only from a list that
        // has entries.
        if (list.size() == 0) list.Fail("must not be empty when given");
        for (size_t i = 0; i < list.size(); ++i) def.successAmountRandom.push_back(list[i].IntIn(lo, hi));
    }

    const std::string reward = t["reward"].String();
    if (reward == "RewardCoin")
        def.reward = MissionReward::RewardCoin;
    else if (reward == "RewardBolt")
        def.reward = MissionReward::RewardBolt;
    else
        t["reward"].Fail("expected RewardCoin or RewardBolt");
    def.rewardAmount = t["rewardAmount"].IntIn(1, kLargestReward);

    const bool wantsType = def.kind == "MissionCollectPowerUp";
    if (wantsType) {
        const std::string type = t["powerUpType"].String();
        bool known = false;
        for (int i = 0; i < RecordNames::kPowerUpTypeCount; ++i)
            if (type == RecordNames::PowerUp(i)) {
                def.powerUpType = static_cast<PowerUpType>(i);
                known = true;
            }
        if (!known) t["powerUpType"].Fail("\"" + type + "\" is no power-up type");
    } else if (t.Has("powerUpType")) {
        // A field that the kind does not use is refused, so a mistake in the content shows up
        // instead of having no effect. The time limit below is treated the same way.
        t["powerUpType"].Fail("only MissionCollectPowerUp takes a power-up type");
    }
    if (kind->timed)
        def.timeLimit = t["timeLimit"].FloatIn(1.0f, 3600.0f);
    else if (t.Has("timeLimit"))
        t["timeLimit"].Fail("only the timed kinds take a time limit");
    def.offered = t.Bool("offered", true);
    // Set last, so a template that failed a check on the way never carries it.
    def.valid = true;
    return def;
}

}  // namespace

const std::vector<std::string>& MissionContent::Kinds() {
    // Built from the table at the first call and kept, so the returned reference stays good for
    // later calls.
    static const std::vector<std::string> kinds = [] {
        std::vector<std::string> v;
        for (const KindInfo& k : kKinds) v.emplace_back(k.name);
        return v;
    }();
    return kinds;
}

bool MissionContent::IsTimedKind(const std::string& kind) {
    const KindInfo* k = FindKind(kind);
    return k && k->timed;
}

int MissionContent::ArgumentCount(const std::string& kind) {
    const KindInfo* k = FindKind(kind);
    // An unknown kind has 0 arguments, just as IsTimedKind answers false for it.
    return k ? k->arguments : 0;
}

MissionContent MissionContent::Read(const ContentNode& root) {
    MissionContent c;
    root.OnlyKeys({"slots", "startIndexOfRandomisation", "timeCountdownRequirement", "banner", "templates"});
    c.slots = root["slots"].IntIn(1, 5);
    c.timeCountdownRequirement = root["timeCountdownRequirement"].FloatIn(1.0f, 7.0f * 86400.0f);
    const ContentNode banner = root["banner"];
    banner.OnlyKeys({"yHidePos", "yShowPosToaster", "yShowPosResultScreen"});
    c.yHidePos = banner["yHidePos"].FloatIn(-4000.0f, 4000.0f);
    c.yShowPosToaster = banner["yShowPosToaster"].FloatIn(-4000.0f, 4000.0f);
    c.yShowPosResultScreen = banner["yShowPosResultScreen"].FloatIn(-4000.0f, 4000.0f);

    const ContentNode list = root["templates"];
    if (list.size() == 0) list.Fail("must hold at least one template");
    // Maps each accepted name to its index, for the message about a duplicate. A name is entered
    // only after its template has passed, so a template that was left out does not block a later
    // one of the same name.
    std::map<std::string, size_t> names;
    for (size_t i = 0; i < list.size(); ++i) {
        MissionTemplateDef def;
        // Each template has its own try, so one bad entry does not stop the reading of the rest.
        try {
            def = ReadTemplate(list[i]);
            list[i].RefuseUnreadFields();
            if (auto it = names.find(def.name); it != names.end())
                list[i]["name"].Fail("\"" + def.name + "\" is already the name of templates[" +
                                     std::to_string(it->second) + "]");
            names[def.name] = i;
        } catch (const ContentError& e) {
            // The template may have been read in full before the duplicate name or an unread field
            // was found, so it is reset to drop its valid mark.
            def = MissionTemplateDef{};
            def.problem = e.what();
            Debug::LogError(std::string(e.what()) + "; this mission template is left out.");
        }
        // Failed templates are added too, so an index here matches the position in the file.
        c.templates.push_back(std::move(def));
    }
    const int count = static_cast<int>(c.templates.size());
    // Read after the templates because its upper bound is their number, left-out ones included:
    // with 12 entries, 0 to 12 are accepted.
    c.startIndexOfRandomisation = root["startIndexOfRandomisation"].IntIn(0, count);
    // Entries can all be present and still be useless, so at least one must be both valid and
    // offered.
    if (std::none_of(c.templates.begin(), c.templates.end(),
                     [](const MissionTemplateDef& d) { return d.valid && d.offered; }))
        list.Fail("no template can be handed out");
    banner.RefuseUnreadFields();
    return c;
}

MissionContent MissionContent::Load() {
    const ContentFile file = ContentFile::Load("missions.json");
    return Read(file.Root());
}
