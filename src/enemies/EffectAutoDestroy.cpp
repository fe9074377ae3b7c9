/*
 * Builds effect copies ahead of use and leaves them inactive, with their particle buffers already
 * grown.
 */
#include "enemies/EffectAutoDestroy.h"

#include <algorithm>
#include <cmath>

#include "platform/render/ParticleSystem.h"

void EffectAutoDestroy::Prepare(const Prefab& effect, int count) {
    if (!effect.valid()) return;
    for (int i = 0; i < count; ++i) {
        GameObject* g = InstantiateKept(effect);
        if (!g) return;
        if (auto* fx = g->GetComponent<EffectAutoDestroy>()) fx->reusable = true;
        WarmParticles(*g);
        g->SetActive(false);
    }
}

// Tops up instead of adding: with 3 live copies and a count of 5, two are built. Handles to
// destroyed copies are not counted.
void EffectAutoDestroy::PrepareUpTo(const Prefab& effect, int count) {
    const std::vector<Handle<GameObject>>* kept = effect.Kept();
    if (!kept) return;
    int live = 0;
    for (const Handle<GameObject>& h : *kept) live += h.Get() ? 1 : 0;
    if (live < count) Prepare(effect, count - live);
}

void EffectAutoDestroy::WarmParticles(GameObject& g) {
    // Emitted once and cleared: a buffer keeps its size for the real showing.
    for (ParticleSystem* ps : g.GetComponentsInChildren<ParticleSystem>()) {
        // Estimates the most particles alive at once: a rate of 20 over a 0.5 s lifetime gives 10
        // + 1, and a burst of 5 in 3 cycles adds 15, so 26.
        int n = static_cast<int>(std::ceil(ps->emission.rateOverTime.max * ps->main.startLifetime.max)) + 1;
        for (const ParticleBurst& b : ps->emission.bursts) n += b.maxCount * std::max(b.cycleCount, 1);
        ps->Emit(n);
        ps->Clear(false);
    }
}
