#pragma once
// The pressed look of the game's buttons: child 0 is the back plate, child 1 the front plate
// (with an outline); pressing lowers the front plate onto the back one, releasing raises it.
// Sliding a held finger off raises the plate, sliding back on lowers it again; lifting the
// finger anywhere releases. The click itself is the Button's business.
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "ui/ColorButton.h"

class MyButton : public Component,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerEnterHandler,
                 public PointerExitHandler {
public:
    static constexpr float kPressDepth = 8.0f;

    std::vector<Handle<Image>> buttonChildrenObjects;
    std::vector<Vec2> originalChildrenPos;
    bool buttonPressed = false;
    Handle<ColorButton> colorButton;
    bool highlightDebug = false;
    bool isBlinking = false;
    int indexBlinking = 0;

    void Start() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

    void PressButton();
    void ReleaseButton();
    void ResetButtonToOriginalColor();
    void HighlightButton();
    void Stophighlight();
    void DisableButton();
    void EnableButton();

protected:
    // Fills the children lists once (also before the first frame, when a look operation
    // comes first).
    void CollectChildren();
    void ApplyColors(const Color& back, const Color& front, const Color& outline);
    bool collected_ = false;
};
