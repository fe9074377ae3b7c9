#pragma once
// The events raised in play, resolved once (see EventId): raise them through these handles
// so a kill, a pickup or a steer costs the bus an index, not a name look-up.
#include "core/CONSTANTS.h"
#include "core/EventId.h"

namespace GameEvents {
inline const EventId ShootTotal{CONSTANTS::M_SHOOT_TOTAL};
inline const EventId ShootBoss{CONSTANTS::M_SHOOT_BOSS};
inline const EventId ShootUsingEnemyBomb{CONSTANTS::M_SHOOT_ENEMY_BOMB_TOTAL};
inline const EventId WaveCleared{CONSTANTS::M_WAVE_CLEARED};
inline const EventId ContinueTotal{CONSTANTS::M_CONTINUE_TOTAL};
inline const EventId CollectBolts{CONSTANTS::M_COLLECT_BOLTS};
inline const EventId CollectCoinMagnetPowerUp{CONSTANTS::M_COLLECT_COIN_MAGNET_POWER_UP};
inline const EventId CollectPowerUp{CONSTANTS::M_COLLECT_POWER_UP};
inline const EventId TimerEnd{CONSTANTS::M_TIMER_END};
inline const EventId BossSlimeDestroyed{CONSTANTS::EVENT_BOSS_SLIME_DESTROYED};
inline const EventId ReleaseFingerToReleaseSpc{CONSTANTS::EVENT_RELEASE_FINGER_TO_RELEASE_SPC};
inline const EventId PlayerSteered{CONSTANTS::EVENT_PLAYER_STEERED};
}  // namespace GameEvents
