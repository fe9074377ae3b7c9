/*
 * Runs the warning as a chain of tweens in which each stage starts the next from its completion
 * callback: the group's fade-in starts the stripes, the tint pulse and the blinking, and the first
 * label's blink starts the fade-out. Awake stores the group and the tint's alpha that
 * StartBlinkingTexts relies on, so the object has to be awake before that call. Restarting kills
 * the old tweens and resets their values first.
 */
#include "ui/BossIncomingOverlayController.h"

#include "audio/SoundManager.h"
#include "core/GameManager.h"
#include "core/GameSingleton.h"
#include "platform/localization/Localization.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"

void BossIncomingOverlayController::Awake() {
    canvasGroup = GetComponent<CanvasGroup>();
    if (Image* overlay = overlayImage.Get()) overlayAlpha_ = overlay->color.a;
}

void BossIncomingOverlayController::Start() {
    // Only y is set; the stripes' scroll animates x alone, so this height survives each warning.
    if (GameSingleton::IsiPhoneX())
        if (RectTransform* top = topLines.Get())
            top->SetAnchoredPosition(Vec2(top->anchoredPosition().x, -80.0f));
}

void BossIncomingOverlayController::OnEnable() {
    if (Text* t = levelText.Get())
        t->SetText(Localization::Term("LEVEL") + " " + std::to_string(GameManager::CurrentLevel()));
}

void BossIncomingOverlayController::StartBlinkingTexts() {
    CanvasGroup* group = canvasGroup.Get();
    if (group) {
        Tweens::Kill(group);
        group->alpha = 0.0f;
    }
    // The pulse's odd number of yoyo loops leaves the tint at its peak; every warning starts
    // from the resting alpha again, so the second boss's warning pulses like the first.
    if (Image* overlay = overlayImage.Get()) {
        Tweens::Kill(overlay);
        overlay->color.a = overlayAlpha_;
    }
    for (const Handle<RectTransform>* lines : {&topLines, &bottomLines})
        if (RectTransform* r = lines->Get()) {
            // Ends the last scroll and brings the stripes back to x = 0 well before the next
            // scroll starts at 0.5 s.
            Tweens::Kill(r);
            Tweens::AnchorPosX(*r, 0.0f, 0.01f);
        }

    AudioClipPtr clip = warningSFX;
    Sequence siren = Tweens::NewSequence();
    // Each loop plays first and waits after, so the siren sounds at 0, 0.8 and 1.6 s.
    siren.AppendCallback([clip, this] { SoundManager::PlaySFXInArray(clip, transform().position(), 1.0f); })
        .AppendInterval(0.8f);
    siren.SetLoops(3).SetTarget(this);

    if (!group) return;
    Tweens::Fade(*group, 1.0f, 0.5f).OnComplete([this, group] {
        if (RectTransform* top = topLines.Get()) Tweens::AnchorPosX(*top, 1800.0f, 30.0f);
        if (RectTransform* bottom = bottomLines.Get()) Tweens::AnchorPosX(*bottom, -1800.0f, 30.0f);
        if (Image* overlay = overlayImage.Get()) {
            Tweens::Kill(overlay);
            Tweens::Fade(*overlay, 0.15f, 0.5f).SetLoops(5, LoopType::Yoyo);
        }
        bool first = true;
        for (const Handle<Text>& h : blinkingText) {
            Text* label = h.Get();
            if (!label) continue;
            Tweens::Kill(label);
            // Six yoyo legs are an even number, so the label ends at the alpha it began with,
            // after 6 x 0.3 = 1.8 s.
            Tween blink = Tweens::Fade(*label, 0.0f, 0.3f).SetLoops(6, LoopType::Yoyo);
            if (!first) continue;
            first = false;
            // One label's end closes the overlay for all of them.
            blink.OnComplete([this, group] {
                Tweens::Fade(*group, 0.0f, 0.25f).OnComplete([this] { gameObject().SetActive(false); });
            });
        }
    });
}
