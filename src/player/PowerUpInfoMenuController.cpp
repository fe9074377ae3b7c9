/*
 * Shows a short message by sliding the text in from the right and its background from the left,
 * holding both for a second and sliding them out. The background's sequence also hides the whole
 * panel at the end.
 */
#include "player/PowerUpInfoMenuController.h"

#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

void PowerUpInfoMenuController::ShowPowerUpInfo(const std::string& powerUpName) {
    gameObject().SetActive(true);
    if (Text* text = powerUpInfo.Get()) {
        text->SetText(powerUpName);
        RectTransform& r = text->rectTransform();
        // A repeated call restarts the slide instead of competing with the one still running.
        Tweens::Kill(&r);
        r.SetAnchoredPosition(Vec2(1000.0f, r.anchoredPosition().y));
        Sequence s = Tweens::NewSequence();
        s.Append(Tweens::AnchorPosX(r, 0.0f, 0.25f).SetEase(Ease::OutCirc));
        s.AppendInterval(1.0f);
        s.Append(Tweens::AnchorPosX(r, -100.0f, 0.25f).SetEase(Ease::InCirc));
        s.SetTarget(&r);
    }
    if (Image* back = background.Get()) {
        RectTransform& r = back->rectTransform();
        // Needed for the callback too: the earlier message's hide would switch the panel off
        // during the new one.
        Tweens::Kill(&r);
        r.SetAnchoredPosition(Vec2(-1000.0f, r.anchoredPosition().y));
        Handle<GameObject> self(&gameObject());
        Sequence s = Tweens::NewSequence();
        s.Append(Tweens::AnchorPosX(r, 0.0f, 0.25f).SetEase(Ease::OutCirc));
        s.AppendInterval(1.0f);
        s.Append(Tweens::AnchorPosX(r, 1000.0f, 0.25f).SetEase(Ease::InCirc));
        s.SetTarget(&r);
        // Runs after 0.25 + 1 + 0.25 = 1.5 s, the same length as the text's sequence, so both have
        // finished.
        s.OnComplete([self] {
            if (GameObject* g = self.Get()) g->SetActive(false);
        });
    }
}
