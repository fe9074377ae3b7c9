/*
 * Builds the timetables of four sweeping bosses. Three share BuildSweep() and differ only in which
 * controllers they pass; the spiral one lays out its own.
 */
#include "enemies/EnemyBossLeftRight.h"

void EnemyBossLeftRight::BuildSweep(int fireAt2, int fireAt5, int fireAt12, bool onlyIfPresent) {
    Sequence s = NewBossSequence();
    InsertEntry(s);
    const int have = static_cast<int>(shotControllers.size());
    auto fire = [&](float at, int k) {
        // With one controller and onlyIfPresent set, k = 1 is dropped quietly; without the flag it
        // goes on to InsertFire().
        if (k < 0 || (onlyIfPresent && k >= have)) return;
        InsertFire(s, at, k);
    };
    fire(2.0f, fireAt2);
    fire(5.0f, fireAt5);
    fire(12.0f, fireAt12);
    InsertMoveX(s, 5.0f, 6.0f, -5.0f);
    // Ten units in 2 s keeps the 5 units a second of the one-second moves at both ends.
    InsertMoveX(s, 6.0f, 8.0f, 5.0f);
    InsertMoveX(s, 8.0f, 10.0f, -5.0f);
    InsertMoveX(s, 10.0f, 12.0f, 5.0f);
    InsertMoveX(s, 12.0f, 14.0f, -5.0f);
    InsertMoveX(s, 14.0f, 16.0f, 5.0f);
    InsertMoveX(s, 16.0f, 17.0f, 0.0f);
}

void EnemyBossLeftRight::ExtraFunctionOnEnable() {
    BuildSweep(0, -1, 1, true);
}

void EnemyBossGrow::ExtraFunctionOnEnable() {
    BuildSweep(1, -1, -1, false);
}

void EnemyBossGrow::OnStartFunction() {
    // Fired outside the sequence, so the repeats do not start it again.
    if (!shotControllers.empty()) Fire(0);
}

void EnemyBossLeftRightContinuous::ExtraFunctionOnEnable() {
    BuildSweep(1, 0, -1, false);
}

void EnemyBossLeftRightSpiral::ExtraFunctionOnEnable() {
    Sequence s = NewBossSequence();
    InsertEntry(s);
    InsertFire(s, 1.0f, 0);
    InsertEscort(s, 3.0f, 0);
    InsertMoveX(s, 3.0f, 4.0f, -5.0f);
    InsertEscort(s, 4.0f, 0);
    InsertMoveX(s, 4.0f, 6.0f, 5.0f);
    InsertEscort(s, 6.0f, 1);
    InsertMoveX(s, 6.0f, 7.0f, 0.0f);
}
