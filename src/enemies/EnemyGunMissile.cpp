#include "enemies/EnemyGunMissile.h"

#include "audio/SoundManager.h"
#include "core/GameManager.h"
#include "enemies/BulletEnemy.h"
#include "enemies/EnemyMissileTargetController.h"
#include "platform/Random.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerController.h"

Vec3 EnemyGunMissile::AimPoint(float delay) {
    if (delay == 0.0f)
        if (PlayerController* p = GameManager::Player()) return p->transform().position();
    const int x = Random::Range(-5, 5);
    const int z = Random::Range(1, 15);
    return Vec3(static_cast<float>(x), 0.0f, static_cast<float>(z));
}

void EnemyGunMissile::StartShootWithDelay(float delay) {
    // The marker, on the world canvas.
    GameObject* canvas = GameManager::WorldCanvas();
    GameObject* markerObject =
        missileTargetTemplate.valid() ? Instantiate(missileTargetTemplate, canvas ? &canvas->transform() : nullptr)
                                      : nullptr;
    const Vec3 p = AimPoint(delay);
    Handle<EnemyMissileTargetController> marker;
    if (markerObject) {
        markerObject->transform().SetPosition(Vec3(p.x, markerObject->transform().position().y, p.z));
        marker = markerObject->GetComponent<EnemyMissileTargetController>();
        if (EnemyMissileTargetController* m = marker.Get()) m->AppearWithDelay(delay);
    }

    const Vec3 from = transform().position();
    const Vec3 a = from + Vec3(offsetXForFirstMissilePath, kClimb, 0.0f);
    const Vec3 b(p.x, from.y + kClimb, p.z);
    GameObject* missile = bulletTemplate.valid() ? Instantiate(bulletTemplate, from, Quat(1, 0, 0, 0)) : nullptr;
    if (!missile) {
        if (markerObject) Destroy(markerObject);
        return;
    }
    if (BulletEnemy* bullet = missile->GetComponent<BulletEnemy>()) bullet->SetDamageAmount(bulletDamage);
    ++BulletEnemy::bulletsFired;

    Handle<GameObject> missileHandle(missile);
    Handle<GameObject> markerHandle(markerObject);
    Handle<EnemyGunMissile> self(this);
    const Prefab explosion = missileExplosionTemplate;
    const AudioClipPtr sfx = explodeSFX;
    Tweens::Path(missile->transform(), {a, b, p}, kFlightSeconds)
        .SetDelay(delay)
        .SetEase(Ease::InQuad)
        .SetLookAhead(0.1f)
        .OnComplete([missileHandle, markerHandle, marker, self, explosion, sfx, p, from] {
            if (explosion.valid()) Instantiate(explosion, p, Quat(1, 0, 0, 0));
            EnemyGunMissile* launcher = self.Get();
            if (sfx) SoundManager::PlaySFXInArray(sfx, launcher ? launcher->transform().position() : from, 0.5f);
            if (EnemyMissileTargetController* m = marker.Get()) m->Disappear();
            // A shrunk marker has nothing left to show: removed with its missile.
            if (GameObject* g = markerHandle.Get()) Destroy(g);
            if (GameObject* g = missileHandle.Get()) Destroy(g);
        });
}
