/*
 * Gives the result screen's cards their shared slide-in and language handling, and each kind its
 * own content and button action. ShouldShow is more than a question: the tip and the
 * double-earnings cards also fill their labels in it, so it has to run before a card comes into
 * view. A language change reaches a card through OnChangeLanguage, which redraws the translated
 * text.
 */
#include "meta/NextStep.h"

#include "audio/SoundManager.h"
#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/localization/Localization.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/Ads_Controller.h"
#include "services/Firebase_Event.h"

namespace {
Localization* Loc() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->FindModule<Localization>() : nullptr;
}
// Falls back to the term itself, so a label still gets text when no localization module is
// present.
std::string Translated(const std::string& term) {
    const Localization* loc = Loc();
    return loc ? loc->Translate(term) : term;
}
}  // namespace

void NextStep::Awake() {
    if (Localization* loc = Loc()) languageListener_ = loc->AddLanguageChangedListener([this] { OnChangeLanguage(); });
    ExtraAwakeMethods();
}

void NextStep::OnDisable() {
    Unsubscribe();
}

void NextStep::OnDestroy() {
    Unsubscribe();
}

// Runs from both OnDisable and OnDestroy. An id of 0 means no subscription, so the second call
// does nothing.
void NextStep::Unsubscribe() {
    if (languageListener_ == 0) return;
    if (Localization* loc = Loc()) loc->RemoveLanguageChangedListener(languageListener_);
    languageListener_ = 0;
}

void NextStep::SlidesInWithDelay(float delay) {
    RectTransform* card = nextStepObj.Get();
    if (!card) return;
    // A slide still running on this card would pull against the new one, so it is stopped first.
    Tweens::Kill(card);
    // The card moves out to the left at once, before the delay starts, so it does not sit in its
    // final place while it waits. The swoosh is tied to the tween's start, not to this call.
    card->SetAnchoredX(-1000.0f);
    Tweens::AnchorPosX(*card, 0.0f, 0.2f).SetDelay(delay).SetEase(Ease::OutBack).OnStart([] {
        SoundManager::PlaySwooshSFX();
    });
}

// ---------------------------------------------------------------- cards

void NextStepChangeHero::OnPressChangeHeroButton() {
    SoundManager::PlayTapSFX();
    // Scene wiring: the card leads to the vehicle page, as the result screen's button does.
    GameManager::ShowVehiclePage();
}

bool NextStepTip::ShouldShow() {
    DrawTip();
    return true;
}

void NextStepTip::OnChangeLanguage() {
    DrawTip();
}

void NextStepTip::DrawTip() {
    Text* label = tipText.Get();
    // An empty list has no index to draw from, so the label keeps its text.
    if (!label || tipList.empty()) return;
    const std::string& tip = tipList[static_cast<size_t>(Random::Range(0, static_cast<int>(tipList.size())))];
    label->SetText(Translated(tip));
}

void NextStepVisitShop::OnPressShopButton() {
    SoundManager::PlayTapSFX();
    GameManager::ShowShopPageWithNotEnoughCoinOrBolt(false, false);
}

// The labels are filled before the decision, even when the card turns out not to be shown. The
// limit is inclusive: 20 coins qualify, 19 do not.
bool NextStepDoubleEarnings::ShouldShow() {
    if (Text* label = coinCollected.Get())
        label->SetText(GameManager::CurrencyToString(static_cast<float>(GameManager::ThisGameCoin())));
    OnChangeLanguage();
    return GameManager::ThisGameCoin() >= 20 && Ads_Controller::Is_Avable_Video();
}

void NextStepDoubleEarnings::OnChangeLanguage() {
    Text* label = doubleCoinText.Get();
    if (!label) return;
    // The offer follows the videos already watched: none offers X2, one offers X3, and from two on
    // the text is left alone.
    if (successWatchAds == 0) label->SetText(Translated("X2 Coins?"));
    if (successWatchAds == 1) label->SetText(Translated("X3 Coins?"));
}

void NextStepDoubleEarnings::OnPressWatchAdsToDoubleCoins() {
    SoundManager::PlayTapSFX();
    if (!Ads_Controller::Is_Avable_Video()) return;
    Handle<NextStepDoubleEarnings> self = this;
    Ads_Controller::Show_Video_Reward([self](bool watched) {
        if (NextStepDoubleEarnings* card = self.Get(); card && watched) card->SuccessWatchAds();
    });
}

// Each video pays the run's coins once more. For a run of 50 the first shows x2 and pays 50, the
// second shows x3 and pays another 50.
void NextStepDoubleEarnings::SuccessWatchAds() {
    const int n = successWatchAds;
    successWatchAds = n + 1;
    if (n == 0) Firebase_Event::Log_Event_ADS_To_Double_Coin();
    if (n == 1) Firebase_Event::Log_Event_ADS_To_Triple_Coin();
    const int runCoins = GameManager::ThisGameCoin();
    if (runCoins > 0) {
        if (Text* label = coinCollected.Get())
            label->SetText(GameManager::CurrencyToString(static_cast<float>(runCoins)) + (n == 0 ? "x2" : "x3"));
        if (GameObject* coin = coinObject.Get()) {
            Transform* t = &coin->transform();
            // With a coin object the payout waits for the end of the growth, 0.2 s delay plus 0.2
            // s tween; without one it is made at once below. Exactly one of the two paths pays.
            Tweens::Scale(*t, 1.75f, 0.2f).SetDelay(0.2f).OnComplete([t] {
                GameManager::ExtraCoinExcludeThisGameCoin(GameManager::ThisGameCoin());
                Tweens::Scale(*t, 1.0f, 0.2f).SetDelay(0.8f);
            });
        } else {
            GameManager::ExtraCoinExcludeThisGameCoin(runCoins);
        }
    }
    // The counter is already raised here, so 1 means the first video was just watched and the
    // label moves on to the next offer; after the second the offer is hidden.
    if (successWatchAds == 1)
        OnChangeLanguage();
    else if (GameObject* holder = doubleCoinsHolder.Get())
        holder->SetActive(false);
}
