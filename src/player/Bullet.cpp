/*
 * Holds the shared part of a bullet: kinds store their damage through StoreDamage, and the default
 * hit plays a sound, adds charge, shows the impact and deactivates the bullet.
 */
#include "player/Bullet.h"

#include "core/GameManager.h"
#include "platform/render/ParticleSystem.h"
#include "player/PlayerSound.h"

void Bullet::Awake() {
    // PlayImpactSound tests this count, so clips added to an empty list later stay silent unless
    // it is updated too.
    impactSFXLength = static_cast<int>(impactArraySFX.size());
}

void Bullet::UpdateDamageValue() {
    Bullet::PrepareDamageText(damage);
}

void Bullet::PrepareDamageText(int amount) {
    if (damageValueStringUpdated) return;
    // An amount of 150 reaches the formatter as 1.5.
    damageValue = GameManager::CurrencyToString(static_cast<float>(amount) / 100.0f);
    damageValueStringUpdated = true;
}

void Bullet::StoreDamage(int amount) {
    damage = amount;
    UpdateDamageValue();
}

void Bullet::PlayImpactSound() {
    if (impactSFXLength > 0) PlayerSound::PlayRandomAt(impactArraySFX, transform().position(), 0.5f);
}

void Bullet::ShowImpactEffect() {
    GameObject* slot = bulletImpactSlot.Get();
    if (!bulletImpactParticleFX.valid() || !slot) return;
    const Vec3 at = slot->transform().position();
    // The first hit builds the effect; later hits move and replay it.
    if (ParticleSystem* fx = bulletImpactFX.Get()) {
        fx->transform().SetPosition(at);
        fx->Play();
        return;
    }
    GameObject* made = Instantiate(bulletImpactParticleFX);
    if (!made) return;
    // The copy keeps the template's rotation; only its place changes.
    made->transform().SetPosition(at);
    bulletImpactFX = made->GetComponentInChildren<ParticleSystem>(true);
}

void Bullet::AfterHitEnemy() {
    PlayImpactSound();
    GameManager::ExtraCharge(chargeValue);
    ShowImpactEffect();
    gameObject().SetActive(false);
}
