#pragma once
// Pieces of a destroyed vehicle thrown out of its explosion: each child of this object flies
// out along its own bearing in one hop, tumbling, lands and shrinks away. The bearings and
// heights come from the pieces' order, not from the game's random source, so a death does
// not change what the rest of the run draws.
#include "platform/GameObject.h"

class DebrisBurst : public Component {
public:
    float distance = 5.0f;  // how far the pieces land, roughly
    float height = 4.0f;    // how high they hop
    float flight = 0.8f;    // seconds in the air

    void Start() override;
};
