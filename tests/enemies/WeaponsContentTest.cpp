// The weapons content file: the shipped one and the built-in fallback read, and a broken
// value names its file, field and reason.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Application.h"
#include "platform/Content.h"
#include "scene/WeaponsScene.h"
#include "support/World.h"

// POSIX leaves the declaration of environ to the program. The spawn test below walks it to hand
// this process's environment on to the child.
extern char** environ;

namespace {

// A file that can't be opened gives an empty string rather than an error, so the failure shows up
// later, when Edit() finds nothing to replace or the JSON parse throws.
std::string Shipped(const std::string& name) {
    std::ifstream in(Application::contentPath() + "/" + name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces only the first match, so the row's expected path has to name the first place where
// `from` stands in the file. A `from` that is absent records a test failure and returns the text
// unchanged, which tells a reworded content file apart from a check that stopped working.
std::string Edit(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The file with one entry of `section` taken out.
std::string Without(const std::string& text, const char* section, const char* key) {
    // The last two arguments keep exceptions on and let the parser skip comments in the file.
    // dump() writes compact JSON without those comments, so a text pattern with the shipped file's
    // spacing would no longer match the result; take entries out after any Edit(), not before.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, true, true);
    EXPECT_EQ(j[section].erase(key), 1u) << key;
    return j.dump();
}

// Turns the outcome into one string the rows can compare. Only ContentError is caught; another
// exception type leaves the function and fails the test by itself.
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
    // The unedited file must pass first. Otherwise a row's error could come from the shipped
    // content and not from the one value that the row breaks.
    EXPECT_EQ(ErrorOf(weapons), "(accepted)");
    EXPECT_NO_THROW(CheckBuiltInWeaponsContent());

    // Each row damages one thing and gives the start of the message it must cause. Where
    // `expected` ends after the field's colon, as for shootRate, the wording of the reason is left
    // open.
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
        {Edit(weapons, "\"posts\": [-7.5, 7.5]", "\"posts\": [-7.5]"),
         "content/weapons.json: laserGates.EnemyLazerGateLong.posts: a gate needs at least two posts"},
        {Edit(weapons, "\"EnemyLazerGateShortRight\": {", "\"EnemyLazerGateLeft\": {"),
         "content/weapons.json: laserGates.EnemyLazerGateLeft: not a laser gate kind"},
        {Edit(weapons, "\"bars\": [-7.5, -4.5, -1.5, 1.5, 4.5, 7.5]", "\"bars\": []"),
         "content/weapons.json: laserGrid.bars: a grid needs at least one bar"},
        // A kind left out would leave its waves' slots to another kind.
        {Without(weapons, "shooters", "EnemyShootTarget"),
         "content/weapons.json: shooters: no template for EnemyShootTarget (every enemy kind needs one)"},
        {Without(weapons, "laserGates", "EnemyLazerGateShortRight"),
         "content/weapons.json: laserGates: no template for EnemyLazerGateShortRight (every enemy kind needs one)"},
        {Edit(weapons, "\"trail\": [\"#FFD166\", \"#8D99AE\"]", "\"trail\": \"smoky\""),
         "content/weapons.json: missiles.trail: expected an array"},
    };
    for (const auto& row : rows) {
        const std::string error = ErrorOf(row.text);
        // rfind with position 0 can only match at the very start, so this is a "starts with" test.
        // A damaged text that gets through yields "(accepted)", which matches no row and fails
        // here.
        EXPECT_EQ(error.rfind(row.expected, 0), 0u) << error;
    }
}

// The real program on a damaged weapons file: it says which value is wrong, plays the
// built-in weapons and ends normally.
TEST(WeaponsContentFiles, TheProgramPlaysTheBuiltInWeaponsWhenTheFileIsBroken) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's directory.
    // Clearing it first removes what an earlier process with the same id may have left.
    const fs::path dir = fs::temp_directory_path() / ("treadfire-weapons-content-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "save");
    // The whole content directory is copied, so the child finds its other files intact and only
    // weapons.json differs. Opening the copy for writing below truncates it; the shipped file is
    // not touched.
    fs::copy(fs::absolute(Application::contentPath()), dir / "content", fs::copy_options::recursive);
    {
        std::ofstream out(dir / "content" / "weapons.json");
        out << Edit(Shipped("weapons.json"), "\"shootRate\": 6,", "\"shootRate\": \"often\",");
    }
    const std::string errFile = (dir / "stderr.txt").string(), outFile = (dir / "stdout.txt").string();
    std::vector<std::string> args = {TREADFIRE_BINARY, "--headless", "--autoplay", "--seconds", "6",
                                     "--summary",      "--save-dir", (dir / "save").string()};
    // argv holds pointers into the strings of `args`, so `args` must not grow or change from here
    // until the spawn. The closing null pointer is how the child's argument list ends.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The strings are all collected before any pointer is taken. A push_back after that could move
    // them and leave envp pointing at freed memory.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back("TREADFIRE_CONTENT=" + (dir / "content").string());
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output and error go to files, not pipes, so this process can simply
    // wait: a pipe that nobody reads could fill up and block the child.
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    // posix_spawn returns the error number itself, so 0 means that the child was started. It takes
    // argv[0] as a path and does not search PATH.
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // Both files are complete only once the child has ended, so the wait has to come before the
    // reads.
    waitpid(pid, &status, 0);
    auto read = [](const std::string& f) {
        std::ifstream in(f);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    // The output is read into memory and the directory removed before the checks below, so a
    // failed check leaves no files behind and can still print what the program wrote.
    const std::string err = read(errFile), out = read(outFile);
    fs::remove_all(dir);
    // The exit code only has a meaning if the child ended by itself; after a crash by signal this
    // stops the test first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << err;
    EXPECT_NE(err.find("weapons.json: guns.downward.shootRate: expected a number"), std::string::npos) << err;
    EXPECT_NE(err.find("playing the built-in enemy weapons instead"), std::string::npos) << err;
    // Finding the key shows that the run got as far as its summary. The number of bullets is not
    // checked.
    EXPECT_NE(out.find("\"enemyBulletsFired\""), std::string::npos) << out;
}

}  // namespace
