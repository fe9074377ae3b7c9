#pragma once
// A coin, big coin or bolt pickup in the field.
#include "platform/GameObject.h"

class CoinController : public Component {
public:
    // Called by the drop right after the pickup is placed and activated.
    virtual void Spawned() { ++spawnedCount; }
    int spawnedCount = 0;
};
