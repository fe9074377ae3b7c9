#pragma once
// The sidekick capsule: a clear shell holding one sidekick pickup per vehicle (children, in
// ID order), of which one shows at a time. The player's own vehicle is never offered, and
// each drop of the same capsule offers the next vehicle of its list. For 1.75 s after the
// drop the shell is what the player collects (it gives the vehicle showing); then the shell
// shrinks away and the sidekick pickup inside is collected on its own. The capsule ignores
// the magnet.
#include <vector>

#include "platform/GameObject.h"
#include "player/PowerUp.h"

class Collider;

class PowerUpTwinBee : public PowerUp {
public:
    std::vector<Handle<GameObject>> powerUpList;  // PowerUpSidekick pickups, in ID order
    Handle<GameObject> transparentCube;           // the shell
    int index = 0;
    int shotCountBeforeChange = 1;
    int currentShotCount = 0;
    Handle<Collider> myCollider;
    bool shootable = false;

    static constexpr float kOpenAfter = 1.75f;  // seconds from the drop until the shell opens

    void Awake() override;
    void OnEnable() override;
    void OnTriggerEnter(Collider&) override {}  // no magnet pull
    void Spawned() override;
    std::string GetPowerUpInfoForLevel(int) override { return {}; }
    void ActivatePowerUp() override;

    void UpdateSidekickPowerUp();
    void MakeItPermanent();
    // The entry showing now, or null.
    GameObject* CurrentEntry() const;

private:
    void SetEntryColliders(bool on);
};
