#pragma once
// Power-up levels and their records.
#include "platform/GameObject.h"

class PowerUpManager : public Component {
public:
    void PlayerPrestige();
};
