// Every test process, and every copy of the game a test starts, keeps its saves out of the
// user's own data folder: tests that leave out --save-dir would otherwise read and write the
// real save file of whoever runs the suite. Each run gets a folder of its own (two checkouts,
// or CI beside a developer, never share one), removed when the run ends.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {
struct PrivateDataFolder {
    std::string dir;
    pid_t owner = 0;

    PrivateDataFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "treadfire-tests-XXXXXX").string();
        if (mkdtemp(pattern.data())) {
            dir = pattern;
            owner = getpid();
            setenv("XDG_DATA_HOME", dir.c_str(), 1);
        } else {
            // No temporary folder at all: better no data folder than the user's own.
            setenv("XDG_DATA_HOME", "/nonexistent/treadfire-tests", 1);
        }
    }
    ~PrivateDataFolder() {
        // Only the process that made it: a forked child that exits normally must not take
        // the folder from under its parent.
        if (dir.empty() || getpid() != owner) return;
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
} const privateDataFolder;
}  // namespace
