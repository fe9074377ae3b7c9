#pragma once
// The UI row a mission shows itself in: description, progress bar and reward. Each mission
// creates its own row from its template when it is created; the row only holds references,
// the mission drives it.
#include <array>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class MissionPlaceholder : public Component {
public:
    Handle<Image> progressImage;  // filled image, 0..1
    // [0] the bar while in progress, [1] once complete.
    std::array<Color, 2> progressColor{Color::White(), Color::White()};
    Handle<Text> missionDescriptionText;
    // Indexed by MissionReward: the amount label and the icon of each currency.
    std::array<Handle<Text>, 2> rewardDescription;
    std::array<Handle<GameObject>, 2> rewardObject;
};
