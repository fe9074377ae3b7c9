#pragma once
// Slot markers inside a wave. A slot is only a position; its mesh, if the template gives it
// one, is for looking at a layout and is switched off when the slot starts.
#include "platform/GameObject.h"

class SpawnerLocation : public Component {
public:
    void Start() override;
};

// A slot of a wave: the enemy placed in it, empty while free. Occupancy is cleared only
// when the finished wave instance is reused (WaveManager::ResetForReuse).
class EnemySpawnerLocation : public SpawnerLocation {
public:
    Handle<GameObject> activeEnemy;

    bool IsFree() const { return !activeEnemy.WasSet(); }
};
