#pragma once
// A rocket effect object with two moves that scene bindings trigger: it arrives from below
// along local z and lights up, then rises away on a curve and puts itself away.
#include "platform/GameObject.h"

class ParticleSystem;

class RocketController : public Component {
public:
    Handle<ParticleSystem> rocketParticle;
    Handle<ParticleSystem> smokeParticle;

    static constexpr float kArriveTime = 0.35f;  // seconds from local z −10 to 0
    static constexpr float kFinishTime = 0.5f;   // seconds of the climb away

    void RocketArrive();
    void TurnOnSmoke();
    void RocketFinish();

private:
    void SetCollider(bool on);
};
