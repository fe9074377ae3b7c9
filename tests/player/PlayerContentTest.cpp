// The player's content files as start-up reads them: the shipped ones, the messages damaged
// ones give, and the built-in stand-in.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/Application.h"
#include "scene/PlayerScene.h"
#include "support/World.h"

namespace {

// Reads and parses the file anew on each call, so a caller may edit the tree it gets without
// touching another's. A file that can't be opened leaves the text empty, and the parser then
// throws, which fails the test.
nlohmann::json Shipped(const std::string& file) {
    std::ifstream in(Application::contentPath() + "/" + file);
    std::stringstream ss;
    ss << in.rdbuf();
    return nlohmann::json::parse(ss.str());
}

TEST(PlayerContent, ShippedAndBuiltInFilesReadCleanly) {
    World w(World::Options{.buildScene = false});
    EXPECT_EQ(CheckPlayerContent(Shipped("vehicles.json").dump(), Shipped("guns.json").dump()), "");
    const auto [vehicles, guns] = BuiltInPlayerContent();
    EXPECT_EQ(CheckPlayerContent(vehicles, guns), "");
}

TEST(PlayerContent, ADamagedFileNamesTheFileTheFieldAndTheReason) {
    World w(World::Options{.buildScene = false});
    struct Case {
        const char* what;
        // Edits the trees in place. It is handed both, so that a case can damage either file; the
        // cases leave the one they don't touch unnamed.
        std::function<void(nlohmann::json& vehicles, nlohmann::json& guns)> damage;
        // A fragment of the message, looked up with find, so a case may give the file and field,
        // the reason, or both.
        const char* message;
    };
    // The edits lean on the shape of the shipped files: erase(9) takes out the tenth vehicle and
    // throws if the list is shorter.
    const Case cases[] = {
        {"steering gain not a number", [](auto& v, auto&) { v["player"]["horizontalSpeed"] = "fast"; },
         "content/vehicles.json: player.horizontalSpeed: expected a number"},
        {"no player block", [](auto& v, auto&) { v.erase("player"); }, "content/vehicles.json: player"},
        {"limits the wrong way round", [](auto& v, auto&) { v["player"]["minX"] = 3.0; },
         "player.minX: expected"},
        {"a gun nobody defined", [](auto& v, auto&) { v["vehicles"][2]["mainGun"] = "railgun"; },
         "no gun named \"railgun\""},
        {"nine vehicles", [](auto& v, auto&) { v["vehicles"].erase(9); }, "expected ten vehicles"},
        {"out of order", [](auto& v, auto&) { std::swap(v["vehicles"][0], v["vehicles"][1]); },
         "expected \"Tank01\""},
        {"two rapid levels",
         [](auto&, auto& g) {
             // The braces make a JSON array of two numbers, one short of the three intervals.
             g["guns"]["cannon"]["shootRate"] = {0.2, 0.1};
         },
         "content/guns.json: guns.cannon.shootRate: expected three intervals"},
        {"an unknown bullet kind", [](auto&, auto& g) { g["bullets"]["shell"]["kind"] = "BulletRail"; },
         "unknown bullet kind \"BulletRail\""},
    };
    for (const Case& c : cases) {
        // Both trees start undamaged for each case; otherwise an earlier case's fault could be
        // reported in place of the one under test.
        nlohmann::json vehicles = Shipped("vehicles.json"), guns = Shipped("guns.json");
        c.damage(vehicles, guns);
        const std::string message = CheckPlayerContent(vehicles.dump(), guns.dump());
        EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
    }
    // The second text is valid JSON, so a parse error can come from the vehicles text alone.
    EXPECT_NE(CheckPlayerContent("{", "{}").find("content/vehicles.json: not valid JSON"), std::string::npos);
}

}  // namespace
