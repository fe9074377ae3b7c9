#pragma once
// The ground marker of a boss missile: a target ring on the world canvas where the missile
// will land. It pops in when the missile sets off (to 1.5 times its size, then a short
// pulse) and vanishes at once when the missile arrives. The pop and pulse run in its own
// per-frame update on scaled time (no tweens: a volley of markers costs no allocation).
#include "platform/GameObject.h"

class Image;

class EnemyMissileTargetController : public Component {
public:
    Handle<Image> radarImage;     // the ring (its children scale with it)
    Vec3 originalScale{1, 1, 1};  // the ring's scale when the marker was made

    void Awake() override;
    void OnDisable() override { appearing_ = false; }
    void Update() override;
    // After `delay` seconds: to 1.5 × over 0.3 s, to 0.8 × over 0.2 s, back to 1 × over 0.2 s
    // (each step out-quad, from where the last one left the ring).
    void AppearWithDelay(float delay);
    // Scale 0 at once.
    void Disappear();

private:
    Transform* Ring() const;
    bool appearing_ = false;
    float elapsed_ = 0.0f;   // seconds since the pop began (below 0 while waiting)
    Vec3 from_{0, 0, 0};     // the ring's scale when the pop began
};
