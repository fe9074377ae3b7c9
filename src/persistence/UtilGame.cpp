#include "persistence/UtilGame.h"

#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/store/Prefs.h"

namespace {
const char* const kNoChild = "none";

// The stretched key built in one buffer kept for the purpose: a set or get allocates nothing
// once it has grown. Valid until the next call; the store copies what it keeps.
const std::string& Stretched(const std::string& key, const std::string& child) {
    static std::string buffer;
    // The identifier as the constant it is: identifier() returns a new string each time.
    const char* const id = Application::kIdentifier;
    buffer.clear();
    buffer += key;
    buffer += '_';
    buffer += child;
    buffer += '_';
    buffer += id;
    return buffer;
}
}  // namespace

std::string UtilGame::StretchedKey(const std::string& key, const std::string& child) {
    return Stretched(key, child);
}

void UtilGame::SetDataInt(const std::string& key, int value, const std::string& child) {
    const std::string& full = Stretched(key, child);
    Prefs::SetInt(full, value);
    if (Debug::Logs(LogLevel::Debug)) Debug::LogDebug("KEY_OK : " + full);
    Prefs::Flush();
}

void UtilGame::SetDataInt(PrefKey& stretched, int value) {
    Prefs::SetInt(stretched, value);
    if (Debug::Logs(LogLevel::Debug)) Debug::LogDebug("KEY_OK : " + stretched.name());
    Prefs::Flush();
}

int UtilGame::GetDataInt(PrefKey& stretched, int defualt) {
    return Prefs::GetInt(stretched, defualt);
}

int UtilGame::GetDataInt(const std::string& key, int defualt, const std::string& child) {
    return Prefs::GetInt(Stretched(key, child), defualt);
}

void UtilGame::SetDataBool(const std::string& key, bool value, const std::string& child) {
    Prefs::SetInt(Stretched(key, child), value ? 1 : 0);
    Prefs::Flush();
}

bool UtilGame::GetDataBool(const std::string& key, bool defualt, const std::string& child) {
    // Missing, or holding something that is not an int, yields the default.
    return Prefs::GetInt(Stretched(key, child), defualt ? 1 : 0) == 1;
}

void UtilGame::SetBool(const std::string& key, bool value) {
    SetDataBool(key, value, kNoChild);
}
bool UtilGame::GetBool(const std::string& key, bool adefualt) {
    return GetDataBool(key, adefualt, kNoChild);
}

void UtilGame::SetString(const std::string& key, const std::string& value) {
    Prefs::SetString(Stretched(key, kNoChild), value);
    Prefs::Flush();
}

std::string UtilGame::GetString(const std::string& key, const std::string& adefualt) {
    return Prefs::GetString(Stretched(key, kNoChild), adefualt);
}
