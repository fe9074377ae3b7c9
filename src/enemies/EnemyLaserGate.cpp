/*
 * Links posts and gate both ways: a post finds its gate when made, and the gate collects its posts
 * and beam. A destroyed post reports up, which switches the beam off and may put the gate away;
 * enabling the gate brings posts and beam back.
 */
#include "enemies/EnemyLaserGate.h"

#include "enemies/BulletEnemyLazer.h"
#include "platform/Time.h"

void EnemyLaserGateChildren::OnAwakeFunction() {
    EnemyNormal::OnAwakeFunction();
    if (Transform* up = transform().parent()) laserGate = up->gameObject().GetComponentInParent<EnemyLaserGate>(true);
}

void EnemyLaserGateChildren::OnEnemyDestroyed() {
    if (EnemyLaserGate* gate = laserGate.Get()) gate->LaserGateChildDestroyed();
}

void EnemyLaserGateChildren::OnTriggerEnemyTriggerDisabler() {
    if (EnemyLaserGate* gate = laserGate.Get()) gate->gameObject().SetActive(false);
    gameObject().SetActive(false);
}

void EnemyLaserGate::SetInitialPosition(Vec3 localPos, bool) {
    transform().SetLocalPosition(localPos);
}

void EnemyLaserGate::OnAwakeFunction() {
    for (EnemyLaserGateChildren* post : gameObject().GetComponentsInChildren<EnemyLaserGateChildren>(true))
        laserGateChildrens.emplace_back(post);
    if (!lazerGateBullet) lazerGateBullet = GetComponentInChildren<BulletEnemyLazer>(true);
}

void EnemyLaserGate::ExtraFunctionOnEnable() {
    // Posts and beam are switched off one by one during a life, and enabling the gate alone would
    // not undo that.
    for (const auto& post : laserGateChildrens)
        if (EnemyLaserGateChildren* p = post.Get()) p->gameObject().SetActive(true);
    if (BulletEnemyLazer* beam = lazerGateBullet.Get()) beam->gameObject().SetActive(true);
}

bool EnemyLaserGate::IsBeamOn() const {
    const BulletEnemyLazer* beam = lazerGateBullet.Get();
    return beam && beam->gameObject().activeSelf();
}

void EnemyLaserGate::LaserGateChildDestroyed() {
    if (BulletEnemyLazer* beam = lazerGateBullet.Get()) beam->gameObject().SetActive(false);
    // The post being destroyed is still active while it reports; it is the one gone.
    int standing = 0;
    for (const auto& post : laserGateChildrens)
        if (EnemyLaserGateChildren* p = post.Get(); p && p->gameObject().activeSelf() && !p->destroyed) ++standing;
    // Goes through Invoke because this runs inside a post's own destruction, which should not have
    // its gate switched off under it.
    if (standing <= 1) Invoke("PutAway", 0.0f, [this] { gameObject().SetActive(false); });
}

void EnemyLaserGate::Update() {
    Vec3 p = transform().position();
    // Speed is in units per second: at 3, a 0.02 s frame lowers z by 0.06.
    p.z -= Time::deltaTime() * enemySpeed;
    transform().SetPosition(p);
}
