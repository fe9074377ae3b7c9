#pragma once
// The tween module: owns every running top-level tween and advances it once a frame in
// the AfterScheduler hook, by scaled or unscaled frame time times the tween's own time
// scale. Before a tween is advanced its target is checked: a destroyed target kills the
// tween, which then never touches it. Killed tweens leave the list after the update, so
// tweens may be killed or created from any callback (new ones first move next frame).
//
// Cost: one pass over a plain array of tween pointers per frame; no allocation in it.
// Calls by target (Kill, Complete, Pause, Play, IsTweening) given an Object (a transform,
// component or game object) visit only that object's tweens, through the lists the cores
// keep on their targets (Object::tweenHeads); given any other pointer they search them all.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/EngineModule.h"
#include "platform/Object.h"

namespace tween_detail {
class Core;
}

class TweenManager : public EngineModule {
public:
    explicit TweenManager(Engine& engine) : EngineModule(engine) {}
    ~TweenManager() override;

    void AfterScheduler() override;

    void Add(const std::shared_ptr<tween_detail::Core>& core);
    // Advances every tween by these frame times (AfterScheduler uses the engine's).
    void Update(float scaledDelta, float unscaledDelta);

    // Kills the top-level tweens whose target is `target`, or whose target belongs to it
    // (a game object's transform and components); completes them first when asked.
    // Returns how many were killed.
    int Kill(const void* target, bool complete = false);
    int Kill(const Object* target, bool complete = false);
    int KillById(const std::string& id, bool complete = false);
    int KillAll(bool complete = false);
    int Complete(const void* target);
    int Complete(const Object* target);
    int Pause(const void* target);
    int Pause(const Object* target);
    int Play(const void* target);
    int Play(const Object* target);
    // True while a tween of that target is active and playing.
    bool IsTweening(const void* target) const;
    bool IsTweening(const Object* target) const;

    size_t ActiveCount() const;   // top-level, not killed
    size_t PlayingCount() const;  // and neither paused nor complete

private:
    template <class F>
    int ForTarget(const void* target, F f);
    template <class F>
    int ForListed(const Object* target, F f);
    void Compact();

    std::vector<std::shared_ptr<tween_detail::Core>> tweens_;
    bool updating_ = false;
    // ForListed's lists of the tweens found, one per nesting level (a callback it runs may
    // kill by target again); kept so that a kill allocates nothing once they have grown.
    std::vector<std::vector<std::shared_ptr<tween_detail::Core>>> found_;
    size_t foundDepth_ = 0;
};
