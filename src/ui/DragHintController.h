#pragma once
// Teaches the one gesture of the game: a finger that slides left and right under the tank,
// with "DRAG TO STEER", shown in the menu and in play until the player has steered once.
// The player controller says so with its steered event; the save remembers it
// ("SteerHintDone"), so a player who knows never sees the hint again.
#include "platform/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

class DragHintController : public Component {
public:
    static constexpr const char* kDoneKey = "SteerHintDone";

    Handle<RectTransform> finger;  // slides across
    Handle<CanvasGroup> group;
    float menuY = -560.0f, playY = -330.0f;  // anchored height in the menu and in play

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    bool showing() const { return showing_; }

private:
    void OnSteered();
    void SetShowing(bool show);

    Handle<RectTransform> rect_;
    bool done_ = false;
    bool showing_ = false;
    Tween slide_;
};
