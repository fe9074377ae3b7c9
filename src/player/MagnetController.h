#pragma once
// The magnet follower: an object that copies the player's position every frame, so the
// magnet radar riding on it stays with the player while magnet mode is on.
#include "platform/GameObject.h"

class MagnetController : public Component {
public:
    Handle<GameObject> playerInstance;
    void Update() override {
        if (GameObject* p = playerInstance.Get()) transform().SetPosition(p->transform().position());
    }
    void LateUpdate() override { Update(); }  // and again after the player has steered
};
