#pragma once
// Marks a piece of ground scenery; it carries a position and no behaviour.
#include "platform/GameObject.h"

class Chunk : public Component {
public:
    Vec3 localSpawnPosition{0, 0, 0};
};
