#pragma once
// The sweeping bosses: enter, sweep the screen left and right, fire at fixed points.
//  - EnemyBossLeftRight fires controller 0 at 2 s and controller 1 at 12 s, each only if
//    it has it; sweeps 5..17 s; repeats (17 s).
//  - EnemyBossGrow: the same sweeps, fires 1 at 2 s (and 0 once when it starts); its
//    template gives it regrowths.
//  - EnemyBossLeftRightContinuous: fires 1 at 2 s and 0 at 5 s, as the sweeps begin.
//  - EnemyBossLeftRightSpiral: a short cycle (7 s) of spiral fire and escort waves.
#include "enemies/EnemyBoss.h"

class EnemyBossLeftRight : public EnemyBoss {
public:
    void ExtraFunctionOnEnable() override;
    static Needs Requirements() { return {0, 0}; }

protected:
    // The shared timetable; `fireAt2` and `fireAt5`/`fireAt12` choose the shots (−1: none).
    void BuildSweep(int fireAt2, int fireAt5, int fireAt12, bool onlyIfPresent);
};

class EnemyBossGrow : public EnemyBossLeftRight {
public:
    void ExtraFunctionOnEnable() override;
    void OnStartFunction() override;
    static Needs Requirements() { return {2, 0}; }
};

class EnemyBossLeftRightContinuous : public EnemyBossLeftRight {
public:
    void ExtraFunctionOnEnable() override;
    static Needs Requirements() { return {2, 0}; }
};

class EnemyBossLeftRightSpiral : public EnemyBoss {
public:
    void ExtraFunctionOnEnable() override;
    static Needs Requirements() { return {1, 2}; }
};
