#include "enemies/Enemy.h"

#include "core/GameManager.h"

void Enemy::ApplyDamage(int bulletDamage, const std::string& damageValue) {
    currentHealth -= bulletDamage;
    GameManager::ShowValue(damageValue, transform().position(), ScoreType::Damage);
    if (currentHealth <= 0) DestroyEnemy();
}

void Enemy::DestroyEnemy() {
    OnEnemyDestroyed();
    gameObject().SetActive(false);
}
