#include "persistence/DataSaved.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "persistence/UtilGame.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/store/StoreModule.h"

Handle<DataSaved> DataSaved::s_instance;

namespace {
const char* const kChild = "none";

// Balances are 32-bit; a sum past the range stays at the limit instead of wrapping round
// to a negative balance.
int ClampToInt(int64_t v) {
    return static_cast<int>(
        std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The balances' stretched keys, found once: a pickup's set-and-flush looks nothing up.
PrefKey& CoinKey() {
    static PrefKey key = UtilGame::Key(DataSaved::key_coin, kChild);
    return key;
}
PrefKey& GemKey() {
    static PrefKey key = UtilGame::Key(DataSaved::key_Gem, kChild);
    return key;
}

void NotifyCoin() {
    if (DataSaved* d = DataSaved::Instance()) d->Notify_Data_Coin_Change();
}
void NotifyGem() {
    if (DataSaved* d = DataSaved::Instance()) d->Notify_Data_Gem_Change();
}
}  // namespace

void DataSaved::Awake() {
    if (DataSaved* other = s_instance.Get(); other && other != this) {
        Destroy(&gameObject());
        return;
    }
    s_instance = this;
    // The balances' entries are made now, so the first pickup of a fresh save makes none.
    if (Engine* engine = Engine::CurrentOrNull())
        if (StoreModule* store = engine->FindModule<StoreModule>()) {
            CoinKey().In(*store);
            GemKey().In(*store);
        }
}

void DataSaved::OnDestroy() {
    if (s_instance.Get() == this) s_instance.Reset();
}

int DataSaved::Get_Sum_Coin() {
    return UtilGame::GetDataInt(CoinKey(), 0);
}

void DataSaved::Set_Sum_Coin(int value, bool isNotify) {
    UtilGame::SetDataInt(CoinKey(), value);
    if (isNotify) NotifyCoin();
}

// One change, one notification: the labels re-read the balance on each, so a second one
// would only draw the same number again.
void DataSaved::Increase_Coin(int value, bool isNotify) {
    Set_Sum_Coin(ClampToInt(int64_t{Get_Sum_Coin()} + value), isNotify);
}

void DataSaved::Decrease_Coin(int value, bool) {
    Set_Sum_Coin(ClampToInt(std::max<int64_t>(int64_t{Get_Sum_Coin()} - value, 0)), true);
}

int DataSaved::Get_Sum_Gem() {
    return UtilGame::GetDataInt(GemKey(), 0);
}

void DataSaved::Set_Gem(int value, bool isNotify) {
    UtilGame::SetDataInt(GemKey(), value);
    if (isNotify) NotifyGem();
}

void DataSaved::Increase_Gem(int value, bool isNotify) {
    Set_Gem(ClampToInt(int64_t{Get_Sum_Gem()} + value), isNotify);
}

void DataSaved::Decrease_Gem(int value, bool) {
    Set_Gem(ClampToInt(std::max<int64_t>(int64_t{Get_Sum_Gem()} - value, 0)), true);
}

bool DataSaved::Get_Status_Sound() {
    return UtilGame::GetBool(KEY_Status_Sound, true);
}
void DataSaved::Set_Status_Sound(bool isTurnOn) {
    UtilGame::SetBool(KEY_Status_Sound, isTurnOn);
}
bool DataSaved::Get_Status_Music() {
    return UtilGame::GetBool(KEY_Status_Music, true);
}
void DataSaved::Set_Status_Music(bool isTurnOn) {
    UtilGame::SetBool(KEY_Status_Music, isTurnOn);
}

void DataSaved::Notify_Data_Coin_Change() {
    if (m_Live_Data_Coin_Change) m_Live_Data_Coin_Change->SetValue(true);
}

void DataSaved::Notify_Data_Gem_Change() {
    if (m_Live_Data_Gem_Change) m_Live_Data_Gem_Change->SetValue(true);
}
