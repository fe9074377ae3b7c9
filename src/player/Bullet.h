#pragma once
// A player bullet: the component on every bullet template. Guns make copies, pool them,
// place them and give them their damage; the bullet decides what a hit on an enemy does to
// itself (charge, impact, vanish, explode or pass through). The enemy side reads `damage`,
// `damageValue` and `shootRate` and calls AfterHitEnemy on contact.
//
// Pooled bullets return to their gun's pool by deactivating themselves.
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Prefab.h"
#include "platform/audio/AudioClip.h"

class ParticleSystem;

class Bullet : public Component {
public:
    int damage = 0;
    std::string damageValue;
    float shootRate = 0.0f;
    int chargeValue = 1;
    std::vector<AudioClipPtr> impactArraySFX;
    int impactSFXLength = 0;
    Prefab bulletImpactParticleFX;
    Handle<GameObject> bulletImpactSlot;
    Handle<ParticleSystem> bulletImpactFX;
    bool damageValueStringUpdated = false;

    void Awake() override;

    virtual void SetDamageAmount(int amount) = 0;
    virtual void AfterHitEnemy();
    // Makes the damage text its first SetDamageAmount(amount) would make, ahead of play, so
    // a bullet's first shot formats nothing (its gun knows that first damage). Kinds that
    // carry no text leave it empty.
    virtual void PrepareDamageText(int amount);

protected:
    // The damage text, made the first time only: a pooled bullet keeps its first text.
    void UpdateDamageValue();
    // damage := amount and the text: what most kinds do on SetDamageAmount.
    void StoreDamage(int amount);
    // A random impact clip at the bullet's position, volume 0.5, if there is any.
    void PlayImpactSound();
    void ShowImpactEffect();
};
