// The weapons content file: the shipped one and the built-in fallback read, and a broken
// value names its file, field and reason.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/Application.h"
#include "platform/Content.h"
#include "scene/WeaponsScene.h"
#include "support/World.h"

namespace {

std::string Shipped(const std::string& name) {
    std::ifstream in(Application::contentPath() + "/" + name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string Edit(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

std::string ErrorOf(const std::string& weapons) {
    try {
        CheckWeaponsContent(ContentFile::FromText("content/weapons.json", weapons));
    } catch (const ContentError& e) {
        return e.what();
    }
    return "(accepted)";
}

TEST(WeaponsContentFiles, BrokenValuesNameFileAndField) {
    World w(World::Options{.buildScene = false});
    const std::string weapons = Shipped("weapons.json");
    EXPECT_EQ(ErrorOf(weapons), "(accepted)");
    EXPECT_NO_THROW(CheckBuiltInWeaponsContent());

    const struct {
        std::string text;
        const char* expected;
    } rows[] = {
        {Edit(weapons, "\"shootRate\": 6,", "\"shootRate\": 0,"),
         "content/weapons.json: guns.downward.shootRate: "},
        {Edit(weapons, "\"bullet\": \"orb\"", "\"bullet\": \"pebble\""),
         "content/weapons.json: guns.downward.bullet: no bullet named \"pebble\""},
        {Edit(weapons, "\"gun\": \"aimed\"", "\"gun\": \"laser\""),
         "content/weapons.json: shooters.EnemyShootTarget.gun: no gun named \"laser\""},
        {Edit(weapons, "\"EnemyShootTarget\": {", "\"EnemySniper\": {"),
         "content/weapons.json: shooters.EnemySniper: not a shooting enemy kind"},
        {Edit(weapons, "\"baseDamage\": 1000,", "\"baseDamage\": -5,"),
         "content/weapons.json: bullets.orb.baseDamage: expected a whole number from 0"},
        {Edit(weapons, "\"gunSlot\": [0, 1.0, 0.9]", "\"gunSpot\": [0, 1.0, 0.9]"),
         "content/weapons.json: shooters.EnemyShoot.gunSpot: unknown field"},
    };
    for (const auto& row : rows) {
        const std::string error = ErrorOf(row.text);
        EXPECT_EQ(error.rfind(row.expected, 0), 0u) << error;
    }
}

}  // namespace
