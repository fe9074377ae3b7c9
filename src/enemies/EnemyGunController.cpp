#include "enemies/EnemyGunController.h"

#include <algorithm>
#include <cmath>

#include "enemies/BulletEnemy.h"
#include "enemies/EnemyShoot.h"
#include "platform/Time.h"

void EnemyGunController::Awake() {
    currentBulletTemplate = bulletTemplate;
    currentShootRate = shootRate;
    // A full count: the first shot leaves as soon as shooting is switched on.
    currentShootCountUp = shootRate;
    // Bullets made up front, so no volley makes any.
    const int made = std::max(pooledAmount, BulletsInFlightAtMost());
    bulletPool.reserve(static_cast<size_t>(made));
    for (int i = 0; i < made; ++i)
        if (BulletEnemy* b = AddBullet()) b->gameObject().SetActive(false);
}

int EnemyGunController::BulletsInFlightAtMost() const {
    const float flight = std::max(bulletTravelDuration, bulletTravelDurationAutoShoot);
    const float gap = std::min(shootRate, EnemyShoot::kFirstShotDelay);
    if (!(flight > 0.0f) || !(gap > 0.0f)) return 1;
    // One more for a flight that ends in the frame after the next shot leaves.
    return static_cast<int>(std::ceil(flight / gap)) + 1;
}

void EnemyGunController::OnDisable() {
    // A target seen in an earlier life is not this life's; the radar tells it again.
    RemoveTarget();
}

GameObject* EnemyGunController::LiveTarget() const {
    GameObject* t = target.Get();
    return t && t->activeInHierarchy() ? t : nullptr;
}

void EnemyGunController::Update() {
    currentShootCountUp += Time::deltaTime();
    if (!activateShooting) return;
    if (currentShootCountUp >= currentShootRate) {
        currentShootCountUp = 0.0f;
        Shoot();
    }
    if (autoTargetPlayer)
        if (GameObject* t = LiveTarget()) transform().LookAt(t->transform().position());
}

BulletEnemy* EnemyGunController::TakePooledBullet() {
    for (const Handle<BulletEnemy>& h : bulletPool)
        if (BulletEnemy* b = h.Get(); b && !b->gameObject().activeSelf() && !b->IsDestroyPending()) return b;
    return AddBullet();
}

BulletEnemy* EnemyGunController::AddBullet() {
    GameObject* made = currentBulletTemplate.valid() ? Instantiate(currentBulletTemplate) : nullptr;
    BulletEnemy* b = made ? made->GetComponent<BulletEnemy>() : nullptr;
    if (!b) {
        if (made) Destroy(made);
        return nullptr;
    }
    bulletPool.emplace_back(b);
    return b;
}

void EnemyGunController::Shoot() {
    BulletEnemy* b = TakePooledBullet();
    if (!b) return;
    const Vec3 from = transform().position();
    b->transform().SetPosition(from);
    b->gameObject().SetActive(true);
    b->StopFlight();
    b->SetDamageAmount(bulletDamage);

    GameObject* t = LiveTarget();
    if (!t) {
        // Straight down the screen, along the tween facility's default curve (out-quad).
        b->transform().SetEulerAngles(Vec3(0, 180, 0));
        b->FlyBy(Vec3(0, 0, bulletTravelDistance), bulletTravelDuration, Ease::OutQuad);
        return;
    }
    // At the target; one standing on the gun gives no direction, and the bullet then
    // waits out its flight where it is.
    Vec3 d = t->transform().position() - from;
    const float len = glm::length(d);
    d = len > 1e-5f ? d / len : Vec3(0);
    if (len > 1e-5f) b->transform().SetRotation(LookRotation(d));
    b->FlyBy(d * kAimedShotLength, bulletTravelDurationAutoShoot, Ease::Linear);
}
