#pragma once
// Scenery that drifts past: moves its object down the screen at 15 units per second of
// scaled time.
#include "platform/GameObject.h"
#include "platform/Time.h"

class EnvironmentController : public Component {
public:
    static constexpr float kSpeed = 15.0f;
    void Update() override { transform().Translate(Vec3(0, 0, -kSpeed * Time::deltaTime()), Space::World); }
};
