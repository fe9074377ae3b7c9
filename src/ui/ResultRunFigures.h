#pragma once
// What the run came to, on the result screen: score, level reached with the best level ever
// reached, and the coins and bolts picked up this run. The numbers count up from zero when
// the screen comes in. The best level is kept in the save ("BestLevel").
#include "platform/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

class ResultRunFigures : public Component {
public:
    static constexpr const char* kBestLevelKey = "BestLevel";
    static constexpr float kCountSeconds = 0.8f;

    Handle<Text> scoreLabel, scoreValue, levelLabel, levelValue, coinValue, boltValue;
    Handle<CanvasGroup> group;

    // Records the level as the best when it is, then counts the figures in.
    void Show(int score, int level, int coins, int bolts);
    void Hide();

    int score() const { return score_; }
    int bestLevel() const { return best_; }

private:
    void Paint(float progress);

    int score_ = 0, level_ = 1, best_ = 1, coins_ = 0, bolts_ = 0;
    float progress_ = 0.0f;
    Tween countUp_;
};
