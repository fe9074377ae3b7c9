/*
 * Moves a bullet along an eased or a ballistic flight, both timed by elapsed_, and frees it by
 * deactivating its object. Starting a flight replaces the current one, and Update advances it
 * until its duration has passed.
 */
#include "enemies/BulletEnemy.h"

#include <cmath>

#include "core/CONSTANTS.h"
#include "core/GameManager.h"
#include "enemies/Enemy.h"
#include "platform/Time.h"
#include "platform/physics/Collider.h"

// Call this after activating the bullet, since OnEnable overwrites damage with the scaled template
// value.
void BulletEnemy::SetDamageAmount(int amount) {
    damage = Enemy::ScaleByLevel(amount, GameManager::CurrentLevel());
}

void BulletEnemy::AfterHitPlayer() {
    ReturnToPool();
}

void BulletEnemy::ReturnToPool() {
    gameObject().SetActive(false);
}

void BulletEnemy::OnEnable() {
    // Bullets that nobody gives a damage (pattern bullets) keep their template's, scaled.
    // Set here directly: a kind's SetDamageAmount may hand the damage on instead (the grid).
    damage = Enemy::ScaleByLevel(baseDamage, GameManager::CurrentLevel());
}

void BulletEnemy::OnDisable() {
    // Otherwise a bullet disabled in mid-flight would resume its old flight when reused.
    flight_ = Flight::None;
}

void BulletEnemy::FlyBy(const Vec3& offset, float duration, Ease ease) {
    ++bulletsFired;
    flight_ = Flight::Eased;
    ease_ = ease;
    // The offset counts from here, so the bullet must be placed before the call.
    start_ = transform().position();
    offset_ = offset;
    duration_ = duration;
    elapsed_ = 0.0f;
    // A flight of no length ends at once, at its end point.
    if (duration <= 0.0f) {
        transform().SetPosition(start_ + offset_);
        ReturnToPool();
    }
}

void BulletEnemy::Launch(const Vec3& velocity, float lifetime, float acceleration) {
    ++bulletsFired;
    flight_ = Flight::Ballistic;
    velocity_ = velocity;
    acceleration_ = acceleration;
    duration_ = lifetime;
    elapsed_ = 0.0f;
    if (lifetime <= 0.0f) ReturnToPool();
}

void BulletEnemy::Update() {
    if (flight_ == Flight::None) return;
    const float dt = Time::deltaTime();
    if (dt <= 0.0f) return;
    elapsed_ += dt;
    if (flight_ == Flight::Eased) {
        // Capped at 1 so a late frame does not overshoot: 0.52 s into a 0.5 s flight gives 1, not
        // 1.04.
        const float t = elapsed_ >= duration_ ? 1.0f : elapsed_ / duration_;
        transform().SetPosition(start_ + offset_ * EaseValue(ease_, t));
    } else {
        if (acceleration_ != 0.0f) {
            const float speed = glm::length(velocity_);
            if (speed > 0.0f) {
                // Speed 4 with acceleration -10 and dt 0.5 gives max(0, -1) = 0. The direction is
                // then lost, so the bullet stays still until its lifetime ends.
                const float next = std::max(0.0f, speed + acceleration_ * dt);
                velocity_ *= next / speed;
            }
        }
        transform().SetPosition(transform().position() + velocity_ * dt);
    }
    // Checked after the move, so an eased flight reaches its last position before the bullet is
    // freed.
    if (elapsed_ >= duration_) ReturnToPool();
}

void BulletEnemy::OnTriggerEnter(Collider& other) {
    if (other.gameObject().layer() == CONSTANTS::LAYER_ENEMY_BULLET_DISABLER) ReturnToPool();
}
