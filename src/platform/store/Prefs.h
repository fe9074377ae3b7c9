#pragma once
// The preferences store as game code calls it: int, float and string values under string
// keys, kept across runs. Writes stay in memory until Flush (or until the engine flushes on
// pause, quit, scene load and shutdown). Works on the running engine's StoreModule.
#include <cstdint>
#include <string>

class PrefKey;

class Prefs {
public:
    static bool HasKey(const std::string& key);
    static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int32_t value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    // Through a key found once (PrefKey.h): what play writes often.
    static int32_t GetInt(PrefKey& key, int32_t defaultValue = 0);
    static void SetInt(PrefKey& key, int32_t value);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // One transaction; false when the save could not be written (the writes stay pending).
    static bool Flush();
};
