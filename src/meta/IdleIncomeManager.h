#pragma once
// Idle income: what the player earns while the game is closed or in the background, and the
// page that pays it. The game controller opens the page after an absence of 300 s or more
// (Part of its start-up and of every return to the application) and hands it the time away;
// the page caps it at `maxAwayHour`, turns it into coins and bolts, pops the figures in and
// pays once when OK is pressed. The double button needs a rewarded video, which this
// version never has: it only flashes `feedbackText`.
//
// The absence is measured from the quit time stamp the game writes when it is paused or
// closed (and again when a payout is made), against the trusted clock, which never runs
// back: a device clock set back pays nothing, and one set forward pays at most the cap.
#include <array>

#include "platform/GameObject.h"
#include "platform/audio/AudioClip.h"
#include "ui/Base_UI.h"

class CoinEffect;
class Text;

class IdleIncomeManager : public Base_UI {
public:
    // --- scene data ---
    Handle<Text> titleText;
    Handle<Text> feedbackText;
    std::array<Handle<Text>, 2> earningText;      // [0] coins, [1] bolts
    std::array<Handle<GameObject>, 2> earningObj;  // the coin row, the bolt row
    Handle<Text> awayMessageText;
    Handle<Text> awayTimeText;
    float baseCoinEarningPerSecond = 0.05f;  // before the coin multiplier
    float baseBoltEarningPerMinute = 0.05f;
    int maxAwayHour = 8;
    Handle<GameObject> doubleEarningObj;
    Handle<GameObject> okButtonObj;
    AudioClipPtr coinBurstSFX;
    Handle<CoinEffect> m_Coin_Effect;
    Handle<CoinEffect> m_Gem_Effect;

    // --- per showing ---
    int idleCoin = 0;
    int idleBolt = 0;
    bool collected = false;
    bool maxed = false;
    float lastAwaySeconds = -1.0f;  // the time away last handed in, before the cap

    // What this scene load paid (the run summary adds them up).
    int coinsPaidThisLoad = 0;
    int boltsPaidThisLoad = 0;

    void OnDisable() override;
    void ShowIdleScreenWithAway(float inputTimeAway);
    float GetEarningEstimateForTime(float time);
    void OnPressOkButton();
    // The back key collects, as the OK button does: the page has no other way out.
    void OnBackKey() override { OnPressOkButton(); }
    void OnPressWatchAdsToDouble();
    void OnReadyOpenUI() override;
    void Perpare_Before_Close_UI() override;
    // "mm:ss", "h:mm:ss", "d:h:mm:ss" (whole seconds).
    static std::string ConvertFloatToTime(float timer);

private:
    void RewardEarning();
    void SuccessToDouble();
    void AnimateFeedback();
    void FinishAndClose();
    int shownCoins_ = 0;
    int shownBolts_ = 0;
    bool closing_ = false;
    bool showing_ = false;  // earnings shown and not paid yet
};
