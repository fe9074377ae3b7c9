#pragma once
// The shop page: packs of coins and bolts sold for real money through the platform's store.
// It fills in the pack sizes, blocks the page while a purchase is under way, grants a pack
// when the store reports success (by product id), shows the store's failure reason, and can
// flash a notice that the player lacks coins or bolts.
//
// No store is connected in this version: a buy button only blocks the page (nothing ever
// reports success or failure), so a page that reaches the purchasing state stays blocked
// until its close button, which restarts the run, is pressed. The grant and failure
// operations are where a store plugs in.
//
// The game controller opens the page (ShowShopPageWithNotEnoughCoinOrBolt): from the result
// screen's "visit the shop" card and whenever a payment offered the shop and fell short.
#include <array>
#include <string>

#include "platform/GameObject.h"
#include "platform/audio/AudioClip.h"
#include "ui/Base_UI.h"

class CanvasGroup;
class Image;
class RectTransform;
class Text;

class ShopPageManager : public Base_UI {
public:
    static constexpr int kCoinPacks = 3;
    static constexpr int kBoltPacks = 4;
    // The store product ids the grant operations recognise, pack by pack.
    static constexpr std::array<const char*, kCoinPacks> kCoinProductIds = {
        "com.varnhold.gorlund.coins.tier1", "com.varnhold.gorlund.coins.tier2", "com.varnhold.gorlund.coins.tier3"};
    static constexpr std::array<const char*, kBoltPacks> kBoltProductIds = {
        "com.varnhold.gorlund.bolts.tier1", "com.varnhold.gorlund.bolts.tier2", "com.varnhold.gorlund.bolts.tier3",
        "com.varnhold.gorlund.bolts.tier4a"};
    // How far the content sits lower on a tall screen.
    static constexpr float kTallScreenDrop = 80.0f;
    static constexpr float kBlockingAlpha = 0.4f;

    // --- scene data ---
    Handle<RectTransform> verticalHolder;
    std::array<Handle<GameObject>, kCoinPacks> coinInAppButton;
    std::array<Handle<GameObject>, kBoltPacks> boltInAppButton;
    std::array<Handle<Text>, kCoinPacks> coinInAppRewardsText;
    std::array<Handle<Text>, kBoltPacks> boltInAppRewardsText;
    std::array<Handle<Text>, kCoinPacks> coinInAppCostsText;  // a store would fill the prices
    std::array<Handle<Text>, kBoltPacks> boltInAppCostsText;
    Handle<GameObject> coinBurstParticle;
    Handle<GameObject> boltBurstParticle;
    AudioClipPtr coinBurstSFX;
    Handle<GameObject> coinObject;  // each with a CoinUIAnimationController
    Handle<GameObject> boltObject;
    Handle<CanvasGroup> notEnoughCoins;
    Handle<Text> notEnoughCoinsText;
    AudioClipPtr countingUpSFX;  // nothing plays it
    Handle<Text> purchaseFailReasonText;
    Handle<GameObject> purchaseFailObj;
    Handle<GameObject> okFromFailButtonObj;
    Handle<Image> purchaseOverlay;

    // --- filled at the first frame ---
    std::array<int, kCoinPacks> coinAmount{};
    std::array<int, kBoltPacks> boltAmount{};

    void Start() override;
    void OnEnable() override;
    // Hides the grant displays and the purchase overlay (each time the page comes up).
    void Reset();

    // Buy buttons, by pack index (0 = the smallest).
    void OnPressBuyCoinButton(int tier);
    void OnPressBuyBoltButton(int tier);
    // false: the overlay fades in and blocks the page; true: it fades out and lets go.
    void SetAllButtonsEnable(bool input);

    // What a store reports.
    void PurchaseCoinSuccessful(const std::string& productID);
    void PurchaseBoltSuccessful(const std::string& productID);
    void PurchaseFail(const std::string& reason);
    void OnPressOkButtonFromPurchaseFail();

    // "Not enough gems" (bolts win when both are lacking) or "Not enough coins", faded in for
    // a second; with neither flag the notice shows its last text.
    void AnimateNotEnoughCoinsOrBolts(bool needMoreCoins, bool needMoreBolts);
    void OnPressCloseButton();
    void OnBackKey() override { OnPressCloseButton(); }

    // The pack a product id names (exact, case-sensitive), or -1.
    static int CoinPackOf(const std::string& productID);
    static int BoltPackOf(const std::string& productID);

private:
    void Grant(GameObject* burst, GameObject* display, int amount);
};
