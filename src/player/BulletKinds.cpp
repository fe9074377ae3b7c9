/*
 * Implements how each bullet kind flies and what it does on a hit. Setting the damage is also the
 * firing signal for several kinds: it starts the bomb's jump and the homing rocket's path, so the
 * bullet must already be in place. Rockets and missiles do not vanish at once on a hit; they hide
 * their parts and deactivate through a delayed call, which the next shot cancels. Delayed
 * callbacks hold handles rather than raw pointers, since the object may be gone by then.
 */
#include "player/BulletKinds.h"

#include <cmath>

#include "core/CONSTANTS.h"
#include "core/GameManager.h"
#include "platform/Math.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tweens.h"

namespace {

// This and the helpers below do nothing on an empty handle, so templates may leave parts unset and
// late callbacks need no check of their own.
void Deactivate(const Handle<GameObject>& h) {
    if (GameObject* g = h.Get()) g->SetActive(false);
}

void SetActiveIf(const Handle<GameObject>& h, bool on) {
    if (GameObject* g = h.Get()) g->SetActive(on);
}

void SetColliderIf(const Handle<Collider>& h, bool on) {
    if (Collider* c = h.Get()) c->SetEnabled(on);
}

// A bullet's trail is one system: started and stopped alone (no search of its children,
// which would cost an allocation a shot).
void PlayIf(const Handle<ParticleSystem>& h) {
    if (ParticleSystem* p = h.Get()) p->Play(false);
}

void StopIf(const Handle<ParticleSystem>& h) {
    if (ParticleSystem* p = h.Get()) p->Stop(false);
}

}  // namespace

// ---------------------------------------------------------------- bomb

void BulletBomb::SetDamageAmount(int amount) {
    StoreDamage(amount);
    const Vec3 p = transform().position();
    Handle<GameObject> self(&gameObject());
    // The target is computed from the position at this moment: fired from (1, 3, 2), the bomb
    // lands at (1, 0, 17) after 0.85 s.
    Tweens::Jump(transform(), Vec3(p.x, 0.0f, p.z + 15.0f), 5.0f, 1, 0.85f).OnComplete([self] {
        Deactivate(self);
    });
}

// ---------------------------------------------------------------- parent and children

void BulletParent::SetDamageAmount(int amount) {
    StoreDamage(amount);
    for (const auto& h : bulletChildren)
        if (Bullet* child = h.Get()) child->SetDamageAmount(amount);
}

void BulletParent::OnEnable() {
    // A child that hit something deactivated only itself, so each one has to be woken here along
    // with its collider.
    for (const auto& h : bulletChildren) {
        Bullet* child = h.Get();
        if (!child) continue;
        if (Collider* c = child->GetComponent<Collider>()) c->SetEnabled(true);
        child->gameObject().SetActive(true);
    }
}

// ---------------------------------------------------------------- homing rocket

void BulletHoming::OnEnable() {
    // The radar stays shut until the path reaches its second waypoint; WaypointChange opens it.
    SetRadar(false);
    myCollider = GetComponent<Collider>();
    SetColliderIf(myCollider, true);
}

void BulletHoming::OnDisable() {
    // Without this a pooled rocket would start its next flight with the old target still locked.
    enemyTarget.Reset();
    targetSet_ = false;
}

void BulletHoming::SetRadar(bool on) {
    SetColliderIf(homingRadarCollider, on);
}

void BulletHoming::SetDamageAmount(int amount) {
    // A hit may have left a 2 s shutdown pending; if the rocket is fired again before it runs out,
    // that call would switch it off in mid-flight.
    CancelInvoke("DisableAll");
    StoreDamage(amount);
    SetActiveIf(rocket, true);
    PlayIf(rocketParticleFX);
    SetColliderIf(myCollider, true);
    StartPath();
}

