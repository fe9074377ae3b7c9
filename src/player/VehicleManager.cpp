/*
 * Loads one progress record per roster template and hands out vehicle copies tied to those
 * records. Awake loads the records, then works out the upgrade costs, then sets the badge, because
 * each step reads the result of the one before. Coin and bolt events set the badge again from the
 * costs as last computed, so after a level change UpdateCheapestUpgradeCost has to run before the
 * event is sent.
 */
#include "player/VehicleManager.h"

#include "core/CONSTANTS.h"
#include "core/EventManager.h"
#include "persistence/DataSaved.h"
#include "platform/Log.h"
#include "platform/store/Prefs.h"
#include "player/Vehicle.h"
#include "player/VehicleInfo.h"

void VehicleManager::Awake() {
    LoadVehicleProgressOnStart();
    UpdateCheapestUpgradeCost();
    UpdateNotificationBadge();
    if (EventManager::instance()) {
        EventManager::StartListening(CONSTANTS::EVENT_COINS_CHANGES,
                                     EventListener::Of(this, &VehicleManager::UpdateNotificationBadge));
        EventManager::StartListening(CONSTANTS::EVENT_BOLT_CHANGES,
                                     EventListener::Of(this, &VehicleManager::UpdateNotificationBadge));
        // Remembers that the two listeners were really added, so OnDestroy removes them only in
        // that case.
        listening_ = true;
    }
}

void VehicleManager::OnDestroy() {
    // The event manager may be destroyed before this object when the scene goes down.
    if (!listening_ || !EventManager::eventManager) return;
    EventManager::StopListening(CONSTANTS::EVENT_COINS_CHANGES,
                                EventListener::Of(this, &VehicleManager::UpdateNotificationBadge));
    EventManager::StopListening(CONSTANTS::EVENT_BOLT_CHANGES,
                                EventListener::Of(this, &VehicleManager::UpdateNotificationBadge));
}

void VehicleManager::LoadVehicleProgressOnStart() {
    vehicleInfoList.clear();
    for (const VehicleTemplate& t : vehicleList) {
        GameObject* g = GameObject::Create(
            std::string("VehicleInfo_") + std::to_string(static_cast<int>(t.vehicleID)), &transform());
        VehicleInfo* info = g->AddComponent<VehicleInfo>();
        // Set before loading, because both the record's name and its first values are derived from
        // the ID.
        info->vehicleID = t.vehicleID;
        info->LoadProgress();
        // One entry per template in the same order: GetVehicle pairs the two lists by index.
        vehicleInfoList.emplace_back(info);
    }
}

// Builds a new copy at each call. The result is null for an ID outside the roster and for a
// template without a Vehicle, so callers have to check it.
Vehicle* VehicleManager::GetVehicle(ID vehicleID) {
    for (size_t i = 0; i < vehicleList.size(); ++i) {
        if (vehicleList[i].vehicleID != vehicleID) continue;
        GameObject* g = vehicleList[i].prefab.valid() ? Instantiate(vehicleList[i].prefab) : nullptr;
        Vehicle* v = g ? g->GetComponent<Vehicle>() : nullptr;
        if (!v) {
            if (g) Destroy(g);
            Debug::LogError("vehicle template without a Vehicle: " + vehicleList[i].prefab.name());
            return nullptr;
        }
        // Attached before the copy is handed out, so its levels can be read before its Start.
        // Copies of the same vehicle share one record.
        if (i < vehicleInfoList.size()) v->vehicleInfoInstance = vehicleInfoList[i];
        return v;
    }
    return nullptr;
}

Vehicle* VehicleManager::GetMainVehicle() {
    return GetVehicle(GetMainVehicleID());
}

ID VehicleManager::GetMainVehicleID() {
    return static_cast<ID>(GetPreferredVehicleIndex());
}

int VehicleManager::GetPreferredVehicleIndex() {
    // A stored value outside the roster (a damaged save) reads as the first vehicle.
    const int v = Prefs::GetInt(CONSTANTS::MAIN_VEHICLE_PREFS, 0);
    return v >= 0 && v <= static_cast<int>(ID::Tank10) ? v : 0;
}

void VehicleManager::SetMainVehicle(ID vehicleID) {
    Prefs::SetInt(CONSTANTS::MAIN_VEHICLE_PREFS, static_cast<int>(vehicleID));
}

VehicleInfo* VehicleManager::InfoOf(ID vehicleID) const {
    for (const auto& h : vehicleInfoList)
        if (VehicleInfo* info = h.Get(); info && info->vehicleID == vehicleID) return info;
    return nullptr;
}

void VehicleManager::UpdateCheapestUpgradeCost() {
    // Despite the name this ends with the largest coin cost among unlocked vehicles, and the
    // largest bolt cost seen while the manager lives (the bolt figure is never reset).
    cheapestUpgradeCoinCost = 0;
    for (const auto& h : vehicleInfoList) {
        const VehicleInfo* info = h.Get();
        if (!info || !info->isUnlocked) continue;
        const int attack = info->GetAttackUpgradeCost();
        if (cheapestUpgradeCoinCost < attack || cheapestUpgradeCoinCost == 0)
            cheapestUpgradeCoinCost = attack;
        const int hp = info->GetHPUpgradeCost();
        // The coin figure ends as the larger of the two: at level 0 attack costs 200 and HP 600,
        // which gives 600.
        if (cheapestUpgradeCoinCost < hp) cheapestUpgradeCoinCost = hp;
        const int charge = info->GetChargeUpgradeCost();
        if (cheapestUpgradeBoltCost < charge || cheapestUpgradeBoltCost == 0)
            cheapestUpgradeBoltCost = charge;
    }
}

void VehicleManager::UpdateNotificationBadge() {
    // Either currency is enough: with figures of 600 coins and 5 bolts, 100 coins and 5 bolts show
    // the badge.
    const bool show = DataSaved::Get_Sum_Coin() >= cheapestUpgradeCoinCost ||
                      DataSaved::Get_Sum_Gem() >= cheapestUpgradeBoltCost;
    for (const auto& h : notificationBadge)
        if (GameObject* g = h.Get()) g->SetActive(show);
}

// Adds up levels, not purchases: a vehicle unlocked at level 4 counts 12 before any upgrade is
// bought.
int VehicleManager::GetNumberOfVehicleUpgrades() {
    int n = 0;
    for (const auto& h : vehicleInfoList)
        if (const VehicleInfo* info = h.Get()) n += info->attackLevel + info->hpLevel + info->chargeLevel;
    return n;
}

// Deletes the stored records and leaves the loaded ones as they are; first values come in when
// LoadProgress next runs. The main vehicle goes back to the first one, as the former choice may be
// locked again by then.
void VehicleManager::PlayerPrestige() {
    for (const auto& h : vehicleInfoList)
        if (VehicleInfo* info = h.Get()) info->ResetProgress();
    SetMainVehicle(ID::Tank01);
}
