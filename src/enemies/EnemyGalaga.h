#pragma once
// The snake-formation enemy: its wave sets it down in a slot and starts it along a fixed path
// (`pathArray`, world points) some time later; it flies the path in straight segments over
// 10 s, turned along the way, and leaves at its end (no drop, no score). The snake wave
// starts its enemies 0.2 s apart, so they follow one another like a snake. The bonus snake
// is the same component on a richer template.
#include <vector>

#include "enemies/EnemyNormal.h"
#include "platform/tween/Tween.h"

class EnemyGalaga : public EnemyNormal {
public:
    static constexpr float kPathSeconds = 10.0f;

    std::vector<Vec3> pathArray;  // the path's points, in world space (template)
    float startDelay = -1.0f;     // seconds after the wave's start its path began; -1 until then
    Tween pathTween;

    // The snake wave sets the position, so nothing happens here.
    void SetInitialPosition(Vec3, bool) override {}
    // Sets off along the path after `delay` seconds.
    virtual void StartAnimatingWithDelay(float delay);
    void OnEnemyDestroyed() override;
    void OnDisable() override;
};
