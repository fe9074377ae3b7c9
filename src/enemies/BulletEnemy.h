#pragma once
// An enemy bullet: the component on every bullet that hurts the player (gun shots, boss
// pattern bullets, missiles, laser beams and grid bars). It does not apply damage itself:
// the player reads `damage` on contact (and again every `shootRate` seconds while the
// contact lasts) and then calls AfterHitPlayer.
//
// Pooled by activity: a bullet is free while its object is inactive and goes back to its
// pool by deactivating itself (ReturnToPool). Whoever fires it places it, activates it,
// may give it its damage (SetDamageAmount) and starts one flight:
//   - FlyBy: a fixed move over a duration along an easing curve (the gun's shots), or
//   - Launch: a velocity, an optional speed change and a lifetime.
// Either flight ends by returning the bullet to its pool; a bullet with no flight stays
// where it is put (beams, grid bars, missiles moved by their launcher). Flights advance
// in the bullet's own per-frame update on scaled time, so a paused game holds them, and
// they allocate nothing.
#include <cstdint>

#include "platform/GameObject.h"
#include "platform/tween/Ease.h"

class BulletEnemy : public Component {
public:
    // --- template values ---
    int baseDamage = 0;      // hundredths of HP, before level scaling
    float shootRate = 0.5f;  // seconds between repeat hits while touching the player

    // --- state ---
    int damage = 0;  // hundredths of HP dealt to the player's vehicle

    // Every flight started with FlyBy or Launch in this process (gun shots, missiles).
    // Bullets moved by the pattern emitter are counted by the emitter.
    static inline int64_t bulletsFired = 0;

    // --- hooks, in slot order ---
    // damage := amount scaled by the current level (the enemies' difficulty rule).
    virtual void SetDamageAmount(int amount);
    // After the player took this bullet's damage: back to the pool (beams stay).
    virtual void AfterHitPlayer();

    // --- flights ---
    // Moves by `offset` (world units) over `duration` seconds along `ease`, then returns
    // to the pool. Counts as one bullet fired.
    void FlyBy(const Vec3& offset, float duration, Ease ease);
    // Moves at `velocity` (units per second), its speed changing by `acceleration` units
    // per second every second along the direction of travel (a speed that falls to 0
    // stops the bullet rather than reversing it); returns to the pool after `lifetime`
    // seconds. Counts as one bullet fired.
    void Launch(const Vec3& velocity, float lifetime, float acceleration = 0.0f);
    // Ends the flight where the bullet is (it stays active).
    void StopFlight() { flight_ = Flight::None; }
    bool IsFlying() const { return flight_ != Flight::None; }
    Vec3 velocity() const { return velocity_; }
    // Deactivates the bullet, which frees it for its pool.
    void ReturnToPool();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

private:
    enum class Flight : uint8_t { None, Eased, Ballistic };
    Flight flight_ = Flight::None;
    Ease ease_ = Ease::Linear;
    Vec3 start_{0, 0, 0};
    Vec3 offset_{0, 0, 0};
    Vec3 velocity_{0, 0, 0};
    float acceleration_ = 0.0f;
    float duration_ = 0.0f;
    float elapsed_ = 0.0f;
};
