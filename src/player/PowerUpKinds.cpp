/*
 * Turns a power-up's level into a strength and hands it to the game controller. The levelled kinds
 * read one per-level array twice, for the page text at the level the caller passes and for the
 * effect at CurrentLevel(), and both reads go through PerLevel, so they clamp alike. The score
 * bonus draws its amount instead, and the sidekick passes on its own vehicle and duration.
 */
#include "player/PowerUpKinds.h"

#include <algorithm>
#include <limits>

#include "core/GameManager.h"
#include "platform/Random.h"
#include "platform/physics/Collider.h"
#include "player/PlayerController.h"

float PerLevel(const std::vector<float>& values, int level) {
    // An empty array must leave here, because last would be -1 and std::clamp needs its low bound
    // no higher than its high one. With entries {5, 6, 8}, level 7 clamps to index 2 and gives 8,
    // and level -1 gives 5.
    if (values.empty()) return 0.0f;
    const int last = static_cast<int>(values.size()) - 1;
    return values[static_cast<size_t>(std::clamp(level, 0, last))];
}

namespace {
std::string Seconds(const std::vector<float>& values, int level) {
    return PowerUpNumber(PerLevel(values, level)) + "s";
}
}  // namespace

std::string PowerUpRapidFire::GetPowerUpInfoForLevel(int level) {
    return Seconds(durationAmount, level);
}
void PowerUpRapidFire::ActivatePowerUp() {
    GameManager::ActivateRapidFire(PerLevel(durationAmount, CurrentLevel()));
}

std::string PowerUpMagnet::GetPowerUpInfoForLevel(int level) {
    return Seconds(durationAmount, level);
}
void PowerUpMagnet::ActivatePowerUp() {
    GameManager::ActivateMagnetMode(PerLevel(durationAmount, CurrentLevel()));
}

std::string PowerUpHPHeal::GetPowerUpInfoForLevel(int level) {
    // The text scales the fraction to a percentage, 0.25 becoming 25, while ActivatePowerUp passes
    // the fraction unscaled.
    return PowerUpNumber(PerLevel(healAmount, level) * 100.0f) + "%";
}
void PowerUpHPHeal::ActivatePowerUp() {
    GameManager::HealHP(PerLevel(healAmount, CurrentLevel()));
}

std::string PowerUpShield::GetPowerUpInfoForLevel(int level) {
    return Seconds(durationAmount, level);
}
void PowerUpShield::ActivatePowerUp() {
    GameManager::ActivateShieldMode(PerLevel(durationAmount, CurrentLevel()));
}

void PowerUpXPIncrease::ActivatePowerUp() {
    // Sorting the ends lets swapped settings work: 100 and 50 still draw from 50 to 100.
    const int lo = std::min(minXPAmount, maxXPAmount), hi = std::max(minXPAmount, maxXPAmount);
    // Both ends included: the draw's upper bound is exclusive.
    const int n = hi < std::numeric_limits<int>::max() ? Random::Range(lo, hi + 1) : Random::Range(lo, hi);
    GameManager::ExtraScore(n, transform().position(), "Extra XP");
    if (PlayerController* p = GameManager::Player()) p->PlayXPPickUp();
}

void PowerUpSidekick::ActivatePowerUp() {
    GameManager::ActivateSidekick(vehicleID, durationAmount);
}
void PowerUpSidekick::EnableCollider() {
    if (Collider* c = GetComponent<Collider>()) c->SetEnabled(true);
}
void PowerUpSidekick::DisableCollider() {
    if (Collider* c = GetComponent<Collider>()) c->SetEnabled(false);
}
