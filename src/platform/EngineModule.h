#pragma once
// An engine service with hooks into the frame loop (input, physics, tweens, audio,
// rendering, stores). Modules are created on first use through Engine::Module<T>() and
// live as long as the engine; each hook runs for every module in creation order.
class Engine;

class EngineModule {
public:
    explicit EngineModule(Engine& engine) : engine_(&engine) {}
    virtual ~EngineModule() = default;
    EngineModule(const EngineModule&) = delete;
    EngineModule& operator=(const EngineModule&) = delete;

    Engine& engine() const { return *engine_; }

    virtual void BeginFrame() {}        // first thing in a frame (input)
    virtual void AfterFixedUpdate() {}  // after each fixed step's FixedUpdate (trigger contacts)
    virtual void AfterScheduler() {}    // after delayed calls and routines (tweens)
    virtual void AfterLateUpdate() {}   // after LateUpdate, before destruction
    virtual void EndFrame() {}          // after end-of-frame destruction
    virtual void Render() {}            // last
    virtual void BeforeSceneLoad() {}
    virtual void AfterSceneLoad() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void BeforeShutdown() {}

private:
    Engine* engine_;
};
