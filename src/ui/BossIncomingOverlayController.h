#pragma once
// The boss warning: the overlay fades in, its stripes scroll, the labels blink six times and
// the siren sounds three times 0.8 s apart; then it fades out and deactivates itself. About
// 2.5 s in all; it is re-armed each time it is activated.
#include <vector>

#include "platform/GameObject.h"
#include "platform/audio/AudioClip.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

class BossIncomingOverlayController : public Component {
public:
    std::vector<Handle<Text>> blinkingText;
    Handle<RectTransform> topLines;
    Handle<RectTransform> bottomLines;
    Handle<Image> overlayImage;
    Handle<CanvasGroup> canvasGroup;
    AudioClipPtr warningSFX;
    Handle<Text> levelText;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void StartBlinkingTexts();

private:
    float overlayAlpha_ = 0.0f;  // the tint's resting alpha, where every warning's pulse starts
};
