// The enemy, pickup and popup content files: the shipped ones and the built-in fallback
// read, and a broken value names its file, field and reason.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/Application.h"
#include "platform/Content.h"
#include "scene/EnemyScene.h"
#include "support/World.h"

namespace {

// Reads the shipped content files as text, breaks one value per row and checks the message that
// CheckEnemyContent throws. Shipped loads a file, Edit makes the one replacement, and ErrorOf
// turns the outcome into a string. The three files are checked together, so a row edits one and
// passes the other two unchanged. An unreadable file comes back as an empty string.
std::string Shipped(const std::string& name) {
    std::ifstream in(Application::contentPath() + "/" + name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces the first `from` in `text`; the test fails when it is not there.
std::string Edit(std::string text, const std::string& from, const std::string& to) {
    // Only the first match is replaced, which is why a row on a field shared by several kinds
    // expects the name of Enemy01.
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // The check above does not leave the function, and replace at npos would throw, so a missing
    // text returns unchanged with the failure already recorded.
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Gives the message of the first error thrown, or a fixed marker when all three files pass, so
// callers compare strings in both cases.
std::string ErrorOf(const std::string& enemies, const std::string& pickups, const std::string& popups) {
    try {
        CheckEnemyContent(ContentFile::FromText("content/enemies.json", enemies),
                          ContentFile::FromText("content/pickups.json", pickups),
                          ContentFile::FromText("content/popups.json", popups));
    } catch (const ContentError& e) {
        return e.what();
    }
    return "(accepted)";
}

TEST(EnemyContentFiles, BrokenValuesNameFileAndField) {
    World w(World::Options{.buildScene = false});
    const std::string enemies = Shipped("enemies.json"), pickups = Shipped("pickups.json"),
                      popups = Shipped("popups.json");
    // The unedited files have to pass first; otherwise a row could show an error that was there
    // before its edit.
    EXPECT_EQ(ErrorOf(enemies, pickups, popups), "(accepted)");
    EXPECT_NO_THROW(CheckBuiltInEnemyContent());

    // The edits run while the table is being built, so a text that is no longer in the files is
    // reported before the first row is checked.
    const struct {
        std::string enemies, pickups, popups;
        const char* expected;
    } rows[] = {
        {Edit(enemies, "\"maxHealth\": 1000,", "\"maxHealth\": \"lots\","), pickups, popups,
         "content/enemies.json: normal.Enemy01.maxHealth: expected a whole number"},
        {Edit(enemies, "\"enemySpeed\": 6,", "\"enemySped\": 6,"), pickups, popups,
         "content/enemies.json: normal.Enemy01.enemySped: unknown field"},
        {Edit(enemies, "\"Enemy04\"", "\"EnemyBoss\""), pickups, popups,
         "content/enemies.json: normal.EnemyBoss: not a normal enemy kind"},
        {Edit(enemies, "\"shape\": \"sphere\"", "\"shape\": \"blob\""), pickups, popups,
         "content/enemies.json: normal.Enemy01.model[0].shape: expected box, sphere"},
        {Edit(enemies, "\"powerUpDropProbability\": 0.04", "\"powerUpDropProbability\": 4"), pickups, popups,
         "content/enemies.json: normal.Enemy01.powerUpDropProbability:"},
        {Edit(enemies, "\"hitCountBeforeReact\": 5", "\"hitCountBeforeReact\": -1"), pickups, popups,
         "content/enemies.json: normal.EnemyPortal.hitCountBeforeReact:"},
        {Edit(enemies, "\"path\": [[-6, 26], [-6, 16]", "\"path\": [[-6, 26, 1, 2], [-6, 16]"), pickups,
         popups, "content/enemies.json: normal.EnemyGalaga.path[0]: expected [x, z] or [x, y, z]"},
        {Edit(enemies, "\"swayX\": [-4, 4]", "\"swayX\": [4, -4]"), pickups, popups,
         "content/enemies.json: normal.EnemySway.swayX[1]:"},
        {Edit(enemies, "\"swayX\": [-4, 4]", "\"hitCountBeforeReact\": 5"), pickups, popups,
         "content/enemies.json: normal.EnemySway.hitCountBeforeReact: unknown field"},
        {Edit(enemies, "\"EnemyJumpy\"", "\"EnemyEmpty\""), pickups, popups,
         "content/enemies.json: normal.EnemyEmpty: not a normal enemy kind"},
        {Edit(enemies, "\"EnemyJumpy\"", "\"EnemyJumpyOld\""), pickups, popups,
         "content/enemies.json: normal.EnemyJumpyOld: not a normal enemy kind"},
        {enemies, Edit(pickups, "[0.78, 0.17]", "[0.9, 0.2]"), popups,
         "content/pickups.json: dropWeights: the weights must sum to at most 1"},
        {enemies, Edit(pickups, "\"value\": 5,", "\"value\": 0,"), popups,
         "content/pickups.json: bigCoin.value:"},
        {enemies, pickups, Edit(popups, "\"Coin\": \"#FFD23F\"", "\"Coins\": \"#FFD23F\""),
         "content/popups.json: extraScore.colors.Coins: unknown field"},
        {enemies, "{\"dropWeights\": [", popups, "content/pickups.json: not valid JSON"},
    };
    for (const auto& row : rows) {
        const std::string error = ErrorOf(row.enemies, row.pickups, row.popups);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. Rows that end in a colon fix the file and field and leave the wording of the
        // reason open.
        EXPECT_EQ(error.rfind(row.expected, 0), 0u) << error;
    }
}

}  // namespace
