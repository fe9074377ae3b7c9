#include "persistence/PrefsX.h"

#include "platform/store/Prefs.h"

void PrefsX::SetBool(const std::string& name, bool booleanValue) {
    Prefs::SetInt(name, booleanValue ? 1 : 0);
}

bool PrefsX::GetBool(const std::string& name) {
    return GetBool(name, false);
}

bool PrefsX::GetBool(const std::string& name, bool defaultValue) {
    if (!Prefs::HasKey(name)) return defaultValue;
    // A key holding a float or a string is not a bool of ours: the default stands.
    return Prefs::GetInt(name, defaultValue ? 1 : 0) == 1;
}
