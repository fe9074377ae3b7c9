#pragma once
// The swaying enemy: swings across the screen between two x positions (1 s each way) while
// it drifts down. The swing starts on the first frame of each life.
#include "enemies/EnemyNormal.h"

class EnemySway : public EnemyNormal {
public:
    static constexpr float kSwingSeconds = 1.0f;

    float maxSwayX = 4.0f;   // world x of the right end of the swing (template)
    float minSwayX = -4.0f;  // and of the left end (template)
    bool motionStarted = false;

    void ExtraFunctionOnEnable() override { motionStarted = false; }
    void Update() override;
    void OnDisable() override;

private:
    // To the right end first, then one looping left-right swing (made once per life).
    void StartSwaying();
};
