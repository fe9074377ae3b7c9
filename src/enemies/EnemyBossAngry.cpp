/*
 * The whole cycle is laid on one sequence with each step at its absolute second, so warning, shake
 * and tint can overlap and run out about when the drop to z = -2 begins.
 */
#include "enemies/EnemyBossAngry.h"

#include "platform/tween/Tweens.h"

void EnemyBossAngry::ExtraFunctionOnEnable() {
    (void)Indicator();  // made once, hidden
    Sequence s = NewBossSequence();
    Transform& t = transform();
    InsertEntry(s);
    InsertFire(s, 1.5f, 0);
    InsertShake(s, 3.0f, 1.0f);
    InsertColor(s, 3.0f, 4.0f, Color::Red());
    s.InsertCallback(3.0f, [this] { ShowCharge(false); });
    s.Insert(4.0f, Tweens::MoveZ(t, -2.0f, 0.8f));
    s.InsertCallback(4.0f, [this] { HideCharge(); });
    s.Insert(5.8f, Tweens::MoveZ(t, 20.0f, 1.0f));
    InsertColor(s, 6.0f, 6.5f, Color::White());
    InsertFire(s, 7.8f, 1);
    // The full turn ends at 7.8 + 2.5 = 10.3 s, just as the second shake starts.
    s.Insert(7.8f, Tweens::RotateBy(t, Vec3(0, -360, 0), 2.5f, Space::World));
    InsertColor(s, 10.0f, 11.0f, Color::Red());
    // This time the warning hides itself when its run ends.
    s.InsertCallback(10.0f, [this] { ShowCharge(false); });
    InsertShake(s, 10.3f, 1.0f);
    s.Insert(11.3f, Tweens::MoveZ(t, -2.0f, 0.8f));
    // This last step sets the cycle's length: 13.1 + 1.0 = 14.1 s.
    s.Insert(13.1f, Tweens::MoveZ(t, 20.0f, 1.0f));
    InsertColor(s, 13.0f, 13.5f, Color::White());
}
