/*
 * Moves a sweeping enemy along a looping path that slides down the screen. The first Update of a
 * life calls Begin, which anchors the path where the enemy stands and starts the phase tween; each
 * tween step then sets the position through PositionAt.
 */
#include "enemies/EnemySweepMotion.h"

#include <cmath>

#include "enemies/EnemySweep.h"
#include "platform/tween/Tweens.h"

Vec3 EnemySweepMotion::PositionAt(float phase, float seconds) const {
    constexpr float kTurn = 6.28318530718f;
    const float a = phase * kTurn;
    Vec3 p = anchor;
    p.z -= descentSpeed * seconds;
    if (shape == Shape::Sweep) {
        p.x += width * Mathf::Sin(a);
    } else {
        // Round: starts at the top of its circle and goes clockwise as seen from above.
        p.x += width * Mathf::Sin(a);
        // Subtracting 1 makes phase 0 land on the anchor. With width 3, phase 0.25 is at x +3, z
        // -3 and phase 0.5 at x 0, z -6, before the descent.
        p.z += width * (Mathf::Cos(a) - 1.0f);
    }
    return p;
}

void EnemySweepMotion::Update() {
    if (!started) Begin();
}

void EnemySweepMotion::Begin() {
    started = true;
    anchor = transform().position();
    owner_ = GetComponent<EnemySweep>();
    motion.Kill();
    motion = Tweens::To([] { return 0.0f; },
                        [this](float phase) {
                            transform().SetPosition(PositionAt(phase, motion.Elapsed(true)));
                            if (EnemySweep* e = owner_.Get()) e->PlaceHealthBar();
                        },
                        1.0f, period)
                 .SetEase(Ease::Linear)
                 .SetLoops(-1, LoopType::Restart)
                 .SetTarget(this);
}
