#pragma once
// A floating value popup (damage numbers, coin gains) on the world canvas. The game
// controller takes a free one from its list, colours it by kind, places it and sets its
// text; the popup then grows in, rises, shrinks away and deactivates itself 0.7 s after it
// appeared, which frees it for the list again.
#include <string>
#include <vector>

#include "core/ScoreType.h"
#include "platform/GameObject.h"
#include "platform/ui/Text.h"

class ExtraScoreController : public Component {
public:
    Handle<Text> scoreText;                                         // found on the popup when it is made
    std::vector<Color> colorList{Color::White(), Color::Yellow()};  // one per ScoreType

    // What the popup shows now (mirrors the label).
    Color color = Color::White();
    std::string text;

    void SetColor(ScoreType scoreType);
    void SetText(const std::string& extraScoreText);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Popups start no farther up the field than this world z, so that even at the top of
    // their rise they show below the HUD's band of counters (the scene sets it from the
    // camera's play pose; with no scene nothing is moved).
    static inline float fieldTopZ = 1e9f;
    static Vec3 InField(Vec3 position) {
        if (position.z > fieldTopZ) position.z = fieldTopZ;
        return position;
    }
    static constexpr float kRise = 3.0f;  // units the popup rises in its second

    static constexpr float kShownScale = 0.015f;
    // How big this popup shows, times kShownScale: big hits read bigger (set before it shows).
    float emphasis = 1.0f;
};
