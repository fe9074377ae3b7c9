/*
 * Clamps and stores the run's figures, updates the saved best level, then drives the texts from
 * one progress value between 0 and 1. Show starts a tween that hands each new value to Paint,
 * which stores it and rewrites the labels. Hide stops both the count and the fade.
 */
#include "ui/ResultRunFigures.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GameManager.h"
#include "platform/localization/Localization.h"
#include "platform/store/Prefs.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"

void ResultRunFigures::Show(int score, int level, int coins, int bolts) {
    score_ = std::max(0, score);
    level_ = std::max(1, level);
    coins_ = std::max(0, coins);
    bolts_ = std::max(0, bolts);
    const int saved = Prefs::GetInt(kBestLevelKey, 1);
    // Saved 5 and level 7 give 7, which is written; saved 9 and level 7 keep 9 and write nothing.
    best_ = std::max({1, saved, level_});
    if (best_ != saved) Prefs::SetInt(kBestLevelKey, best_);

    gameObject().SetActive(true);
    if (CanvasGroup* g = group.Get()) {
        Tweens::Kill(g);
        g->alpha = 0.0f;
        Tweens::Fade(*g, 1.0f, 0.25f);
    }
    countUp_.Kill();
    progress_ = 0.0f;
    // Painted now because the tween waits 0.2 s, and the last run's numbers would show until then.
    Paint(0.0f);
    // The callbacks hold a handle and check it, so they do nothing once the component is gone.
    Handle<ResultRunFigures> self(this);
    countUp_ = Tweens::To([self] { return self ? self->progress_ : 1.0f; },
                          [self](float p) {
                              if (ResultRunFigures* f = self.Get()) f->Paint(p);
                          },
                          1.0f, kCountSeconds)
                   .SetDelay(0.2f)
                   .SetEase(Ease::OutCubic);
}

void ResultRunFigures::Hide() {
    countUp_.Kill();
    if (CanvasGroup* g = group.Get()) Tweens::Kill(g);
    gameObject().SetActive(false);
}

void ResultRunFigures::Paint(float progress) {
    progress_ = std::clamp(progress, 0.0f, 1.0f);
    // Rounded, not cut: 25 at progress 0.5 is 12.5 and shows as 13.
    auto part = [this](int v) { return static_cast<int>(std::lround(static_cast<double>(v) * progress_)); };
    if (Text* t = scoreLabel.Get()) t->SetText(Localization::Term("SCORE"));
    if (Text* t = scoreValue.Get()) t->SetText(std::to_string(part(score_)));
    if (Text* t = levelLabel.Get()) t->SetText(Localization::Term("LEVEL"));
    if (Text* t = levelValue.Get())
        t->SetText(std::to_string(level_) + "   " + Localization::Term("BEST") + " " + std::to_string(best_));
    if (Text* t = coinValue.Get()) t->SetText("+" + GameManager::CurrencyToString(static_cast<float>(part(coins_))));
    if (Text* t = boltValue.Get()) t->SetText("+" + GameManager::CurrencyToString(static_cast<float>(part(bolts_))));
}
