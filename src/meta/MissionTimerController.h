#pragma once
// The countdown label of the timed missions. A timed mission sets `currentTime` to its time
// limit when it starts; the label counts down on scaled time while a run is in play and,
// when it runs out, raises "HpTimed" once and hides itself.
#include "platform/GameObject.h"

class Text;

class MissionTimerController : public Component {
public:
    Handle<Text> timerText;   // the label on this object (or under it); found when created
    float currentTime = 0.0f;  // seconds left

    void Awake() override;
    void Update() override;
    // Shows the label while there is time left.
    void ShowTimer();
    // max(seconds, 0) to one decimal in its shortest form: 12.3, 12, 0.
    static std::string Label(float seconds);
};
