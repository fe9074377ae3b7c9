/*
 * Matches the auras to the player and gun state in LateUpdate, after the frame's updates, and
 * hides both when the vehicle is missing or inactive.
 */
#include "player/PowerUpAuraController.h"

#include <cmath>

#include "platform/Time.h"
#include "player/GunController.h"
#include "player/PlayerController.h"
#include "player/Vehicle.h"

namespace {
void Show(const Handle<GameObject>& h, bool on) {
    // Calls SetActive only on a change, as this runs every frame.
    if (GameObject* g = h.Get(); g && g->activeSelf() != on) g->SetActive(on);
}
}  // namespace

void PowerUpAuraController::LateUpdate() {
    const PlayerController* p = player.Get();
    const Vehicle* v = p ? p->vehicleInstance.Get() : nullptr;
    const GunController* gun = v ? v->gunInstance.Get() : nullptr;
    const bool alive = v && v->gameObject().activeSelf();
    Show(rapidAura, alive && gun && gun->gunLevel > 0);
    // alive implies a non-null player, so p needs no check.
    const bool magnet = alive && p->isMagnetMode;
    Show(magnetAura, magnet);
    if (GameObject* ring = magnetAura.Get(); ring && magnet) {
        pulse_ += Time::deltaTime();
        // Swings between 0.96 and 1.04, about once a second; the height stays 1.
        const float s = 1.0f + 0.04f * Mathf::Sin(pulse_ * 6.0f);
        ring->transform().SetLocalScale(Vec3(s, 1.0f, s));
    }
}
