#include "enemies/EnemyGunMissile.h"

#include "audio/SoundManager.h"
#include "core/GameManager.h"
#include "enemies/BulletEnemy.h"
#include "enemies/EffectAutoDestroy.h"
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

namespace {

// A marker is free once its missile has landed (it is put away then).
bool FreeMarker(GameObject& g) {
    return !g.activeSelf();
}

// A missile is free once it has landed: one the player took down is inactive but still
// on its way to its explosion.
bool FreeMissile(GameObject& g) {
    return !g.activeSelf() && !Tweens::IsTweening(&g.transform());
}

// A free kept copy of `t`, or a new one built and kept; placed by the caller.
GameObject* TakeKept(const Prefab& t, bool (*isFree)(GameObject&), Transform* parent) {
    if (!t.valid()) return nullptr;
    if (GameObject* g = FindKept(t, isFree)) return g;
    GameObject* made = Instantiate(t, parent);
    if (made) t.Kept()->emplace_back(made);
    return made;
}

// One more kept copy of `t`, built under `parent` and put away.
void Prepare(const Prefab& t, Transform* parent) {
    if (!t.valid()) return;
    GameObject* made = Instantiate(t, parent);
    if (!made) return;
    t.Kept()->emplace_back(made);
    EffectAutoDestroy::WarmParticles(*made);  // the missile's smoke trail
    made->SetActive(false);
}

}  // namespace

void EnemyGunMissile::Awake() {
    Prepare(bulletTemplate, nullptr);
    // A marker lives on the world canvas; without one yet, the first shot makes it.
    if (GameObject* canvas = GameManager::WorldCanvas()) Prepare(missileTargetTemplate, &canvas->transform());
    EffectAutoDestroy::Prepare(missileExplosionTemplate, 1);
}

void EnemyGunMissile::StartShootWithDelay(float delay) {
    // The marker, on the world canvas.
    GameObject* canvas = GameManager::WorldCanvas();
    GameObject* markerObject = TakeKept(missileTargetTemplate, FreeMarker, canvas ? &canvas->transform() : nullptr);
    const Vec3 p = AimPoint(delay);
    Handle<EnemyMissileTargetController> marker;
    if (markerObject) {
        markerObject->transform().SetPosition(Vec3(p.x, markerObject->transform().position().y, p.z));
        markerObject->SetActive(true);
        marker = markerObject->GetComponent<EnemyMissileTargetController>();
        if (EnemyMissileTargetController* m = marker.Get()) m->AppearWithDelay(delay);
    }

    const Vec3 from = transform().position();
    const Vec3 a = from + Vec3(offsetXForFirstMissilePath, kClimb, 0.0f);
    const Vec3 b(p.x, from.y + kClimb, p.z);
    GameObject* missile = TakeKept(bulletTemplate, FreeMissile, nullptr);
    if (!missile) {
        if (markerObject) markerObject->SetActive(false);
        return;
    }
    missile->transform().SetPositionAndRotation(from, Quat(1, 0, 0, 0));
    missile->SetActive(true);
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
            EffectAutoDestroy::Show(explosion, p);
            EnemyGunMissile* launcher = self.Get();
            if (sfx) SoundManager::PlaySFXInArray(sfx, launcher ? launcher->transform().position() : from, 0.5f);
            if (EnemyMissileTargetController* m = marker.Get()) m->Disappear();
            // A shrunk marker has nothing left to show: both go back to be used again.
            if (GameObject* g = markerHandle.Get()) g->SetActive(false);
            if (GameObject* g = missileHandle.Get()) g->SetActive(false);
        });
}
