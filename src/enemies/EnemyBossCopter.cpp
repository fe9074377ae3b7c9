/*
 * Lays shots, rise, escorts and descent on one repeating sequence.
 */
#include "enemies/EnemyBossCopter.h"

#include "platform/tween/Tweens.h"

void EnemyBossCopter::ExtraFunctionOnEnable() {
    Sequence s = NewBossSequence();
    InsertEntry(s, 20.0f, false);
    // Six shots 0.4 s apart, controllers 0 and 1 in turn.
    for (int i = 0; i < 6; ++i) InsertFire(s, 1.0f + 0.4f * static_cast<float>(i), i % 2);
    // The rise ends at 3.8 + 1.5 = 5.3 s, exactly when the first escort is called.
    s.Insert(3.8f, Tweens::MoveY(transform(), 4.0f, 1.5f));
    InsertEscort(s, 5.3f, 0);
    InsertEscort(s, 7.3f, 1);
    s.Insert(10.3f, Tweens::MoveY(transform(), 0.0f, 1.5f));
}
