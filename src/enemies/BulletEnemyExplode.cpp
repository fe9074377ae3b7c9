/*
 * Turns a kept bullet object into a damaging explosion and works out its damage for the current
 * level. Awake remembers the template's damage, OnEnable goes back to it on each use, and Spawn
 * may then put a caller's damage over it. Both routes end in SetDamageFromExplosion, which scales
 * the value and refreshes the text.
 */
#include "enemies/BulletEnemyExplode.h"

#include "core/CONSTANTS.h"
#include "core/EventManager.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "enemies/EffectAutoDestroy.h"
#include "enemies/Enemy.h"

BulletEnemyExplode* BulletEnemyExplode::Spawn(const Prefab& explosionTemplate, Vec3 position, int damageBase) {
    BulletEnemyExplode* e = SpawnKept<BulletEnemyExplode>(explosionTemplate, position);
    if (!e) return nullptr;
    // Zero counts as a given damage; only a negative value leaves what OnEnable set from the
    // template.
    if (damageBase >= 0) {
        e->explosionDamage = damageBase;
        e->SetDamageFromExplosion();
    }
    EffectAutoDestroy::Show(e->explosionEffect, position);
    return e;
}

void BulletEnemyExplode::Prepare(const Prefab& explosionTemplate) {
    GameObject* g = explosionTemplate.valid() ? InstantiateKept(explosionTemplate) : nullptr;
    if (!g) return;
    if (auto* e = g->GetComponent<BulletEnemyExplode>()) EffectAutoDestroy::Prepare(e->explosionEffect, 2);
    g->SetActive(false);
}

void BulletEnemyExplode::SetDamageFromExplosion() {
    damage = Enemy::ScaleByLevel(explosionDamage, GameManager::CurrentLevel());
    // The text is written again only when the damage changed (a level later).
    if (damage == textDamage_) return;
    textDamage_ = damage;
    damageValueStringUpdated = false;
    UpdateDamageValue();
}

void BulletEnemyExplode::Awake() {
    Bullet::Awake();
    // Taken before Spawn can overwrite explosionDamage, so a reused explosion does not inherit an
    // earlier caller's value.
    templateDamage_ = explosionDamage;
}

void BulletEnemyExplode::OnEnable() {
    BulletBlast::OnEnable();
    // Each use starts from the template's damage at the level of the moment.
    explosionDamage = templateDamage_;
    SetDamageFromExplosion();
}

void BulletEnemyExplode::AfterHitEnemy() {
    EventManager::TriggerEvent(GameEvents::ShootUsingEnemyBomb);
    EndAfterThisStep();
}
