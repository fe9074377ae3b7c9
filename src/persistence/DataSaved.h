#pragma once
// The two currencies (coins, and bolts, which the storage calls "Gem") and the two sound
// switches of the small UI sound player, on top of UtilGame, so every change is on disk
// before the call returns. The data operations are static and work with or without the
// scene's DataSaved object; only the change notifications need it, through the two shared
// flags the balance labels listen to.
//
// One instance per scene: a second DataSaved removes its whole scene object when it wakes.
#include <memory>

#include "persistence/Bool_Global_Variable.h"
#include "platform/Component.h"
#include "platform/Handle.h"

class DataSaved : public Component {
public:
    static constexpr const char* key_coin = "key_coin";
    static constexpr const char* key_Gem = "key_Gem";
    static constexpr const char* KEY_Status_Sound = "KEY_Status_Sound";
    static constexpr const char* KEY_Status_Music = "KEY_Status_Music";

    // Set by the scene; the same objects the balance labels use.
    std::shared_ptr<Bool_Global_Variable> m_Live_Data_Coin_Change;
    std::shared_ptr<Bool_Global_Variable> m_Live_Data_Gem_Change;

    static DataSaved* Instance() { return s_instance.Get(); }
    static bool instanceExists() { return s_instance.IsAlive(); }

    void Awake() override;
    void OnDestroy() override;

    static int Get_Sum_Coin();
    static void Set_Sum_Coin(int value, bool isNotify);
    // Each change notifies once at most: an increase when isNotify, a decrease always.
    static void Increase_Coin(int value, bool isNotify);
    // Never below 0, and always notifies, whatever isNotify says.
    static void Decrease_Coin(int value, bool isNotify);

    static int Get_Sum_Gem();
    static void Set_Gem(int value, bool isNotify);
    static void Increase_Gem(int value, bool isNotify);
    static void Decrease_Gem(int value, bool isNotify);

    static bool Get_Status_Sound();
    static void Set_Status_Sound(bool isTurnOn);
    static bool Get_Status_Music();
    static void Set_Status_Music(bool isTurnOn);

    void Notify_Data_Coin_Change();
    void Notify_Data_Gem_Change();

private:
    static Handle<DataSaved> s_instance;
};
