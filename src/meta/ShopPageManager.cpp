/*
 * Runs purchases around one overlay: a buy press fades it in, and a reported success or the OK
 * button of the failure notice fades it out. A success goes from product id to pack index to
 * amount, is shown by Grant, booked through GameManager, and then announced by an event. The
 * amounts come from the tables below, and Start has to copy them before a grant reads them, as
 * they are 0 until then.
 */
#include "meta/ShopPageManager.h"

#include "audio/SoundManager.h"
#include "core/CONSTANTS.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/GameSingleton.h"
#include "enemies/CoinUIAnimationController.h"
#include "platform/localization/Localization.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

// Position is the pack index, shared with the product ids and the labels, so all must keep the
// same order. A missing entry would still compile and count as 0.
constexpr std::array<int, ShopPageManager::kCoinPacks> kCoinAmounts = {
    CONSTANTS::EXTRA_COIN_TIER_1, CONSTANTS::EXTRA_COIN_TIER_2, CONSTANTS::EXTRA_COIN_TIER_3};
constexpr std::array<int, ShopPageManager::kBoltPacks> kBoltAmounts = {
    CONSTANTS::EXTRA_BOLT_TIER_1, CONSTANTS::EXTRA_BOLT_TIER_2, CONSTANTS::EXTRA_BOLT_TIER_3,
    CONSTANTS::EXTRA_BOLT_TIER_4};

// Compares text, not pointers, because productID is a std::string. The second id in a table gives
// 1, an unknown one gives -1, which callers must test before indexing.
template <size_t N>
int PackOf(const std::array<const char*, N>& ids, const std::string& productID) {
    for (size_t i = 0; i < N; ++i)
        if (productID == ids[i]) return static_cast<int>(i);
    return -1;
}

template <size_t N>
void ShowAmounts(const std::array<Handle<Text>, N>& labels, const std::array<int, N>& amounts) {
    // Labels not set in the scene are skipped. The float conversion keeps whole amounts exact up
    // to 16,777,216.
    for (size_t i = 0; i < N; ++i)
        if (Text* t = labels[i].Get()) t->SetText(GameManager::CurrencyToString(static_cast<float>(amounts[i])));
}

void SetActive(const Handle<GameObject>& obj, bool active) {
    if (GameObject* g = obj.Get()) g->SetActive(active);
}

}  // namespace

int ShopPageManager::CoinPackOf(const std::string& productID) {
    return PackOf(kCoinProductIds, productID);
}

int ShopPageManager::BoltPackOf(const std::string& productID) {
    return PackOf(kBoltProductIds, productID);
}

void ShopPageManager::Start() {
    coinAmount = kCoinAmounts;
    boltAmount = kBoltAmounts;
    ShowAmounts(coinInAppRewardsText, coinAmount);
    ShowAmounts(boltInAppRewardsText, boltAmount);
    if (GameSingleton::IsiPhoneX())
        if (RectTransform* holder = verticalHolder.Get()) {
            // The holder hangs from the top: its top offset is its anchored y.
            Vec2 p = holder->anchoredPosition();
            // Moves the content down: a y of -100 becomes -180. It belongs in Start, not OnEnable,
            // or the drop would add up each time the page is opened.
            p.y -= kTallScreenDrop;
            holder->SetAnchoredPosition(p);
        }
    Base_UI::Start();
}

void ShopPageManager::OnEnable() {
    Reset();
}

void ShopPageManager::Reset() {
    SetActive(coinObject, false);
    SetActive(coinBurstParticle, false);
    if (Image* overlay = purchaseOverlay.Get()) {
        // Stops a fade left from the last visit, so it does not go on changing an overlay that is
        // now hidden.
        Tweens::Kill(overlay);
        overlay->gameObject().SetActive(false);
    }
}

// ---------------------------------------------------------------- purchases

void ShopPageManager::OnPressBuyCoinButton(int) {
    SoundManager::PlayTapSFX();
    SetAllButtonsEnable(false);
    // A connected store would be asked for the pack here.
}

void ShopPageManager::OnPressBuyBoltButton(int) {
    SoundManager::PlayTapSFX();
    SetAllButtonsEnable(false);
}

