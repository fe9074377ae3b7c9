#pragma once
// A coin-like pickup in the field (coin, big coin; bolts derive from it). When dropped it
// pops out, spins and slides down the screen past the player; the player collects it by
// driving into it, or the magnet radar pulls it in. Collection pays `value` once per life
// and returns it to its pool by deactivating; a pickup nobody touches is missed at the end
// of its slide. Contacts count only while the game is in play.
#include <vector>

#include "platform/GameObject.h"
#include "platform/audio/AudioClip.h"

class CoinController : public Component {
public:
    int value = 1;
    Handle<GameObject> magnetInstance;
    bool isTaken = false;
    std::vector<AudioClipPtr> randomCollectSFX;

    // Pays the value: coins with their popup.
    virtual void DeliverValueToGM();
    // The drop animation; called by the drop right after the pickup is placed and activated.
    virtual void Spawned();
    // Grows to full size over 0.3 s after `delay` (pickups revealed by a power-up).
    void ShowUpWithDelay(float delay);
    // Collection; a second one in the same life pays nothing.
    void Taken();

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    int spawnedCount = 0;  // drops this object has made (diagnostics)
    static constexpr float kMagnetSpeed = 45.0f;
};
