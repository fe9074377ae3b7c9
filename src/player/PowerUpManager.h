#pragma once
// Power-up levels and their records.
#include "platform/GameObject.h"

class PowerUpManager : public Component {
public:
    void PlayerPrestige();
    // The power-up page's upgrade badge (the result screen refreshes it); nothing to show yet.
    void UpdateNotificationBadge() {}
};
