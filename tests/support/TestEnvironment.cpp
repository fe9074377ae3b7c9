// Every test process, and every copy of the game a test starts, keeps its saves out of the
// user's own data folder: tests that leave out --save-dir would otherwise read and write the
// real save file of whoever runs the suite.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
struct PrivateDataFolder {
    PrivateDataFolder() {
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / "treadfire-tests-data";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        setenv("XDG_DATA_HOME", dir.string().c_str(), 1);
    }
} const privateDataFolder;
}  // namespace
