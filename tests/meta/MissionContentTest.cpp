// content/missions.json: the shipped list, and how a damaged file or template is reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "meta/MissionContent.h"
#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/localization/Localization.h"

namespace {

// A non-empty random list takes the place of successAmount. The empty check also has to come first
// because min_element on an empty list returns its end, which must not be dereferenced.
int LowestGoal(const MissionTemplateDef& d) {
    return d.successAmountRandom.empty() ? d.successAmount
                                         : *std::min_element(d.successAmountRandom.begin(), d.successAmountRandom.end());
}
int HighestGoal(const MissionTemplateDef& d) {
    return d.successAmountRandom.empty() ? d.successAmount
                                         : *std::max_element(d.successAmountRandom.begin(), d.successAmountRandom.end());
}

TEST(MissionContent, ShippedListHasEveryKindAndGrowsAlongTheList) {
    // The capture has to exist before Load() runs, or messages logged while loading would be
    // missed.
    LogCapture log;
    const MissionContent c = MissionContent::Load();
    EXPECT_FALSE(log.Contains("missions.json")) << log.Text();
    ASSERT_GE(c.templates.size(), 24u);
    EXPECT_LE(c.startIndexOfRandomisation, static_cast<int>(c.templates.size()));
    std::set<std::string> kinds;
    std::map<std::string, int> lastGoal;           // per kind: the highest goal so far
    std::map<std::string, float> lastTime;         // per timed kind: the longest limit so far
    int lastReward[2] = {0, 0};                    // per currency
    for (size_t i = 0; i < c.templates.size(); ++i) {
        const MissionTemplateDef& d = c.templates[i];
        SCOPED_TRACE(d.name);
        ASSERT_TRUE(d.valid) << d.problem;
        kinds.insert(d.kind);
        // The whole range must start at or above the highest goal that came before it in the same
        // kind: after a goal of 10, a list of 5, 10, 20 would fail because its lowest is 5. A kind
        // met for the first time compares with 0, the value the map creates for a new key.
        EXPECT_GE(LowestGoal(d), lastGoal[d.kind]);
        lastGoal[d.kind] = HighestGoal(d);
        if (MissionContent::IsTimedKind(d.kind)) {
            EXPECT_GE(d.timeLimit, lastTime[d.kind]);
            lastTime[d.kind] = d.timeLimit;
        }
        // A reference, so the assignment below updates the array entry for this currency. The
        // reward's enum value is the index, so a third currency would need a larger lastReward.
        int& reward = lastReward[static_cast<int>(d.reward)];
        EXPECT_GE(d.rewardAmount, reward);
        reward = d.rewardAmount;
        // The templates ahead of the randomised part must all be on offer; later ones may be held
        // back.
        if (i < static_cast<size_t>(c.startIndexOfRandomisation)) {
            EXPECT_TRUE(d.offered);
        }
    }
    // Together the two checks make the sets equal: each known kind occurs in the list, and the
    // equal count leaves no room for a kind that Kinds() doesn't name.
    for (const std::string& k : MissionContent::Kinds()) EXPECT_TRUE(kinds.count(k)) << k;
    EXPECT_EQ(kinds.size(), MissionContent::Kinds().size());
    // Rewards grow: the last templates pay several times the first ones.
    EXPECT_GE(c.templates.back().rewardAmount, 10 * c.templates.front().rewardAmount);
}

TEST(MissionContent, EveryDescriptionIsInEveryShippedTable) {
    const MissionContent c = MissionContent::Load();
    Engine engine;
    Localization& loc = engine.Module<Localization>();
    loc.LoadFromContent();
    for (const char* code : {"en", "fr", "de", "es", "it", "pt", "id", "ms", "zh-TW", "zh-CN"}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(loc.SetCurrentLanguage(code));
        for (const MissionTemplateDef& d : c.templates) {
            EXPECT_TRUE(loc.HasTranslation(d.description)) << d.description;
            // The translation fills in the same values as the English text.
            const std::string t = loc.Translate(d.description);
            // Compares only whether each placeholder occurs, not where or how often, so a
            // translation may put {1} before {0}. One that drops a value, or adds one the English
            // text doesn't use, fails.
            for (int a = 0; a < MissionContent::ArgumentCount(d.kind); ++a) {
                const std::string p = "{" + std::to_string(a) + "}";
                EXPECT_EQ(t.find(p) != std::string::npos, d.description.find(p) != std::string::npos) << t;
            }
        }
        for (const char* term : {"MISSIONS", "New Mission in {0}"}) EXPECT_TRUE(loc.HasTranslation(term)) << term;
    }
}

// The raw strings need the delimiter j because the description contains a closing parenthesis
// followed by a quote, which would end a plain raw string early. The two adjacent literals join
// into one object.
const char* kGoodTemplate =
    R"j({ "name": "T", "kind": "MissionShootTotal", "level": "Level1", "description": "Destroy {0} ({1} left)",)j"
    R"j( "successAmount": 10, "reward": "RewardCoin", "rewardAmount": 50 })j";

// `templates` is pasted between the brackets as it stands: an empty string makes an empty array,
// and several templates need their own commas. `slots` is text too, so a test can put in a bad
// value.
std::string File(const std::string& templates, const std::string& slots = "3") {
    return R"({ "slots": )" + slots +
           R"(, "startIndexOfRandomisation": 0, "timeCountdownRequirement": 600,
              "banner": { "yHidePos": 480, "yShowPosToaster": -40, "yShowPosResultScreen": 140 },
              "templates": [)" +
           templates + "] }";
}

// Replaces the first match only. `from` must occur in the text: otherwise find() returns npos and
// replace() throws std::out_of_range. Passing the result of one call as `t` of another stacks two
// changes.
std::string Changed(const std::string& from, const std::string& to, std::string t = kGoodTemplate) {
    t.replace(t.find(from), from.size(), to);
    return t;
}

// A damaged template is logged with file, field and reason and kept as a rejected entry,
// so the others keep their indices.
TEST(MissionContent, DamagedTemplatesAreLoggedAndKeepTheirPlace) {
    struct Case {
        std::string templ;
        const char* message;
    };
    // Each message starts at templates[0] because the damaged template goes first in the list. The
    // last row stacks two changes: the inner one makes it a health percentage mission with a time
    // limit, the outer one sets 120, which is refused though the same number would do as a count
    // of kills.
    const Case cases[] = {
        {Changed("MissionShootTotal", "MissionShootEverything"), "templates[0].kind: \"MissionShootEverything\" is no mission kind"},
        {Changed("({1} left)", "({2} left)"), "templates[0].description: {2} has no value"},
        {Changed("\"successAmount\": 10", "\"successAmount\": 0"), "templates[0].successAmount"},
        {Changed("\"rewardAmount\": 50", "\"rewardAmount\": -5"), "templates[0].rewardAmount"},
        {Changed("RewardCoin", "RewardGem"), "templates[0].reward: expected RewardCoin or RewardBolt"},
        {Changed("Level1", "Level9"), "templates[0].level"},
        {Changed("\"name\": \"T\",", "\"name\": \"T\", \"timeLimit\": 30,"), "templates[0].timeLimit: only the timed kinds"},
        {Changed("\"name\": \"T\",", "\"name\": \"T\", \"colour\": 3,"), "templates[0].colour: unknown field"},
        {Changed("\"kind\": \"MissionShootTotal\"", "\"kind\": \"MissionCollectPowerUp\""), "templates[0].powerUpType: missing"},
        {Changed("\"successAmount\": 10", "\"successAmount\": 120",
                 Changed("\"kind\": \"MissionShootTotal\"", "\"kind\": \"MissionHealthPercentageTimed\", \"timeLimit\": 30")),
         "templates[0].successAmount: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // A fresh capture for each case, so a message from an earlier case can't satisfy this one.
        LogCapture log;
        // The good template that follows has the same name "T" as the damaged one and must still
        // be valid, so a rejected template doesn't use up its name.
        const MissionContent content = MissionContent::Read(
            ContentFile::FromText("content/missions.json", File(c.templ + "," + kGoodTemplate)).Root());
        EXPECT_TRUE(log.Contains(std::string("content/missions.json: ") + c.message)) << log.Text();
        // Stops here if the damaged entry was dropped, since the checks below index both places.
        ASSERT_EQ(content.templates.size(), 2u);
        EXPECT_FALSE(content.templates[0].valid);
        EXPECT_TRUE(content.templates[1].valid);
    }
    // Two templates of one name would share a record: the second is rejected.
    LogCapture log;
    const MissionContent twice = MissionContent::Read(
        ContentFile::FromText("content/missions.json", File(std::string(kGoodTemplate) + "," + kGoodTemplate)).Root());
    EXPECT_TRUE(log.Contains("templates[1].name: \"T\" is already the name of templates[0]")) << log.Text();
    EXPECT_TRUE(twice.templates[0].valid);
    EXPECT_FALSE(twice.templates[1].valid);
}

// What no template can make up for stops start-up, as all content does.
TEST(MissionContent, BrokenFileStopsWithFileFieldAndReason) {
    struct Case {
        std::string text;
        const char* message;
    };
    // The third row has a well-formed list whose only template is rejected. In the test above the
    // same kind of damage was merely logged, because a good template stood beside it; with none
    // left, reading must throw.
    const Case cases[] = {
        {File(kGoodTemplate, "0"), "content/missions.json: slots: "},
        {File(""), "content/missions.json: templates: must hold at least one template"},
        {File(Changed("MissionShootTotal", "Nothing")), "content/missions.json: templates: no template can be handed out"},
        {R"({ "slots": 1 })", "content/missions.json: "},
    };
    for (const Case& c : cases) {
        try {
            MissionContent::Read(ContentFile::FromText("content/missions.json", c.text).Root());
            // Reached only if Read() returned without throwing, which is itself the failure.
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
