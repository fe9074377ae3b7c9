#include "enemies/BulletEnemyExplode.h"

#include "core/CONSTANTS.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "enemies/EffectAutoDestroy.h"
#include "enemies/Enemy.h"

BulletEnemyExplode* BulletEnemyExplode::Spawn(const Prefab& explosionTemplate, Vec3 position, int damageBase) {
    BulletEnemyExplode* e = SpawnKept<BulletEnemyExplode>(explosionTemplate, position);
    if (e && damageBase >= 0) {
        e->explosionDamage = damageBase;
        e->SetDamageFromExplosion();
    }
    return e;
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
    templateDamage_ = explosionDamage;
}

void BulletEnemyExplode::OnEnable() {
    BulletBlast::OnEnable();
    // Each use starts from the template's damage at the level of the moment.
    explosionDamage = templateDamage_;
    SetDamageFromExplosion();
    EffectAutoDestroy::Show(explosionEffect, transform().position());
}

void BulletEnemyExplode::AfterHitEnemy() {
    EventManager::TriggerEvent(CONSTANTS::M_SHOOT_ENEMY_BOMB_TOTAL);
    EndAfterThisStep();
}
