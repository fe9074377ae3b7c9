#pragma once
// A power-up pickup in the field (Component; the kinds in PowerUpKinds.h and PowerUpTwinBee.h
// say what it does). Dropped by a destroyed enemy, it hops forward and then slides down the
// screen past the player's row; missed, it goes back to its pool at the end of the slide.
// The magnet radar pulls it in. The player calls ActivatePowerUp, then PowerUpCollected,
// when it touches the pickup; the collection raises "CollectPowerUp" with the kind (the
// capsule raises none) and returns the pickup to its pool.
//
// A kind's strength depends on the level bought between runs (PowerUpManager); its page
// text for a level comes from GetPowerUpInfoForLevel.
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/audio/AudioClip.h"
#include "player/PowerUpType.h"

class PowerUp : public Component {
public:
    PowerUpType powerUpType = PowerUpType::RapidFire;
    std::vector<AudioClipPtr> powerUpCollectSFX;  // one is picked at random
    Handle<GameObject> magnetInstance;            // the radar pulling it, or none

    // The short effect text of the power-up page for a level (0..9).
    virtual std::string GetPowerUpInfoForLevel(int level) = 0;
    virtual void ActivatePowerUp() = 0;
    virtual void PowerUpCollected();
    // Called by the drop right after the pickup is activated and placed.
    virtual void Spawned();

    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    // The level bought for this kind (0 without a power-up manager).
    int CurrentLevel() const;

    int spawnedCount = 0;                         // drops this object has made (diagnostics)
    static constexpr float kMagnetSpeed = 30.0f;  // world units per second toward the radar
};

// Formats a per-level figure the way the page shows it: no trailing zeros ("8", "7.5").
std::string PowerUpNumber(float value);
