/*
 * Keeps one array of raw pointers per component kind and lets each component enter and leave in
 * constant time through the RenderSlot it carries. A slot's index must match the component's place
 * in its array at all times, so arrays and slots are changed together. The per-frame hooks advance
 * animators and particles from these arrays with the engine's scaled or unscaled time. Screen size
 * is passed through to Input.
 */
#include "platform/render/RenderWorld.h"

#include <algorithm>
#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/QualitySettings.h"

RenderWorld::RenderWorld(Engine& engine) : EngineModule(engine) {}

RenderWorld::~RenderWorld() {
    // Components outliving the world (they should not) must not call back into it.
    auto detach = [](auto& list) {
        for (auto* item : list) {
            item->renderSlot().index_ = -1;
            item->renderSlot().world_ = nullptr;
        }
        list.clear();
    };
    detach(renderers_);
    detach(cameras_);
    detach(lights_);
    detach(particles_);
    detach(animators_);
}

RenderWorld& RenderWorld::Get() {
    return Engine::Current().Module<RenderWorld>();
}

template <class T>
void RenderWorld::AddTo(std::vector<T*>& list, T* item) {
    RenderSlot& s = item->renderSlot();
    // A second Add is ignored: a duplicate entry would leave one index to stand for two places.
    if (s.index_ >= 0) return;
    s.index_ = static_cast<int>(list.size());
    s.world_ = this;
    list.push_back(item);
}

template <class T>
void RenderWorld::RemoveFrom(std::vector<T*>& list, T* item) {
    RenderSlot& s = item->renderSlot();
    // The index only has meaning in the world that set it, so a slot held by another world is left
    // alone.
    if (s.index_ < 0 || s.world_ != this) return;
    const size_t i = static_cast<size_t>(s.index_);
    // The last entry fills the hole: removing B from [A, B, C] leaves [A, C], and C's index
    // becomes 1. If the item is itself the last, the index written here is its own, so its slot
    // must be cleared afterwards, not before.
    T* last = list.back();
    list[i] = last;
    last->renderSlot().index_ = static_cast<int>(i);
    list.pop_back();
    s.index_ = -1;
    s.world_ = nullptr;
}

void RenderWorld::Add(MeshRenderer* r) {
    AddTo(renderers_, r);
}
void RenderWorld::Remove(MeshRenderer* r) {
    RemoveFrom(renderers_, r);
}
void RenderWorld::Add(Camera* c) {
    AddTo(cameras_, c);
}
void RenderWorld::Remove(Camera* c) {
    RemoveFrom(cameras_, c);
}
void RenderWorld::Add(Light* l) {
    AddTo(lights_, l);
}
void RenderWorld::Remove(Light* l) {
    RemoveFrom(lights_, l);
}
void RenderWorld::Add(ParticleSystem* p) {
    AddTo(particles_, p);
}
void RenderWorld::Remove(ParticleSystem* p) {
    RemoveFrom(particles_, p);
}
void RenderWorld::Add(Animator* a) {
    AddTo(animators_, a);
}
void RenderWorld::Remove(Animator* a) {
    RemoveFrom(animators_, a);
}
void RenderWorld::ExpectRenderer() {
    ++builtRenderers_;
    // At least doubles, so building renderers one by one does not reallocate each time: with room
    // for 8, the ninth reserves max(9, 16) = 16.
    if (renderers_.capacity() < builtRenderers_)
        renderers_.reserve(std::max(builtRenderers_, 2 * renderers_.capacity()));
}
void RenderWorld::ForgetRenderer() {
    // Stops at zero because the count restarts at each scene load, and a renderer counted before
    // that may still go afterwards; below zero the unsigned count would wrap to a huge one.
    if (builtRenderers_ > 0) --builtRenderers_;
}

// Sorts a copy, since reordering cameras_ itself would break the indices held in the slots.
std::vector<Camera*> RenderWorld::CamerasByDepth() const {
    std::vector<Camera*> out = cameras_;
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

Light* RenderWorld::MainLight() const {
    return lights_.empty() ? nullptr : lights_.front();
}

int RenderWorld::screenWidth() const {
    return Input::screenWidth();
}
int RenderWorld::screenHeight() const {
    return Input::screenHeight();
}

void RenderWorld::SetScreenSize(int width, int height) {
    if (width < 1 || height < 1) return;  // quietly: a minimised window is not an error
    Input::SetScreenSize(width, height);
}

void RenderWorld::SetQualityLevel(int level) {
    if (level < 0 || level >= QualitySettings::kLevelCount) {
        Debug::LogWarning("Quality level " + std::to_string(level) + " is out of range 0.." +
                          std::to_string(QualitySettings::kLevelCount - 1) + "; clamped");
        level = Mathf::Clamp(level, 0, QualitySettings::kLevelCount - 1);
    }
    qualityLevel_ = level;
}

uint64_t RenderWorld::NextParticleSeed() {
    // splitmix64 over (engine seed, creation count): well spread, and independent of the
    // game's own random stream.
    uint64_t z = engine().config().seed * 0x9E3779B97F4A7C15ull + (++particleSeeds_) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void RenderWorld::AfterScheduler() {
    if (animators_.empty()) return;
    // Callbacks may enable or disable animators; walk a copy and skip the ones that left.
    animatorScratch_ = animators_;
    const TimeState& t = engine().time();
    for (Animator* a : animatorScratch_) {
        // Asked at each step, as an earlier Evaluate in this pass may have removed this animator.
        // One added during the pass is not in the copy and waits for the next frame.
        if (!a->renderSlot().registered()) continue;
        a->Evaluate(a->updateMode == AnimatorUpdateMode::UnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
    }
}

void RenderWorld::AfterLateUpdate() {
    const TimeState& t = engine().time();
    for (ParticleSystem* p : particles_)
        p->Advance(p->main.useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}
