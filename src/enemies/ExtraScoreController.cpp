#include "enemies/ExtraScoreController.h"

#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"

void ExtraScoreController::Awake() {
    if (!scoreText) scoreText = GetComponentInChildren<Text>(true);
}

void ExtraScoreController::SetColor(ScoreType scoreType) {
    const size_t i = static_cast<size_t>(scoreType);
    if (i >= colorList.size()) return;
    color = colorList[i];
    if (Text* label = scoreText.Get()) label->color = color;
}

void ExtraScoreController::SetText(const std::string& extraScoreText) {
    text = extraScoreText;
    if (Text* label = scoreText.Get()) label->SetText(extraScoreText);
}

void ExtraScoreController::OnEnable() {
    Transform& t = transform();
    Tweens::Kill(&gameObject());
    t.SetLocalScale(Vec3(0.0f));
    if (Text* label = scoreText.Get()) label->color = color;
    // The rise starts with the growth and is cut short when the popup goes; it fades as it
    // shrinks, so a quick run of hits does not leave a stack of numbers behind.
    Tweens::Scale(t, kShownScale * emphasis, 0.1f)
        .OnStart([&t] { Tweens::LocalMoveY(t, kRise, 1.0f).SetRelative(); })
        .OnComplete([this, &t] {
            if (Text* label = scoreText.Get()) Tweens::Fade(*label, 0.0f, 0.25f).SetDelay(0.35f);
            Tweens::Scale(t, 0.0f, 0.1f).SetDelay(0.5f).OnComplete([this] { gameObject().SetActive(false); });
        });
}

void ExtraScoreController::OnDisable() {
    Tweens::Kill(&gameObject());
}
