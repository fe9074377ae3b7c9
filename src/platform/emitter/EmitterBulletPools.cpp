#include "platform/emitter/EmitterBulletPools.h"

#include "platform/GameObject.h"

void EmitterBulletPools::Awake() {
    pools_.resize(kinds.size());
    for (size_t k = 0; k < kinds.size(); ++k) {
        pools_[k].objects.reserve(static_cast<size_t>(kinds[k].prewarm) * 2);
        for (int i = 0; i < kinds[k].prewarm; ++i) Grow(static_cast<int>(k));
    }
    BulletEmitter::Get().SetSupply(this);
}

void EmitterBulletPools::OnDestroy() {
    BulletEmitter& emitter = BulletEmitter::Get();
    if (emitter.supply() == this) emitter.SetSupply(nullptr);
}

GameObject* EmitterBulletPools::Grow(int kind) {
    const Kind& k = kinds[static_cast<size_t>(kind)];
    // At the root: moving a bullet then costs no parent transform.
    GameObject* g = Instantiate(k.bulletTemplate);
    if (!g) return nullptr;
    g->SetActive(false);
    pools_[static_cast<size_t>(kind)].objects.emplace_back(g);
    return g;
}

GameObject* EmitterBulletPools::TakeBullet(int kind) {
    if (kind < 0 || static_cast<size_t>(kind) >= pools_.size()) return nullptr;
    Pool& pool = pools_[static_cast<size_t>(kind)];
    // Bullets come back roughly in the order they left: searching on from the last one
    // handed out finds a free one in a step or two.
    const size_t n = pool.objects.size();
    for (size_t step = 0; step < n; ++step) {
        const size_t i = (pool.cursor + step) % n;
        GameObject* g = pool.objects[i].Get();
        if (g && !g->activeSelf() && !g->IsDestroyPending()) {
            pool.cursor = (i + 1) % n;
            return g;
        }
    }
    return Grow(kind);
}

size_t EmitterBulletPools::PoolSize(int kind) const {
    if (kind < 0 || static_cast<size_t>(kind) >= pools_.size()) return 0;
    return pools_[static_cast<size_t>(kind)].objects.size();
}