void BulletHoming::StartPath() {
    const Vec3 p = transform().position();
    okToTargetEnemy = false;
    // From (0, 1, 0) the path rises to (x, 6, 3) with x random between -2 and 2, drops to (0, 1,
    // 12) and runs on to (0, 1, 40).
    const Vec3 w1(Random::Range(p.x - 2.0f, p.x + 2.0f), p.y + 5.0f, p.z + 3.0f);
    const Vec3 w2(p.x, p.y, p.z + 12.0f);
    const Vec3 w3(p.x, p.y, p.z + 40.0f);
    // Two live paths would both move the same transform.
    path_.Kill();
    Handle<GameObject> self(&gameObject());
    path_ = Tweens::Path(transform(), {w1, w2, w3}, 0.75f, PathType::CatmullRom, 10)
                .SetEase(Ease::InQuad)
                .SetLookAhead(0.1f)
                .OnWaypointChange([this, self](int index) {
                    // The handle is tested before the member call, so the rocket is not touched
                    // once its object is gone.
                    if (self) WaypointChange(index);
                })
                .OnComplete([self] { Deactivate(self); });
    if (GameObject* r = rocket.Get()) {
        spin_.Kill();
        // One turn per 0.25 s, four a second, repeating without end; hence the kill above before
        // each new spin.
        spin_ = Tweens::RotateBy(r->transform(), Vec3(0, 0, 360), 0.25f, Space::Self)
                    .SetEase(Ease::Linear)
                    .SetLoops(-1, LoopType::Restart);
    }
}

void BulletHoming::WaypointChange(int index) {
    if (index != 2) return;
    okToTargetEnemy = true;
    SetRadar(true);
    // With no target yet the path carries on to its last point, and its completion deactivates the
    // rocket.
    if (!targetSet_) return;
    if (GameObject* t = enemyTarget.Get()) {
        Vec3 d = t->transform().position() - transform().position();
        if (glm::length(d) > 1e-6f) d = glm::normalize(d);
        d.y = 0.0f;
        lastKnownDirection = d;
    }
    // From here Update does the moving. The path's end no longer retires the rocket, so a timer
    // limits this chase to 2 s.
    path_.Kill();
    Handle<GameObject> self(&gameObject());
    Invoke("DisableAll", 2.0f, [self] { Deactivate(self); });
}

void BulletHoming::LockEnemyTarget(GameObject* input) {
    // The first target wins; later ones are ignored until a hit or a disable clears the lock.
    if (targetSet_ || !input) return;
    enemyTarget = input;
    targetSet_ = true;
    // Locked too early, the target is only remembered and WaypointChange acts on it later.
    // Otherwise the path ends here and Update takes over.
    if (!okToTargetEnemy) return;
    const Vec3 d = input->transform().position() - transform().position();
    if (glm::length(d) > 1e-6f) lastKnownDirection = glm::normalize(d);
    path_.Kill();
}

void BulletHoming::Update() {
    if (!targetSet_ || !okToTargetEnemy) return;
    const float dt = Time::deltaTime();
    GameObject* t = enemyTarget.Get();
    if (t && t->activeInHierarchy()) {
        Vec3 aim = t->transform().position();
        // Keeps the aim at least 1 above the ground: a target at height 0.2 is aimed at as if it
        // were at 1.
        aim.y = std::max(aim.y, 1.0f);
        const Vec3 d = aim - transform().position();
        // Sitting on the target gives no direction to normalize, so the last one is kept.
        if (glm::length(d) > 1e-6f) {
            lastKnownDirection = glm::normalize(d);
            const Quat to = LookRotation(lastKnownDirection);
            // At 60 frames a second the factor is about 0.75, so three quarters of the remaining
            // turn is made each frame. The clamp stops overshoot on frames longer than 1/45 s.
            transform().SetRotation(Mathf::Slerp(transform().rotation(), to, Mathf::Clamp01(dt * 45.0f)));
        }
    }
    // Movement follows the direction itself, not the smoothed rotation, at 37.5 units a second:
    // 0.75 units in a 0.02 s frame.
    transform().SetPosition(transform().position() + lastKnownDirection * 37.5f * dt);
    // A rocket that lost its target after leaving its path flies on; it is taken back once
    // it has left the playfield.
    const Vec3 p = transform().position();
    if (std::fabs(p.x) > 60.0f || p.z > 90.0f || p.z < -40.0f) gameObject().SetActive(false);
}

