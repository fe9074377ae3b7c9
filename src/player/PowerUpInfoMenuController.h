#pragma once
// A small caption naming a power-up: its text slides in from the right while its
// background slides in from the left, both hold for a second and slide on out, and the
// caption hides itself.
#include <string>

#include "platform/GameObject.h"

class Image;
class Text;

class PowerUpInfoMenuController : public Component {
public:
    Handle<Text> powerUpInfo;
    Handle<Image> background;

    void ShowPowerUpInfo(const std::string& powerUpName);
};
