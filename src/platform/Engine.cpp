/*
 * Owns the scene, scheduler and modules, and runs them in one fixed order per Frame. g_current
 * names the engine that static callers reach; construction and Frame set it, and destruction hands
 * it back. modules_ owns the modules in creation order, while slots_ holds plain pointers for
 * finding them, so both must change together.
 */
#include "platform/Engine.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {
Engine* g_current = nullptr;
}

Engine::Engine(EngineConfig config) : config_(std::move(config)), random_(config_.seed) {
    previous_ = g_current;
    // Set before the scheduler and scene are built, so that code run by their construction can
    // already find this engine.
    g_current = this;
    scheduler_ = std::make_unique<Scheduler>(*this);
    scene_ = std::make_unique<Scene>(*this);
}

Engine::~Engine() {
    Engine* outer = g_current;
    // Hooks run during teardown must find this engine, even if another is current. The last line
    // then restores that other one, or previous_ if this one was current.
    g_current = this;
    ForEachModule([](EngineModule& m) { m.BeforeShutdown(); });
    // Components go while the scheduler and modules still exist, since their OnDestroy may use
    // them.
    scene_->DestroyAll();
    scheduler_->Clear();
    // Modules go in reverse order of creation: later ones may use earlier ones.
    while (!modules_.empty()) {
        // Out of the lookup first: while it goes, only the modules made before it are found.
        EngineModule* last = modules_.back().get();
        for (EngineModule*& slot : slots_)
            if (slot == last) slot = nullptr;
        modules_.pop_back();
    }
    scene_.reset();
    scheduler_.reset();
    g_current = (outer == this) ? previous_ : outer;
}

size_t Engine::NextModuleSlot() {
    // The counter is shared by the whole process, so a slot number means the same in each engine.
    // Relaxed order is enough because only uniqueness matters.
    static std::atomic<size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void Engine::AddModule(size_t slot, std::unique_ptr<EngineModule> module) {
    if (slot >= slots_.size()) slots_.resize(slot + 1, nullptr);
    slots_[slot] = module.get();
    modules_.push_back(std::move(module));
}

Engine& Engine::Current() {
    if (!g_current) {
        std::fprintf(stderr, "No engine is running\n");
        std::abort();
    }
    return *g_current;
}

Engine* Engine::CurrentOrNull() {
    return g_current;
}

void Engine::Frame(float realDeltaSeconds) {
    g_current = this;
    TimeState& t = time_;
    if (realDeltaSeconds < 0.0f) realDeltaSeconds = 0.0f;
    t.realtime += realDeltaSeconds;
    // A long frame is cut short for the game but not for realtime. With a maximum of 0.1, a 0.5 s
    // frame adds 0.5 to realtime and 0.1 to unscaledTime; at time scale 0.5, deltaTime is 0.05.
    t.unscaledDeltaTime = realDeltaSeconds < t.maximumDeltaTime ? realDeltaSeconds : t.maximumDeltaTime;
    t.deltaTime = t.unscaledDeltaTime * t.timeScale;
    t.unscaledTime += t.unscaledDeltaTime;
    t.time += t.deltaTime;
    ++t.frameCount;

    ForEachModule([](EngineModule& m) { m.BeginFrame(); });
    scene_->RunPendingStarts();

    // Fixed steps catch up with scaled time.
    t.fixedAccumulator += t.deltaTime;
    // The small tolerance keeps rounding from delaying a step that is due. With a step of 0.02 and
    // 0.05 accumulated, two steps run and 0.01 waits for a later frame. The second test prevents
    // an endless loop when the step is zero.
    while (t.fixedAccumulator + 1e-7 >= t.fixedDeltaTime && t.fixedDeltaTime > 0.0f) {
        t.fixedAccumulator -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        scene_->DispatchFixedUpdate();
        ForEachModule([](EngineModule& m) { m.AfterFixedUpdate(); });
        t.inFixedStep = false;
        // Repeated after each step, so that components added during it can start before the next
        // step or Update.
        scene_->RunPendingStarts();
    }

    scene_->DispatchUpdate();
    scheduler_->Run();
    ForEachModule([](EngineModule& m) { m.AfterScheduler(); });
    scene_->DispatchLateUpdate();
    ForEachModule([](EngineModule& m) { m.AfterLateUpdate(); });
    scene_->ProcessDestroyed();
    // A requested load waits until the update passes are over, so the scene is not replaced while
    // it is being walked. EndFrame and Render then run after the load.
    if (scene_->loadRequested()) scene_->LoadNow();
    ForEachModule([](EngineModule& m) { m.EndFrame(); });
    ForEachModule([](EngineModule& m) { m.Render(); });
}

void Engine::RunFrames(int frames, float frameSeconds) {
    for (int i = 0; i < frames && !quitRequested_; ++i) Frame(frameSeconds);
}

void Engine::RunSeconds(float seconds, float frameSeconds) {
    // Counts capped, unscaled time, so the time scale has no effect here. The small slack avoids
    // an extra frame when the sum of many steps falls just short.
    const double end = time_.unscaledTime + seconds - 1e-6;
    while (time_.unscaledTime < end && !quitRequested_) Frame(frameSeconds);
}

void Engine::SendApplicationFocus(bool focus) {
    scene_->SendApplicationFocus(focus);
}

void Engine::SendApplicationPause(bool pause) {
    scene_->SendApplicationPause(pause);
    ForEachModule([pause](EngineModule& m) { m.OnApplicationPause(pause); });
}

void Engine::SendApplicationQuit() {
    scene_->SendApplicationQuit();
    ForEachModule([](EngineModule& m) { m.OnApplicationQuit(); });
}

void Engine::NotifyBeforeSceneLoad() {
    ForEachModule([](EngineModule& m) { m.BeforeSceneLoad(); });
}
void Engine::NotifyAfterSceneLoad() {
    ForEachModule([](EngineModule& m) { m.AfterSceneLoad(); });
}
