#pragma once
// A blast: the player-side bullet a missile or a bomb enemy leaves where it goes off. It
// hurts every hittable enemy it touches in the physics step it first meets them, each once,
// and then ends.
//
// Blasts are kept by their template and shown again (SpawnKept): ending one deactivates it,
// which frees it for the next use, and every use starts afresh when it is enabled. A hit
// does not end it at once, so the other contacts of that step still hit: it ends before the
// next step runs, or, in a frame with no further step, before the frame is drawn. One that
// touches nothing ends after Lifetime() seconds (0 or less: only its owner ends it).
#include "platform/Prefab.h"
#include "player/Bullet.h"

class BulletBlast : public Bullet {
public:
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override { EndIfSpent(); }
    void LateUpdate() override { EndIfSpent(); }

    // Has hit in this step and ends with it.
    bool spent() const { return spent_; }

protected:
    // A kept copy of the template at `position` (unrotated) with its blast component, shown
    // again or newly built; null when the template builds no T.
    template <class T>
    static T* SpawnKept(const Prefab& blastTemplate, const Vec3& position) {
        return static_cast<T*>(SpawnKeptBlast(blastTemplate, position, [](GameObject& g) -> BulletBlast* {
            return g.GetComponent<T>();
        }));
    }
    // Called by a kind's AfterHitEnemy: the blast ends once this step is over.
    void EndAfterThisStep() { spent_ = true; }
    virtual float Lifetime() const = 0;

private:
    static BulletBlast* SpawnKeptBlast(const Prefab& blastTemplate, const Vec3& position,
                                       BulletBlast* (*find)(GameObject&));
    void EndIfSpent();
    bool spent_ = false;
};