void BulletHoming::AfterHitEnemy() {
    StopIf(rocketParticleFX);
    PlayImpactSound();
    SetColliderIf(myCollider, false);
    SetActiveIf(rocket, false);
    path_.Kill();
    Tweens::Kill(&gameObject());
    SetRadar(false);
    enemyTarget.Reset();
    // Clearing the lock also stops Update from moving the hidden rocket during the 2 s before it
    // is deactivated.
    targetSet_ = false;
    Handle<GameObject> self(&gameObject());
    Invoke("DisableAll", 2.0f, [self] { Deactivate(self); });
}

void HomingRadar::OnTriggerEnter(Collider& other) {
    const int layer = other.gameObject().layer();
    if (layer != CONSTANTS::LAYER_ENEMY && layer != CONSTANTS::LAYER_ENEMY_BOSS) return;
    Transform* parent = transform().parent();
    // The rocket is looked up on the direct parent, so the radar has to be its immediate child.
    if (!parent) return;
    if (auto* homing = parent->gameObject().GetComponent<BulletHoming>())
        homing->LockEnemyTarget(&other.gameObject());
}

// ---------------------------------------------------------------- wave

void BulletInvisibleWideThrower::ShootForward(float byZAmount, float duration) {
    Handle<GameObject> self(&gameObject());
    // The move is relative: from z 5 with an amount of 30 it ends at z 35.
    Tweens::Move(transform(), Vec3(0, 0, byZAmount), duration).SetRelative(true).OnComplete([self] {
        Deactivate(self);
    });
}

// ---------------------------------------------------------------- straight missile

void BulletMissileStraight::Awake() {
    Bullet::Awake();
    if (explodeRadarTemplate.valid()) InstantiateKeptAsleep(explodeRadarTemplate);
}

void BulletMissileStraight::OnEnable() {
    myCollider = GetComponent<Collider>();
    SetColliderIf(myCollider, true);
}

void BulletMissileStraight::SetDamageAmount(int amount) {
    // Cancels the shutdown left by an earlier hit, as for the homing rocket.
    CancelInvoke("DisableAll");
    StoreDamage(amount);
    SetActiveIf(rocket, true);
    PlayIf(rocketParticleFX);
    SetColliderIf(myCollider, true);
}

void BulletMissileStraight::AfterHitEnemy() {
    GameManager::ExtraCharge(chargeValue);
    StopIf(rocketParticleFX);
    BulletMissileExplode::Spawn(explodeRadarTemplate, transform().position(), damage);
    SetColliderIf(myCollider, false);
    SetActiveIf(rocket, false);
    Handle<GameObject> self(&gameObject());
    Invoke("DisableAll", 2.0f, [self] { Deactivate(self); });
}

// ---------------------------------------------------------------- explosion

BulletMissileExplode* BulletMissileExplode::Spawn(const Prefab& blastTemplate, const Vec3& position, int amount) {
    BulletMissileExplode* e = SpawnKept<BulletMissileExplode>(blastTemplate, position);
    // Both fields are written directly because SetDamageAmount does nothing on this kind.
    if (e) e->explosionDamage = e->damage = amount;
    return e;
}

void BulletMissileExplode::Awake() {
    Bullet::Awake();
    // An explosion not made through Spawn deals the amount set in explosionDamage.
    damage = explosionDamage;
}

// ---------------------------------------------------------------- flame

void BulletThrower::AfterHitEnemy() {
    GameManager::ExtraCharge(chargeValue);
}

void BulletThrower::StartThrowing() {
    PlayIf(throwerParticle);
    if (Collider* c = GetComponent<Collider>()) c->SetEnabled(true);
}

bool BulletThrower::IsThrowing() const {
    const Collider* c = gameObject().GetComponent<Collider>();
    // The collider's enabled flag is the only record of throwing, so a thrower without a collider
    // never reports it.
    return gameObject().activeInHierarchy() && c && c->enabled();
}

void BulletThrower::StopThrowing() {
    StopIf(throwerParticle);
    if (Collider* c = GetComponent<Collider>()) c->SetEnabled(false);
}
