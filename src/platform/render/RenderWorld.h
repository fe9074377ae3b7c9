#pragma once
// The rendering model's registry: every enabled mesh renderer, camera, light, particle
// system and animator adds itself here on enable and leaves on disable, so the renderer
// and the per-frame simulation walk plain arrays instead of the scene tree. It also keeps
// the ambient light and the quality level; cameras convert against Input's screen size.
//
// Per frame (engine hooks): animators after the delayed calls and routines (so triggers set
// in Update take effect the same frame), particles after LateUpdate (so they start where
// their emitters ended the frame). Both run headless too; only drawing needs a backend.
// Arrays are unordered (removal swaps the last entry in); nothing here depends on order.
#include <cstdint>
#include <vector>

#include "platform/EngineModule.h"
#include "platform/Math.h"

class Animator;
class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class RenderWorld;

// A component's place in one of the world's arrays.
class RenderSlot {
public:
    bool registered() const { return index_ >= 0; }
    RenderWorld* world() const { return world_; }

private:
    friend class RenderWorld;
    int index_ = -1;
    RenderWorld* world_ = nullptr;
};

enum class ShadowQuality { Disable, HardOnly, All };

class RenderWorld : public EngineModule {
public:
    explicit RenderWorld(Engine& engine);
    ~RenderWorld() override;

    // The running engine's world.
    static RenderWorld& Get();

    // --- what the renderer walks ---
    const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }
    const std::vector<Animator*>& animators() const { return animators_; }
    // Cameras that draw, in increasing depth (ties keep registration order).
    std::vector<Camera*> CamerasByDepth() const;
    // The first enabled directional light, or null (then only ambient light).
    Light* MainLight() const;

    void Add(MeshRenderer* r);
    void Remove(MeshRenderer* r);
    void Add(Camera* c);
    void Remove(Camera* c);
    void Add(Light* l);
    void Remove(Light* l);
    void Add(ParticleSystem* p);
    void Remove(ParticleSystem* p);
    void Add(Animator* a);
    void Remove(Animator* a);
    // A renderer tells the world when it is built (pooled copies included) and when it goes,
    // so the list has room for every renderer there is before any of them first shows:
    // enabling one in play then grows nothing.
    void ExpectRenderer();
    void ForgetRenderer();

    // --- screen (pixels): Input's screen size, the one the game and its taps use; the
    // window sets it, headless keeps the portrait default ---
    int screenWidth() const;
    int screenHeight() const;
    // Sizes below 1 are refused (a minimised window reports 0).
    void SetScreenSize(int width, int height);

    Color ambientColor{0.38f, 0.40f, 0.48f, 1.0f};
    // Height of the ground that planar shadows fall on (the playfield is at y = 0).
    float shadowPlaneY = 0.0f;

    // --- quality (0 fastest … 5 fantastic) ---
    int qualityLevel() const { return qualityLevel_; }
    void SetQualityLevel(int level);

    // A seed for the next particle system: particles draw from their own sources, seeded
    // from the engine's seed and creation order, so effects never shift the game's random
    // sequence and the same run gives the same particles.
    uint64_t NextParticleSeed();

    void AfterScheduler() override;
    void BeforeSceneLoad() override { builtRenderers_ = 0; }
    void AfterLateUpdate() override;

private:
    template <class T>
    void AddTo(std::vector<T*>& list, T* item);
    template <class T>
    void RemoveFrom(std::vector<T*>& list, T* item);

    std::vector<MeshRenderer*> renderers_;
    size_t builtRenderers_ = 0;  // renderers built and not destroyed since the scene loaded
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<ParticleSystem*> particles_;
    std::vector<Animator*> animators_;
    std::vector<Animator*> animatorScratch_;
    int qualityLevel_ = 3;
    uint64_t particleSeeds_ = 0;
};
