#pragma once
// The ground marker of a boss missile: a target ring on the world canvas where the missile
// will land. It pops in when the missile sets off (to 1.5 times its size, then a short
// pulse) and vanishes at once when the missile arrives.
#include "platform/GameObject.h"

class Image;

class EnemyMissileTargetController : public Component {
public:
    Handle<Image> radarImage;     // the ring (its children scale with it)
    Vec3 originalScale{1, 1, 1};  // the ring's scale when the marker was made

    void Awake() override;
    // After `delay` seconds: to 1.5 × over 0.3 s, to 0.8 × over 0.2 s, back to 1 × over 0.2 s.
    void AppearWithDelay(float delay);
    // Scale 0 at once.
    void Disappear();

private:
    Transform* Ring() const;
};
