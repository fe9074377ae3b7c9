/*
 * Runs the capsule from drop to opening. Awake trims the list and draws a starting entry, OnEnable
 * closes the shell again, and Spawned steps to the next entry, starts the drift and schedules the
 * opening. Either the shell's collider or those of the entries are on, and MakeItPermanent swaps
 * them. ActivatePowerUp applies whichever entry is active, so it relies on UpdateSidekickPowerUp
 * leaving just the current one on.
 */
#include "player/PowerUpTwinBee.h"

#include <algorithm>

#include "platform/Random.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tweens.h"
#include "player/PowerUpKinds.h"
#include "player/VehicleManager.h"

namespace {
constexpr const char* kMakeItPermanent = "MakeItPermanent";
}

void PowerUpTwinBee::Awake() {
    myCollider = GetComponent<Collider>();
    // The capsule never offers the vehicle the player drives.
    const int own = VehicleManager::GetPreferredVehicleIndex();
    // The vehicle index is used as a list position, so this has to run while the list is still in
    // full ID order, before dead handles are removed below.
    if (own >= 0 && own < static_cast<int>(powerUpList.size())) {
        if (GameObject* g = powerUpList[static_cast<size_t>(own)].Get()) Destroy(g);
        powerUpList.erase(powerUpList.begin() + own);
    }
    std::erase_if(powerUpList, [](const Handle<GameObject>& h) { return !h.Get(); });
    // Drawn after the trimming so that the range counts only pickups that can be offered.
    if (!powerUpList.empty()) index = Random::Range(0, static_cast<int>(powerUpList.size()));
    UpdateSidekickPowerUp();
}

void PowerUpTwinBee::OnEnable() {
    PowerUp::OnEnable();
    // Drops an opening still pending from an earlier drop, which would otherwise shrink the shell
    // too soon.
    CancelInvoke();
    if (GameObject* shell = transparentCube.Get()) shell->transform().SetLocalScale(Vec3(1.0f));
    if (Collider* c = myCollider.Get()) c->SetEnabled(true);
    // The vehicle is drawn once, when the capsule is made: drawing again here would undo
    // the step to the next vehicle that every drop makes.
    UpdateSidekickPowerUp();
    SetEntryColliders(false);
}

void PowerUpTwinBee::Spawned() {
    ++spawnedCount;
    // A change is due on every drop (the shot count stays 0, a multiple of any count).
    if (shotCountBeforeChange <= 0 || currentShotCount % shotCountBeforeChange == 0) ++index;
    // index only grows here and is never wrapped; CurrentEntry brings it into range.
    UpdateSidekickPowerUp();
    Transform& t = transform();
    // A drift left from the last drop would pull against the new one, so it goes before any new
    // tween starts on this transform.
    Tweens::Kill(&t);
    CancelInvoke();
    if (GameObject* shell = transparentCube.Get()) {
        Tweens::Kill(&shell->transform());
        shell->transform().SetLocalScale(Vec3(1.0f));
    }
    if (Collider* c = myCollider.Get()) c->SetEnabled(true);
    SetEntryColliders(false);
    const Vec3 p = t.position();
    const Vec3 end(Random::Range(-5.0f, 5.0f), 0.0f, -10.0f);
    Sequence drift = Tweens::NewSequence();
    // The first leg covers half the sideways distance in 1 s with z capped at 12. From x 2, z 8
    // with an end x of -4 it reaches x -1, z 8.1, and the second leg then takes 2 s to reach z
    // -10.
    drift.Append(Tweens::Move(t, Vec3(p.x + (end.x - p.x) * 0.5f, 0.0f, std::min(p.z + 0.1f, 12.0f)), 1.0f));
    drift.Append(Tweens::Move(t, end, 2.0f).SetEase(Ease::InQuad));
    drift.SetTarget(&t);
    // The callback holds a handle and not a raw pointer, so it can tell whether the capsule still
    // exists when the drift ends.
    Handle<GameObject> self(&gameObject());
    drift.OnComplete([self] {
        if (GameObject* g = self.Get()) g->SetActive(false);  // missed
    });
    // The drift lasts 3 s in all, so opening at 1.75 s leaves 1.25 s to collect the bare pickup.
    Invoke(kMakeItPermanent, kOpenAfter, [this] { MakeItPermanent(); });
    // 1440 degrees is four whole turns, so the spin ends at the heading it began with.
    Tweens::RotateBy(t, Vec3(0.0f, 1440.0f, 0.0f), 0.3f).SetEase(Ease::OutQuart);
}

GameObject* PowerUpTwinBee::CurrentEntry() const {
    if (powerUpList.empty()) return nullptr;
    const int n = static_cast<int>(powerUpList.size());
    // Adding n before the second modulo keeps a negative index in range: with three entries, -1
    // gives 2 and 7 gives 1.
    return powerUpList[static_cast<size_t>(((index % n) + n) % n)].Get();
}

void PowerUpTwinBee::UpdateSidekickPowerUp() {
    GameObject* current = CurrentEntry();
    for (const auto& h : powerUpList) {
        GameObject* g = h.Get();
        if (!g) continue;
        g->SetActive(g == current);
        // A pickup pulled away by the magnet in an earlier drop sits back in the shell.
        if (g == current) g->transform().SetLocalPosition(Vec3(0.0f));
    }
}

void PowerUpTwinBee::MakeItPermanent() {
    if (GameObject* shell = transparentCube.Get()) Tweens::Scale(shell->transform(), 0.0f, 0.5f);
    // Both switches happen in one call, so collection passes straight from the shell to the pickup
    // inside.
    if (Collider* c = myCollider.Get()) c->SetEnabled(false);
    SetEntryColliders(true);
}

void PowerUpTwinBee::SetEntryColliders(bool on) {
    for (const auto& h : powerUpList) {
        GameObject* g = h.Get();
        PowerUpSidekick* s = g ? g->GetComponent<PowerUpSidekick>() : nullptr;
        if (!s) continue;
        if (on)
            s->EnableCollider();
        else
            s->DisableCollider();
    }
}

void PowerUpTwinBee::ActivatePowerUp() {
    for (const auto& h : powerUpList) {
        GameObject* g = h.Get();
        if (!g || !g->activeSelf()) continue;
        if (PowerUp* p = g->GetComponent<PowerUp>()) p->ActivatePowerUp();
    }
}
