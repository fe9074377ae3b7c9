#pragma once
// Group settings for a UI subtree: alpha multiplies every graphic below it; interactable
// false makes the buttons, toggles and sliders below it ignore the pointer;
// blocksRaycasts false makes the graphics below it invisible to the ray cast (pointer events
// fall through to whatever lies underneath). Nested groups multiply and AND together.
#include "platform/GameObject.h"

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// What the groups above (and on) an object say, combined.
struct CanvasGroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
// Walks up from `go` to the root; only enabled groups count.
CanvasGroupState CanvasGroupStateOf(const GameObject& go);
