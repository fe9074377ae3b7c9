#pragma once
// The normal enemy kinds; each value names a pooled template (MasterPoolManager index).
enum class NormalType : int {
    Enemy01 = 0,
    Enemy02 = 1,
    Enemy03 = 2,
    Enemy04 = 3,
    EnemyAngry = 4,
    EnemyBomb = 5,
    EnemyCheeky = 6,
    EnemyDrop = 7,
    EnemyGalaga = 8,
    EnemyJumpy = 9,
    EnemyPortal = 10,
    EnemyShoot = 11,
    EnemySway = 12,
    EnemySweep = 13,
    EnemySweepRound = 14,
    EnemyGalagaBonus = 15,
    EnemyLazerGateLong = 16,
    EnemyLazerGateShort = 17,
    EnemyLazerGateShortRight = 18,
    EnemyEmpty = 19,  // a placeholder the wave does not treat as an enemy
    EnemyShootTarget = 20,
};
inline constexpr int kNormalTypeCount = 21;
