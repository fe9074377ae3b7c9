#pragma once
// The portal enemy: player bullets and the shield ball hurt it anywhere on the screen, and
// every `hitCountBeforeReact` hits it shrinks away and reappears at a random spot in the
// upper field (its count carries over between lives: with the default of 5 the first jump
// comes on the 4th hit). It stops drifting once it has jumped. 0 hits means it never jumps.
#include "enemies/EnemyNormal.h"

class EnemyPortal : public EnemyNormal {
public:
    int hitCountBeforeReact = 5;  // template
    int currentHitCount = 1;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider&) override {}
    void OnDisable() override;

    // Shrinks, moves to a random spot and grows back.
    void Teleport();
};
