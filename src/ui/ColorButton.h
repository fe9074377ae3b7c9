#pragma once
// A button's colour sets, set in the scene: index 0 is the normal look, index 1 the
// highlight that HighlightButton blinks to.
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"

class ColorButton : public Component {
public:
    std::vector<Color> frontColor{Color::White(), Color::White()};
    std::vector<Color> outlineColor{Color::Black(), Color::Black()};
    std::vector<Color> backColor{Color::Black(), Color::Black()};
    Color frontDisableColor{0.6f, 0.6f, 0.6f, 1.0f};
    Color backDisableColor{0.35f, 0.35f, 0.35f, 1.0f};
};
