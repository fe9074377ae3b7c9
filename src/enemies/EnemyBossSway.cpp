/*
 * Sends the boss round a fixed ten-point path after its entry and one shot.
 */
#include "enemies/EnemyBossSway.h"

#include "platform/tween/Tweens.h"

void EnemyBossSway::OnAwakeFunction() {
    EnemyBoss::OnAwakeFunction();
    waypoints = {Vec3(7, 0, 20),  Vec3(7, 0, 0),  Vec3(-7, 0, 0),  Vec3(-7, 0, 20), Vec3(5, 0, 20),
                 Vec3(5, 0, 5),   Vec3(-5, 0, 5), Vec3(-5, 0, 15), Vec3(0, 0, 15),  Vec3(0, 0, -10)};
}

void EnemyBossSway::ExtraFunctionOnEnable() {
    // Passing false turns off the rebuild on completion; the endless SetLoops() below repeats this
    // same sequence instead, 5 + 8 = 13 s a cycle.
    Sequence s = NewBossSequence(false);
    InsertEntry(s);
    InsertFire(s, 2.0f, 0);
    s.Insert(5.0f, Tweens::Path(transform(), waypoints, 8.0f, PathType::Linear)
                       .SetEase(Ease::Linear)
                       .SetLookAhead(0.01f));
    s.SetLoops(-1, LoopType::Restart);
}
