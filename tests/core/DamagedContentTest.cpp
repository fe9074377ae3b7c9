// Damaged content files never stop the game: the sound, music and language files fall back
// to built-in ones with the file and the reason in the log, and nesting deep enough to
// exhaust a recursive reader is refused when the file is read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "platform/Application.h"
#include "platform/Content.h"
#include "platform/Log.h"
#include "support/RunProgram.h"
#include "support/World.h"

namespace {
namespace fs = std::filesystem;

// Deep(3) gives "[[[]]]". The brackets balance, so the depth is the only reason to refuse the
// text.
std::string Deep(int levels) {
    return std::string(static_cast<size_t>(levels), '[') + std::string(static_cast<size_t>(levels), ']');
}

TEST(DamagedContent, NestingDeeperThanTheLimitIsRefusedWhenRead) {
    EXPECT_NO_THROW(ContentFile::FromText("ok.json", Deep(ContentFile::kMaxDepth)));
    // One level past the limit pins the boundary; 60000 shows that very deep text ends in a
    // ContentError and not in an exhausted stack.
    for (int levels : {ContentFile::kMaxDepth + 1, 60000}) {
        try {
            ContentFile::FromText("deep.json", Deep(levels));
            ADD_FAILURE() << levels << " levels were accepted";
        } catch (const ContentError& e) {
            // The 64 is spelled out here, so a change to kMaxDepth needs this text and the cases
            // below changed too.
            EXPECT_NE(std::string(e.what()).find("deep.json: nested deeper than 64"), std::string::npos) << e.what();
        }
    }
}

// Points the application at a temporary copy of the content with one file overwritten, for as long
// as the object lives. The folder is named by process id, so parallel test processes stay apart,
// but two copies alive in one process would share it and the second would wipe the first.
struct DamagedCopy {
    fs::path dir;
    explicit DamagedCopy(const std::string& file, const std::string& text) {
        dir = fs::temp_directory_path() / ("treadfire-content-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::copy(Application::contentPath(), dir, fs::copy_options::recursive);
        // The unnamed stream closes at the end of this statement, so the damaged text is on disk
        // before the path is switched.
        std::ofstream(dir / file, std::ios::binary | std::ios::trunc) << text;
        Application::SetContentPath(dir.string());
    }
    ~DamagedCopy() {
        // The path is switched before the folder is deleted, because the next DamagedCopy copies
        // from whatever contentPath() names.
        Application::SetContentPath("");
        fs::remove_all(dir);
    }
};

TEST(DamagedContent, SoundMusicAndLanguageFilesFallBackAndTheGamePlays) {
    struct Case {
        const char* file;
        std::string text;
        const char* said;
    } cases[] = {
        {"sounds.json", "{ \"sounds\": ", "the built-in sounds.json plays instead"},
        {"sounds.json", Deep(60000), "nested deeper than 64"},
        {"music.json", "{ \"tracks\": { \"main_theme\": 7 } }", "the built-in music.json plays instead"},
        {"locale/languages.json", "{ \"languages\": 5 }", "only English is offered"},
        {"locale/en.json", "not json at all", "English shows the English terms"},
        {"locale/fr.json", Deep(60000), "nested deeper than 64"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The order matters: the damaged folder must be in place and the log capturing before
        // World loads anything. Destruction runs in reverse, so the world is gone before its
        // content folder is.
        DamagedCopy copy(c.file, c.text);
        LogCapture log;
        World w;
        w.Step(3.8f);
        EXPECT_EQ(GameManager::CurrentState(), GameState::MenuState);
        // Reaching the menu is not enough; the tap must also start play, which then runs for a
        // second on the fallback content.
        w.Tap(Vec2(540, 600));
        EXPECT_EQ(GameManager::CurrentState(), GameState::PlayState);
        w.Step(1.0f);
        EXPECT_TRUE(log.Contains(c.said)) << log.Text();
        EXPECT_TRUE(log.Contains(std::string("content/") + c.file) || log.Contains(std::string("built-in"))) << log.Text();
    }
}

// 18446744073709551616 is 2^64, one more than an unsigned 64-bit seed can hold. The value one
// lower is accepted in the run at the end, so the two together pin the upper limit.
TEST(CommandLine, ImpossibleValuesAreUsageErrorsWithAMessage) {
    struct Case {
        std::vector<std::string> args;
        const char* said;
    } cases[] = {
        {{"--seconds", "nan"}, "finite"},
        {{"--seconds", "inf"}, "finite"},
        {{"--seed", "-1"}, "whole number"},
        {{"--seed", "18446744073709551616"}, "whole number"},
        {{"--seed", "123456789012345678901"}, "whole number"},
        {{"--seed", "12abc"}, "whole number"},
        {{"--save-dir", ""}, "expected a folder"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {TREADFIRE_BINARY, "--headless", "--frames", "1", "--log-level", "off"};
        // The arguments before these make a valid short run, so exit code 2 can only come from the
        // pair appended here.
        args.insert(args.end(), c.args.begin(), c.args.end());
        int status = 0;
        const std::string out = RunProgram(args, status, true);
        EXPECT_EQ(ExitCode(status), 2) << c.args.back() << ": " << out;
        EXPECT_NE(out.find(c.said), std::string::npos) << out;
    }
    const auto dir = fs::temp_directory_path() / ("treadfire-cli-" + std::to_string(getpid()));
    int status = 0;
    const std::string out = RunProgram({TREADFIRE_BINARY, "--headless", "--frames", "1", "--log-level", "off", "--seed",
                                        "18446744073709551615", "--save-dir", dir.string()},
                                       status, true);
    EXPECT_EQ(ExitCode(status), 0) << out;
    fs::remove_all(dir);
}

}  // namespace
