#pragma once
// The enemy weapons' share of the scene: builds the enemy bullet, gun and shooting-enemy
// templates from content/weapons.json, files the shooting enemies' pools in
// MasterPoolManager under their NormalType, and puts the volumes that take back enemy
// bullets around the playfield.
//
// The content is read and validated once per process. A bad value is logged with the file,
// field and reason, and the built-in weapons play instead.
#include "platform/Prefab.h"

class ContentFile;
class MasterPoolManager;
class Scene;

void BuildWeaponsScene(Scene& scene, MasterPoolManager& pools);
// A boss's missile launcher (an EnemyGunMissile with its missile, ground marker and blast):
// instantiate it under the boss where the tube should sit and call StartShootWithDelay.
Prefab MissileLauncherTemplate();
// A boss's laser grid (a BulletEnemyLaserGrid with its bars): instantiate it under the
// boss (or at the field's middle) and call StartAppearing for each attack.
Prefab LaserGridTemplate();
// The explosion a bomb enemy leaves where it dies (a BulletEnemyExplode with its effect):
// instantiate it at the place, or call BulletEnemyExplode::Spawn to give it a damage.
Prefab BombExplosionTemplate();
// Reads and checks content/weapons.json now (the first build does it otherwise).
void LoadWeaponsContent();
// Checks a weapons file as given; raises ContentError naming the file, field and reason.
void CheckWeaponsContent(const ContentFile& weapons);
// Checks the built-in fallback (it must always read).
void CheckBuiltInWeaponsContent();
