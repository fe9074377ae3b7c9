/*
 * Passes shooting and pickup calls to slots found by vehicle ID. Start prepares every filled slot
 * under the ID equal to its index, and ActivateSidekick relies on that same number. Fire calls
 * reach active slots only.
 */
#include "player/SidekickManager.h"

#include "core/CONSTANTS.h"
#include "core/EventManager.h"
#include "core/GameEvents.h"
#include "player/SidekickController.h"
#include "player/Vehicle.h"

void SidekickManager::Start() {
    for (size_t i = 0; i < sidekickList.size(); ++i)
        if (SidekickController* s = sidekickList[i].Get()) s->PrepareVehicle(static_cast<ID>(i));
}

void SidekickManager::StartShooting() {
    for (const auto& h : sidekickList)
        if (SidekickController* s = h.Get(); s && s->gameObject().activeSelf()) s->StartShooting();
}

void SidekickManager::StopShooting() {
    for (const auto& h : sidekickList)
        if (SidekickController* s = h.Get(); s && s->gameObject().activeSelf()) s->StopShooting();
}

void SidekickManager::ActivateSidekick(ID vehicleID, float duration) {
    // A negative ID would become a huge index here, so the one upper bound check rejects it as
    // well.
    const size_t i = static_cast<size_t>(vehicleID);
    SidekickController* slot = i < sidekickList.size() ? sidekickList[i].Get() : nullptr;
    if (!slot) return;
    if (!slot->gameObject().activeSelf()) {
        slot->gameObject().SetActive(true);
        // Sent only when a sleeping slot wakes; refreshing an active one sends no event.
        EventManager::TriggerEventPowerUp(GameEvents::CollectPowerUp, PowerUpType::TwinBee);
        slot->ActivateSidekickPowerUp(vehicleID, duration);
        return;
    }
    // A slot whose vehicle is gone counts as empty; one with another vehicle is left alone.
    const Vehicle* v = slot->vehicle();
    if (!v || v->vehicleID == vehicleID) slot->ActivateSidekickPowerUp(vehicleID, duration);
}
