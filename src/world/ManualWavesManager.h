#pragma once
// A group of hand-made waves, played in array order.
#include <vector>

#include "platform/GameObject.h"
#include "world/WaveTemplate.h"

class ManualWavesManager : public Component {
public:
    std::vector<WaveTemplate> manualWaves;
};
