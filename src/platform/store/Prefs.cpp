/*
 * Forwards each preference call to the StoreModule of the engine running at that moment, so no
 * state is held here. String keys are passed on by name, while the PrefKey overloads hand the
 * store the entry that the key remembers.
 */
#include "platform/store/Prefs.h"

#include "platform/Engine.h"
#include "platform/store/PrefKey.h"
#include "platform/store/StoreModule.h"

namespace {
StoreModule& Store() {
    return Engine::Current().Module<StoreModule>();
}
}  // namespace

bool Prefs::HasKey(const std::string& key) {
    return Store().HasKey(key);
}
int32_t Prefs::GetInt(const std::string& key, int32_t defaultValue) {
    return Store().GetInt(key, defaultValue);
}
float Prefs::GetFloat(const std::string& key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}
std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Store().GetString(key, defaultValue);
}
void Prefs::SetInt(const std::string& key, int32_t value) {
    Store().SetInt(key, value);
}
void Prefs::SetFloat(const std::string& key, float value) {
    Store().SetFloat(key, value);
}
void Prefs::SetString(const std::string& key, const std::string& value) {
    Store().SetString(key, value);
}
int32_t Prefs::GetInt(PrefKey& key, int32_t defaultValue) {
    // One store reference serves both steps: In checks the remembered entry against this store's
    // serial, finds it again if the serial differs, and the entry is then used with that same
    // store.
    StoreModule& store = Store();
    return store.GetInt(key.In(store), defaultValue);
}
void Prefs::SetInt(PrefKey& key, int32_t value) {
    StoreModule& store = Store();
    store.SetInt(key.In(store), value);
}
void Prefs::DeleteKey(const std::string& key) {
    Store().DeleteKey(key);
}
void Prefs::DeleteAll() {
    Store().DeleteAll();
}
bool Prefs::Flush() {
    return Store().Flush();
}
