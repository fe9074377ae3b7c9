#include "persistence/UtilGame.h"

#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/store/Prefs.h"

namespace {
const char* const kNoChild = "none";
}

std::string UtilGame::StretchedKey(const std::string& key, const std::string& child) {
    return key + "_" + child + "_" + Application::identifier();
}

void UtilGame::SetDataInt(const std::string& key, int value, const std::string& child) {
    const std::string full = StretchedKey(key, child);
    Prefs::SetInt(full, value);
    Debug::Log("KEY_OK : " + full);
    Prefs::Flush();
}

int UtilGame::GetDataInt(const std::string& key, int defualt, const std::string& child) {
    return Prefs::GetInt(StretchedKey(key, child), defualt);
}

void UtilGame::SetDataBool(const std::string& key, bool value, const std::string& child) {
    Prefs::SetInt(StretchedKey(key, child), value ? 1 : 0);
    Prefs::Flush();
}

bool UtilGame::GetDataBool(const std::string& key, bool defualt, const std::string& child) {
    // Missing, or holding something that is not an int, yields the default.
    return Prefs::GetInt(StretchedKey(key, child), defualt ? 1 : 0) == 1;
}

void UtilGame::SetBool(const std::string& key, bool value) {
    SetDataBool(key, value, kNoChild);
}
bool UtilGame::GetBool(const std::string& key, bool adefualt) {
    return GetDataBool(key, adefualt, kNoChild);
}

void UtilGame::SetString(const std::string& key, const std::string& value) {
    Prefs::SetString(StretchedKey(key, kNoChild), value);
    Prefs::Flush();
}

std::string UtilGame::GetString(const std::string& key, const std::string& adefualt) {
    return Prefs::GetString(StretchedKey(key, kNoChild), adefualt);
}
