#pragma once
// A floating value popup (damage numbers, coin gains) on the world canvas.
#include <string>
#include <vector>

#include "core/ScoreType.h"
#include "platform/GameObject.h"

class ExtraScoreController : public Component {
public:
    std::vector<Color> colorList{Color::White(), Color::Yellow()};
    Color color = Color::White();
    std::string text;  // the label's text (the label comes with the popup work)
    // How long a popup shows before it frees itself (its rise-and-fade comes later).
    float lifetime = 1.0f;

    void SetColor(ScoreType scoreType);
    void OnEnable() override;
    void OnDisable() override;
};