void ShopPageManager::SetAllButtonsEnable(bool input) {
    Image* overlay = purchaseOverlay.Get();
    if (!overlay) return;
    // Without this, an earlier fade-out could finish during a new purchase and its callback would
    // switch the blocking overlay off.
    Tweens::Kill(overlay);
    if (input) {
        Handle<GameObject> obj = &overlay->gameObject();
        // The object stays active during the 0.1 second fade and is switched off only at its end.
        Tweens::Fade(*overlay, 0.0f, 0.1f).OnComplete([obj] { SetActive(obj, false); });
        return;
    }
    overlay->color.a = 0.0f;
    // Blocking from the press on: a second buy button pressed during the fade would send a
    // second purchase.
    overlay->gameObject().SetActive(true);
    Tweens::Fade(*overlay, kBlockingAlpha, 0.1f);
}

// Presentation only: the caller books the amount. Burst and display may each be null, and the
// sound is requested either way. The display is activated before its animation is started on it.
void ShopPageManager::Grant(GameObject* burst, GameObject* display, int amount) {
    if (burst) burst->SetActive(true);
    SoundManager::PlaySFXInArray(coinBurstSFX, transform().position(), 1.0f);
    if (display) {
        display->SetActive(true);
        if (auto* anim = display->GetComponent<CoinUIAnimationController>()) anim->AnimateAmountWithScaleDown(amount, true);
    }
}

void ShopPageManager::PurchaseCoinSuccessful(const std::string& productID) {
    // Released before the id is checked, so an unknown product does not leave the page blocked.
    SetAllButtonsEnable(true);
    const int pack = CoinPackOf(productID);
    if (pack < 0) return;  // not one of ours: nothing granted
    const int amount = coinAmount[static_cast<size_t>(pack)];
    Grant(coinBurstParticle.Get(), coinObject.Get(), amount);
    // A bought pack is what it says: no coin multiplier, not the run's coins.
    GameManager::ExtraCoinExcludeThisGameCoin(amount);
    // Raised after the amount is booked, so that listeners do not react to the balance from before
    // the purchase.
    EventManager::TriggerEvent(CONSTANTS::EVENT_COINS_CHANGES_FROM_SHOP_PAGE);
}

void ShopPageManager::PurchaseBoltSuccessful(const std::string& productID) {
    SetAllButtonsEnable(true);
    const int pack = BoltPackOf(productID);
    const int amount = pack < 0 ? 0 : boltAmount[static_cast<size_t>(pack)];
    Grant(boltBurstParticle.Get(), boltObject.Get(), amount);
    GameManager::ExtraBoltExcludeThisGameBolt(amount);
    EventManager::TriggerEvent(CONSTANTS::EVENT_BOLT_CHANGES);
}

// Leaves the overlay up; OnPressOkButtonFromPurchaseFail releases it once the player has
// acknowledged the reason.
void ShopPageManager::PurchaseFail(const std::string& reason) {
    SetActive(purchaseFailObj, true);
    SetActive(okFromFailButtonObj, true);
    if (Text* t = purchaseFailReasonText.Get()) t->SetText(reason);
}

void ShopPageManager::OnPressOkButtonFromPurchaseFail() {
    SoundManager::PlayTapSFX();
    SetActive(purchaseFailObj, false);
    SetActive(okFromFailButtonObj, false);
    SetAllButtonsEnable(true);
}

// ---------------------------------------------------------------- notice and leaving

void ShopPageManager::AnimateNotEnoughCoinsOrBolts(bool needMoreCoins, bool needMoreBolts) {
    if (Text* t = notEnoughCoinsText.Get()) {
        if (needMoreBolts)
            t->SetText(Localization::Term("Not enough gems"));
        else if (needMoreCoins)
            t->SetText(Localization::Term("Not enough coins"));
    }
    CanvasGroup* group = notEnoughCoins.Get();
    if (!group) return;
    // A repeated request starts over from transparent instead of competing with the previous fade.
    Tweens::Kill(group);
    group->alpha = 0.0f;
    group->gameObject().SetActive(true);
    Handle<CanvasGroup> h = group;
    // Fades in for 0.2 seconds, holds for 1, fades out for 0.2: 1.4 in all. The object stays
    // active at alpha 0 afterwards.
    Tweens::Fade(*group, 1.0f, 0.2f).OnComplete([h] {
        if (CanvasGroup* g = h.Get()) Tweens::Fade(*g, 0.0f, 0.2f).SetDelay(1.0f);
    });
}

void ShopPageManager::OnPressCloseButton() {
    SoundManager::PlayCancelSFX();
    GameManager::RestartGame();
    EventManager::TriggerEvent(CONSTANTS::EVENT_RESULT_LISTEN_TO_ANDROID_BACK_BUTTON);
}
