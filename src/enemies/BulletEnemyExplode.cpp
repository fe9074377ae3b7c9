#include "enemies/BulletEnemyExplode.h"

#include "core/CONSTANTS.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "enemies/Enemy.h"

BulletEnemyExplode* BulletEnemyExplode::Spawn(const Prefab& explosionTemplate, Vec3 position, int damageBase) {
    if (!explosionTemplate.valid()) return nullptr;
    GameObject* made = Instantiate(explosionTemplate, position, Quat(1, 0, 0, 0));
    BulletEnemyExplode* e = made ? made->GetComponent<BulletEnemyExplode>() : nullptr;
    if (!e) {
        if (made) Destroy(made);
        return nullptr;
    }
    if (damageBase >= 0) {
        e->explosionDamage = damageBase;
        e->SetDamageFromExplosion();
    }
    return e;
}

void BulletEnemyExplode::SetDamageFromExplosion() {
    damage = Enemy::ScaleByLevel(explosionDamage, GameManager::CurrentLevel());
    damageValueStringUpdated = false;
    UpdateDamageValue();
}

void BulletEnemyExplode::Awake() {
    Bullet::Awake();
    SetDamageFromExplosion();
    if (explosionEffect.valid()) Instantiate(explosionEffect, transform().position(), Quat(1, 0, 0, 0));
}

void BulletEnemyExplode::Start() {
    if (lifetime > 0.0f) Invoke("Expire", lifetime, [this] { Destroy(&gameObject()); });
}

void BulletEnemyExplode::AfterHitEnemy() {
    EventManager::TriggerEvent(CONSTANTS::M_SHOOT_ENEMY_BOMB_TOTAL);
    // Gone at the end of the frame: every enemy it touches in this step is still hit once.
    Destroy(&gameObject());
}
