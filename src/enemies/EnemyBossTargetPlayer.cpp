/*
 * Builds each cycle as a timed sequence in which moving, watching, firing and the charge warning
 * sit at fixed seconds. Only the ram stands apart: its target is known late, so a callback makes
 * it as a separate tween held in ram_.
 */
#include "enemies/EnemyBossTargetPlayer.h"

#include "core/GameManager.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerController.h"

void EnemyBossTargetPlayer::RememberPlayer() {
    if (PlayerController* p = GameManager::Player()) rememberedPlayerPosition = p->transform().position();
}

void EnemyBossTargetPlayer::OnDisable() {
    EnemyBossCharging::OnDisable();
    // The ram is not part of the sequence, so it needs its own kill when the boss leaves mid-ram.
    ram_.Kill();
}

void EnemyBossTargetPlayer::ExtraFunctionOnEnable() {
    (void)Indicator();
    if (PlayerController* p = GameManager::Player()) playerTarget = &p->transform();
    RememberPlayer();
    Sequence s = NewBossSequence();
    Transform& t = transform();
    s.Insert(0.0f, Tweens::Move(t, Vec3(0, 0, 20), 1.0f));
    s.Insert(0.0f, Tweens::Rotate(t, Vec3(0, 180, 0), 0.1f));
    s.InsertCallback(1.0f, [this] {
        SpawnEnemyWaves(0);
        shouldLookAtPlayerTarget = true;
    });
    InsertFire(s, 3.5f, 0);
    InsertFire(s, 3.5f, 1);
    s.InsertCallback(5.0f, [this] {
        shouldLookAtPlayerTarget = false;
        RememberPlayer();
        ShowCharge(true);
    });
    InsertColor(s, 5.0f, 6.0f, Color::Red());
    InsertShake(s, 5.5f, 1.0f);
    InsertColor(s, 6.0f, 6.5f, Color::White());
    // The spot is the one remembered at 5 s, so the ram is made then, not when the
    // sequence is built.
    s.InsertCallback(6.5f, [this] {
        ram_.Kill();
        ram_ = Tweens::Move(transform(), rememberedPlayerPosition, 0.5f);
    });
    // The ram runs from 6.5 s to 7.0 s, so this return does not overlap it.
    s.Insert(7.5f, Tweens::Move(t, Vec3(0, 0, 20), 1.0f));
}
