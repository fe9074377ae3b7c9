#pragma once
// The engine: one scene, time, the scheduler, the random source and the modules, and the
// frame loop that drives them. One engine is current at a time (tests make a fresh one
// each); the static facades (Time, Random, GameObject::Create) reach it.
//
// Frame order: input → fixed steps (FixedUpdate, trigger contacts) → Update → delayed
// calls and routines → tweens → LateUpdate → end-of-frame destruction (and a requested
// scene load) → render.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/EngineModule.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Scheduler.h"
#include "platform/Time.h"

struct EngineConfig {
    uint64_t seed = 1;
    // Where saves live; empty = the user's data folder.
    std::string saveDir;
    bool headless = true;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that is running; there must be one.
    static Engine& Current();
    static Engine* CurrentOrNull();

    const EngineConfig& config() const { return config_; }
    Scene& scene() { return *scene_; }
    Scheduler& scheduler() { return *scheduler_; }
    TimeState& time() { return time_; }
    RandomSource& random() { return random_; }

    // The module of type T, created (with T(Engine&)) on first use. A lookup is one array
    // read: every module type gets a fixed slot number the first time any engine asks for it.
    template <class T>
    T& Module() {
        if (T* m = FindModule<T>()) return *m;
        auto owned = std::make_unique<T>(*this);
        T* raw = owned.get();
        AddModule(ModuleSlot<T>(), std::move(owned));
        return *raw;
    }
    template <class T>
    T* FindModule() const {
        const size_t slot = ModuleSlot<T>();
        return slot < slots_.size() ? static_cast<T*>(slots_[slot]) : nullptr;
    }

    void SetSceneBuilder(Scene::Builder builder) { scene_->SetBuilder(std::move(builder)); }
    // Builds the scene now (start-up, tests).
    void LoadScene() { scene_->LoadNow(); }

    // One pass of the frame loop with this much real time elapsed.
    void Frame(float realDeltaSeconds);
    // Headless: n frames of a fixed frame time.
    void RunFrames(int frames, float frameSeconds = 1.0f / 60.0f);
    // Headless: frames of a fixed frame time until `seconds` of unscaled time have passed.
    void RunSeconds(float seconds, float frameSeconds = 1.0f / 60.0f);

    void SendApplicationFocus(bool focus);
    void SendApplicationPause(bool pause);
    void SendApplicationQuit();
    // The application asked to quit (by the game or the window); the loop checks it.
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Called by the scene around a load.
    void NotifyBeforeSceneLoad();
    void NotifyAfterSceneLoad();

private:
    // Slot numbers are shared by every engine of the process and never reused.
    static size_t NextModuleSlot();
    template <class T>
    static size_t ModuleSlot() {
        static const size_t slot = NextModuleSlot();
        return slot;
    }
    void AddModule(size_t slot, std::unique_ptr<EngineModule> module);

    template <class F>
    void ForEachModule(F f) {
        // Modules may be created by hooks; index-based so the list can grow.
        for (size_t i = 0; i < modules_.size(); ++i) f(*modules_[i]);
    }

    EngineConfig config_;
    TimeState time_;
    RandomSource random_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<Scene> scene_;
    std::vector<std::unique_ptr<EngineModule>> modules_;  // creation order, for the hooks
    std::vector<EngineModule*> slots_;                    // by slot number; null = none yet
    Engine* previous_ = nullptr;
    bool quitRequested_ = false;
};
