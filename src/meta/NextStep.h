#pragma once
// A next-step card of the result screen: one suggestion of what to do after a run. Each
// kind decides for itself whether it wants to be shown (ShouldShow) and handles its own
// button; NextStepManager picks at most three in child order and slides them in.
#include <string>
#include <vector>

#include "platform/GameObject.h"

class NextStepManager;
class RectTransform;
class Text;

class NextStep : public Component {
public:
    Handle<NextStepManager> nextStepManagerInstance;
    Handle<RectTransform> nextStepObj;  // the card's rectangle, slid along X

    virtual bool ShouldShow() { return false; }
    virtual void ExtraAwakeMethods() {}
    virtual void OnChangeLanguage() {}

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void SlidesInWithDelay(float delay);

private:
    void Unsubscribe();
    int languageListener_ = 0;
};

// Suggests another hero vehicle; its button opens the vehicle page.
class NextStepChangeHero : public NextStep {
public:
    bool ShouldShow() override { return true; }
    void OnPressChangeHeroButton();
};

// A gameplay tip drawn at random each time it is shown, and again when the language changes.
class NextStepTip : public NextStep {
public:
    std::vector<std::string> tipList;  // terms of the locale tables
    Handle<Text> tipText;
    bool ShouldShow() override;
    void OnChangeLanguage() override;

private:
    void DrawTip();
};

// Suggests the shop.
class NextStepVisitShop : public NextStep {
public:
    Handle<GameObject> shopButton;
    bool ShouldShow() override { return true; }
    void OnPressShopButton();
};

// Offers to double (then triple) this run's coins with a rewarded video: shown only when the
// run earned at least 20 coins and a video is available, which in this version is never.
class NextStepDoubleEarnings : public NextStep {
public:
    Handle<Text> coinCollected;
    Handle<Text> doubleCoinText;
    Handle<GameObject> coinObject;
    Handle<GameObject> adsButton;
    Handle<GameObject> doubleCoinsHolder;
    int successWatchAds = 0;  // videos watched on this card

    bool ShouldShow() override;
    void OnChangeLanguage() override;
    void OnPressWatchAdsToDoubleCoins();
    // The reward of one watched video (public for tests: no video exists in this version).
    void SuccessWatchAds();
};
