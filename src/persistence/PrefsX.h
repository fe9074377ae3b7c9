#pragma once
// Bools in the preferences store, kept as the int 1 (true) or 0 (false). Reading is strict:
// only a stored 1 is true, so 0, 2 or any other number reads false.
#include <string>

class PrefsX {
public:
    static void SetBool(const std::string& name, bool booleanValue);
    // False when the key is missing.
    static bool GetBool(const std::string& name);
    static bool GetBool(const std::string& name, bool defaultValue);
};
