/*
 * Runs one use of a blast: enabling clears the hit mark and starts the expiry timer, and
 * EndIfSpent deactivates a blast that has hit.
 */
#include "player/BulletBlast.h"

namespace {
constexpr const char* kExpire = "Expire";
}

BulletBlast* BulletBlast::SpawnKeptBlast(const Prefab& blastTemplate, const Vec3& position,
                                         BulletBlast* (*find)(GameObject&)) {
    if (!blastTemplate.valid()) return nullptr;
    GameObject* g = ::SpawnKept(blastTemplate, position, Quat(1, 0, 0, 0));
    if (!g) return nullptr;
    BulletBlast* blast = find(*g);
    if (!blast) Destroy(g);  // not a blast: nothing to keep
    return blast;
}

void BulletBlast::OnEnable() {
    spent_ = false;
    const float lifetime = Lifetime();
    if (lifetime > 0.0f) {
        Invoke(kExpire, lifetime, [this] { gameObject().SetActive(false); });
    }
}

void BulletBlast::OnDisable() {
    spent_ = false;
    // A timer left from this use could otherwise end the next one early.
    CancelInvoke(kExpire);
}

void BulletBlast::EndIfSpent() {
    if (spent_) gameObject().SetActive(false);
}
