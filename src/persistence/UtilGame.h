#pragma once
// Keyed access to the preferences store under "stretched" keys: key + "_" + child + "_" +
// the application identifier, so another build with another identifier sees none of these
// values. Every set flushes the whole store before returning; this is the path for values
// that must survive a crash right after they change (the balances).
//
// The stretching does no escaping: "a_b" with child "c" and "a" with child "b_c" meet.
// A set logs "KEY_OK : " and the stretched key at debug level (SetDataInt only).
#include <string>

#include "platform/store/PrefKey.h"

class UtilGame {
public:
    static std::string StretchedKey(const std::string& key, const std::string& child);

    static void SetDataInt(const std::string& key, int value, const std::string& child);
    // The same through a stretched key found once (Key): no key built, nothing looked up.
    static PrefKey Key(const std::string& key, const std::string& child) { return PrefKey(StretchedKey(key, child)); }
    static void SetDataInt(PrefKey& stretched, int value);
    static int GetDataInt(PrefKey& stretched, int defualt);
    static int GetDataInt(const std::string& key, int defualt, const std::string& child);
    static void SetDataBool(const std::string& key, bool value, const std::string& child);
    static bool GetDataBool(const std::string& key, bool defualt, const std::string& child);

    // Child "none".
    static void SetBool(const std::string& key, bool value);
    static bool GetBool(const std::string& key, bool adefualt);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& adefualt);
};
