#pragma once
// The ground: a row of segments along z that stands still during a level. At a level change
// it rolls forward 55 units so that a transition piece between the old and the new scenery
// passes under the player; a segment that falls 50 units behind jumps to the far end of the
// row and takes the current level's look. Scrolling runs on scaled time.
#include <array>
#include <vector>

#include "core/Singleton.h"
#include "world/GroundController.h"

class GroundManager : public Singleton<GroundManager> {
public:
    static constexpr float kSegmentLength = 50.0f;
    static constexpr float kScrollPerLevel = 55.0f;

    std::vector<Handle<GroundController>> groundList;
    std::array<Handle<GameObject>, 2> transitionObject;  // entry k serves segments showing look k
    float speed = 6.0f;
    float currentSpeed = 6.0f;
    int groundLength = 0;
    float delta_Z = 0.0f;

    bool shouldScroll() const { return shouldScroll_; }

    void Awake() override;
    void Update() override;

    void StartScrolling();
    void StopScrolling();
    void CheckChunks();
    void UpdateScrollingSpeed() { currentSpeed = speed; }

private:
    bool shouldScroll_ = false;
};
