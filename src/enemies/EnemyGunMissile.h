#pragma once
// A boss's missile launcher. Each shot marks a point on the ground, sends a missile up and
// over to it along a three-point path (3 s, slow start) and blows up there. The first
// launcher of a volley (no delay) aims where the player is; the others at random points
// of the field. Missiles, markers and blasts are kept by their templates (shared by every
// launcher made from the same one) and used again once landed, so a shot builds nothing
// once the first volleys have been seen.
//
// A missile that hits the player on its way deals its damage and vanishes, but still
// explodes where it was going.
#include "platform/GameObject.h"
#include "platform/Prefab.h"
#include "platform/audio/AudioClip.h"

class EnemyGunMissile : public Component {
public:
    // --- template values ---
    Prefab bulletTemplate;             // the missile (carries a BulletEnemy)
    Prefab missileTargetTemplate;      // the ground marker (an EnemyMissileTargetController)
    int bulletDamage = 0;              // hundredths of HP, before level scaling
    Prefab missileExplosionTemplate;   // what is left where it lands
    float offsetXForFirstMissilePath = 0.0f;  // sideways lean of the climb (world units)
    AudioClipPtr explodeSFX;

    static constexpr float kFlightSeconds = 3.0f;
    static constexpr float kClimb = 10.0f;  // height of the path over the launcher

    // Each launcher brings a missile, a marker and a blast to its templates' kept ones (a
    // launcher fires once a volley, and each lands before the next volley leaves).
    void Awake() override;
    // One missile, leaving after `delay` seconds (its marker shows from then too).
    void StartShootWithDelay(float delay);
    // Where a shot with this delay lands: the player's position for 0, else a random
    // whole-numbered point with x in −5..4 and z in 1..14.
    static Vec3 AimPoint(float delay);
};
