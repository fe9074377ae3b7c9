// The shop page: pack sizes, grants by product id, the purchase overlay (a press blocks the
// page, and with no store connected it stays blocked until closed), the failure panel, the
// not-enough notice and the ways the page is opened.
#include <gtest/gtest.h>

#include <string>

#include "core/CONSTANTS.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/GameSingleton.h"
#include "meta/NextStep.h"
#include "meta/ShopPageManager.h"
#include "persistence/DataSaved.h"
#include "platform/Scene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/PowerUpPageController.h"
#include "player/VehiclePageController.h"
#include "services/AutoplayBot.h"
#include "support/World.h"
#include "ui/ResultManager.h"

namespace {

// The first part of the product ids. A tier name is added to make the full id, which is what a
// purchase report is compared with.
const std::string kCoins = "com.varnhold.gorlund.coins.";
const std::string kBolts = "com.varnhold.gorlund.bolts.";

// The menu of a fresh save, past the splash.
struct InMenu : World {
    InMenu() { Step(3.8f); }
    ShopPageManager& shop() { return *gm().shopPageManagerInstance; }
    // Presses the middle of the object and runs no frames, so that each test can choose how soon
    // it looks at the result.
    void TapOn(const Handle<GameObject>& g) { Tap(g->GetComponent<RectTransform>()->ScreenRect().center()); }
    // The shop opened from the menu, its first frame run.
    ShopPageManager& Open() {
        // Two false flags open the page without the notice, the way a player gets there from a
        // menu button.
        GameManager::ShowShopPageWithNotEnoughCoinOrBolt(false, false);
        Step(0.1f);
        return shop();
    }
    // Asks whether the object is really visible, parents included. An empty handle counts as not
    // visible.
    bool Up(const Handle<GameObject>& g) { return g && g->activeInHierarchy(); }
};

// Counts one named event.
struct EventCount {
    std::string name;
    int count = 0;
    explicit EventCount(std::string n) : name(std::move(n)) {
        // The listener holds this object's address, so the counter must stay in place while it
        // listens. It starts at zero for each new counter.
        EventManager::StartListening(name, EventListener(this, "count", [this] { ++count; }));
    }
    // Signs off with the same owner and name that were used to sign on. Without this the event
    // would go on calling an object that no longer exists.
    ~EventCount() { EventManager::StopListening(name, EventListener(this, "count", [] {})); }
    // A copy would not be signed on itself, yet its end would sign off under its own address.
    EventCount(const EventCount&) = delete;
    EventCount& operator=(const EventCount&) = delete;
};

// The first object of that name under `root` (depth first).
GameObject* Under(GameObject& root, const std::string& name) {
    // Goes down one branch completely before it tries the next. The root itself is not considered,
    // and null comes back when no object has the name.
    for (Transform* child : root.transform().children()) {
        if (child->gameObject().name() == name) return &child->gameObject();
        if (GameObject* g = Under(child->gameObject(), name)) return g;
    }
    return nullptr;
}

// Expected amounts go through the game's own formatting, so they are shortened in the same way as
// the shown ones.
std::string Amount(int v) {
    return GameManager::CurrencyToString(static_cast<float>(v));
}

}  // namespace

TEST(ShopPage, ShowsThePackSizesAndSitsLowerOnATallScreen) {
    for (bool tall : {false, true}) {
        InMenu w;
        ShopPageManager& shop = w.shop();
        // Set before the page is first opened, because the lowering happens on opening. The
        // resting height is read at the same point for the comparison.
        GameSingleton::instance->isIphoneX = tall;
        const float top = shop.verticalHolder->anchoredPosition().y;
        w.Open();
        const char* const coins[] = {"1K", "4.8K", "12K"};
        const char* const bolts[] = {"100", "480", "900", "2K"};
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(shop.coinInAppRewardsText[i]->text, coins[i]) << i;
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(shop.boltInAppRewardsText[i]->text, bolts[i]) << i;
        // On the tall screen the page sits 80 lower. Lowering it on each opening would give 160
        // the second time, which the check after the reopening would catch.
        EXPECT_FLOAT_EQ(shop.verticalHolder->anchoredPosition().y, tall ? top - 80.0f : top) << tall;
        // Opened again: lowered once only.
        GameManager::HideShopPage();
        w.Open();
        EXPECT_FLOAT_EQ(shop.verticalHolder->anchoredPosition().y, tall ? top - 80.0f : top) << tall;
    }
}

TEST(ShopPage, AGrantIsThePackOfThatExactIdWithoutMultiplierAndBoltsAlwaysBurst) {
    struct Case {
        std::string id;
        bool bolt;
        int coins, bolts;  // added
        bool burst;
    };
    const Case cases[] = {
        {kCoins + "tier1", false, 1000, 0, true},
        {kCoins + "tier2", false, 4800, 0, true},
        {kCoins + "tier3", false, 12000, 0, true},
        {kCoins + "TIER2", false, 0, 0, false},  // the comparison is exact
        {kBolts + "tier1", false, 0, 0, false},  // a bolt pack is no coin pack
        {"", false, 0, 0, false},
        {kBolts + "tier1", true, 0, 100, true},
        {kBolts + "tier3", true, 0, 900, true},
        {kBolts + "tier4a", true, 0, 2000, true},
        {kBolts + "tier4", true, 0, 0, true},  // unknown: the burst plays, 0 bolts
        {kCoins + "tier2", true, 0, 0, true},
    };
    InMenu w;
    ShopPageManager& shop = w.Open();
    // A multiplier that would be hard to miss: were it applied, the first coin pack would add 7000
    // and not 1000.
    w.gm().coinMultiplier = 7;
    for (const Case& c : cases) {
        // The effects of the case before are switched off, so that whatever is visible afterwards
        // was started by this report.
        for (const Handle<GameObject>* g :
             {&shop.coinBurstParticle, &shop.boltBurstParticle, &shop.coinObject, &shop.boltObject})
            (*g)->SetActive(false);
        // Made anew for each case, so the counts start at zero and an event from an earlier case
        // is not carried over.
        EventCount coinEvents(CONSTANTS::EVENT_COINS_CHANGES);
        EventCount boltEvents(CONSTANTS::EVENT_BOLT_CHANGES);
        const int coins = DataSaved::Get_Sum_Coin(), bolts = DataSaved::Get_Sum_Gem();
        // Only there to put the blocking overlay up. The grant follows the reported id and not the
        // button pressed, so the first coin button serves the bolt cases too.
        shop.OnPressBuyCoinButton(0);
        if (c.bolt)
            shop.PurchaseBoltSuccessful(c.id);
        else
            shop.PurchaseCoinSuccessful(c.id);
        EXPECT_EQ(DataSaved::Get_Sum_Coin(), coins + c.coins) << c.id;
        EXPECT_EQ(DataSaved::Get_Sum_Gem(), bolts + c.bolts) << c.id;
        EXPECT_EQ(GameManager::ThisGameCoin(), 0) << "not the run's coins";
        EXPECT_EQ(GameManager::ThisGameGem(), 0);
        const Handle<GameObject>& burst = c.bolt ? shop.boltBurstParticle : shop.coinBurstParticle;
        const Handle<GameObject>& display = c.bolt ? shop.boltObject : shop.coinObject;
        EXPECT_EQ(w.Up(burst), c.burst) << c.id;
        EXPECT_EQ(w.Up(display), c.burst) << c.id;
        // Coins announce a change only when the id was known. Bolts do so for any report, even one
        // that adds 0.
        EXPECT_EQ(coinEvents.count, !c.bolt && c.burst ? 1 : 0) << c.id;
        EXPECT_EQ(boltEvents.count, c.bolt ? 1 : 0) << c.id;
        // Long enough for the amount to finish counting up and for the overlay to be gone. An
        // unknown bolt id still runs its display, and that has to end at 0.
        w.Step(0.7f);
        if (c.burst) {
            Text* shown = display->GetComponentInChildren<Text>();
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->text, Amount(c.bolt ? c.bolts : c.coins)) << "counted up: " << c.id;
        }
        // Any report lets go of the page, a grant or not.
        EXPECT_FALSE(shop.purchaseOverlay->gameObject().activeSelf()) << c.id;
    }
}

TEST(ShopPage, ABuyPressBlocksThePageAndWithNoStoreItStaysBlockedUntilClosed) {
    InMenu w;
    ShopPageManager& shop = w.Open();
    const int coins = DataSaved::Get_Sum_Coin(), bolts = DataSaved::Get_Sum_Gem();
    GameManager* before = GameManager::instance.Get();
    w.TapOn(shop.coinInAppButton[1]);
    w.Frames(1);
    Image& overlay = *shop.purchaseOverlay;
    EXPECT_TRUE(overlay.gameObject().activeSelf()) << "blocking from the press on";
    w.Step(0.2f);
    // The overlay blocks from the first frame but darkens gradually, and has reached its full 0.4
    // after a fifth of a second.
    EXPECT_NEAR(overlay.color.a, 0.4f, 1e-4f);
    // Nothing reports back; another buy button is out of reach under the overlay.
    w.Step(20.0f);
    // Aimed at the place of the bolt button, but the overlay lies above it and takes the press. A
    // press that got through would start the darkening again, and the value would then not be at
    // 0.4 after two frames.
    w.TapOn(shop.boltInAppButton[3]);
    w.Frames(2);
    EXPECT_TRUE(overlay.gameObject().activeSelf());
    EXPECT_NEAR(overlay.color.a, 0.4f, 1e-4f) << "the second press never reached its button";
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), coins);
    EXPECT_EQ(DataSaved::Get_Sum_Gem(), bolts);
    // The close button sits above the overlay: it leaves, and leaving restarts the run.
    EventCount back(CONSTANTS::EVENT_RESULT_LISTEN_TO_ANDROID_BACK_BUTTON);
    // Searched under the shop only, so that a button of the same name on another page cannot be
    // picked.
    GameObject* close = Under(shop.gameObject(), "CloseButton");
    ASSERT_NE(close, nullptr);
    w.TapOn(close);
    w.Frames(2);
    EXPECT_EQ(back.count, 1);
    // The shop and overlay references belong to the old scene now, which is why the last check
    // asks the new GameManager for its shop.
    EXPECT_NE(GameManager::instance.Get(), before) << "the scene was loaded anew";
    w.Step(1.0f);
    EXPECT_EQ(GameManager::CurrentState(), GameState::MenuState);
    EXPECT_FALSE(w.gm().shopPageManagerInstance->gameObject().activeInHierarchy());
}

TEST(ShopPage, AFailedPurchaseShowsTheStoresReasonUntilOkThenLetsGo) {
    InMenu w;
    ShopPageManager& shop = w.Open();
    w.TapOn(shop.boltInAppButton[0]);
    w.Step(0.2f);
    // Reported by hand, in the store's place. The press before it matters: it puts up the overlay
    // that has to stay behind the panel.
    shop.PurchaseFail("Payment declined");
    EXPECT_TRUE(w.Up(shop.purchaseFailObj));
    EXPECT_TRUE(w.Up(shop.okFromFailButtonObj));
    EXPECT_EQ(shop.purchaseFailReasonText->text, "Payment declined");
    EXPECT_TRUE(shop.purchaseOverlay->gameObject().activeSelf()) << "still blocked behind the panel";
    w.TapOn(shop.okFromFailButtonObj);
    w.Frames(1);
    EXPECT_FALSE(w.Up(shop.purchaseFailObj));
    EXPECT_FALSE(w.Up(shop.okFromFailButtonObj));
    w.Step(0.2f);
    // The panel goes with the press, while the overlay is given a fifth of a second to fade before
    // the page must be free again.
    EXPECT_FALSE(shop.purchaseOverlay->gameObject().activeSelf());
    // The page takes presses again.
    w.TapOn(shop.coinInAppButton[0]);
    w.Frames(1);
    EXPECT_TRUE(shop.purchaseOverlay->gameObject().activeSelf());
}

TEST(ShopPage, TheNoticeNamesWhatIsLackingBoltsFirstAndFadesAfterASecond) {
    struct Case {
        bool coins, bolts;
        const char* text;
    };
    // In order on one page: with neither flag the notice keeps its last text.
    const Case cases[] = {{true, true, "Not enough gems"},
                          {true, false, "Not enough coins"},
                          {false, true, "Not enough gems"},
                          {false, false, "Not enough gems"}};
    InMenu w;
    ShopPageManager& shop = w.Open();
    CanvasGroup& notice = *shop.notEnoughCoins;
    for (const Case& c : cases) {
        // Each call starts the notice over from invisible, after the one before has fully faded.
        // When both are lacking, the bolts are named.
        shop.AnimateNotEnoughCoinsOrBolts(c.coins, c.bolts);
        EXPECT_EQ(shop.notEnoughCoinsText->text, c.text) << c.coins << c.bolts;
        EXPECT_TRUE(notice.gameObject().activeInHierarchy());
        EXPECT_FLOAT_EQ(notice.alpha, 0.0f);
        w.Step(0.25f);
        // Fully visible after 0.25 s, still so at 1.15 s and gone at 1.5 s. The three steps add up
        // to exactly those times, so changing one moves the later checks as well.
        EXPECT_FLOAT_EQ(notice.alpha, 1.0f);
        w.Step(0.9f);  // 1.15 s
        EXPECT_FLOAT_EQ(notice.alpha, 1.0f);
        w.Step(0.35f);  // 1.5 s
        EXPECT_FLOAT_EQ(notice.alpha, 0.0f);
    }
    EXPECT_FALSE(notice.blocksRaycasts) << "the notice never takes a press";
}

TEST(ShopPage, TheVisitShopCardAndTheResultsShopButtonOpenItWithoutANotice) {
    for (const char* from : {"card", "tab"}) {
        InMenu w;
        GameManager::StartGame();
        GameManager::SetGameOver();
        w.Step(2.0f);
        GameManager::RejectOrContinueCountdownFinish();
        w.Step(2.5f);
        // Turned into a string first, because comparing two plain character pointers would compare
        // addresses and not the text.
        if (std::string(from) == "card") {
            NextStepVisitShop* card = w.engine().scene().FindObjectOfType<NextStepVisitShop>();
            ASSERT_NE(card, nullptr);
            ASSERT_TRUE(card->gameObject().activeInHierarchy());
            w.Step(0.5f);  // slid in
            w.TapOn(card->shopButton);
        } else {
            w.Step(0.5f);  // the buttons popped in
            // The main menu has an object called "Tabs" too, so the search begins at the result
            // screen and goes down from there to its shop button.
            GameObject* tabs = Under(*w.engine().scene().Find("Result"), "Tabs");
            ASSERT_NE(tabs, nullptr);
            GameObject* tab = Under(*tabs, "ShopButton");
            ASSERT_NE(tab, nullptr);
            w.TapOn(tab);
        }
        w.Frames(2);
        ShopPageManager& shop = w.shop();
        EXPECT_TRUE(shop.gameObject().activeInHierarchy()) << from;
        EXPECT_FALSE(shop.notEnoughCoins->gameObject().activeSelf()) << from;
        EXPECT_EQ(GameManager::CurrentState(), GameState::GameOverState) << "a page over the result leaves the state";
    }
}

TEST(ShopPage, APaymentThatOffersTheShopAndFallsShortOpensItOverThePageThatAsked) {
    InMenu w;
    // The vehicle page: an upgrade for coins, nothing in the purse.
    GameManager::ShowVehiclePage();
    w.Step(1.5f);
    auto* vehicles = w.engine().scene().FindObjectOfType<VehiclePageController>();
    ASSERT_NE(vehicles, nullptr);
    // Emptied after the page is open and right before the press, so that any price is too high and
    // the payment must fall short.
    DataSaved::Set_Sum_Coin(0, true);
    DataSaved::Set_Gem(0, true);
    vehicles->OnPressUpgradeAttack();
    w.Frames(1);
    ShopPageManager& shop = w.shop();
    ASSERT_TRUE(shop.gameObject().activeInHierarchy());
    EXPECT_EQ(shop.notEnoughCoinsText->text, "Not enough coins");
    // The shop lies over the vehicle page and does not change the state, so the game still counts
    // as being on the upgrade screen.
    EXPECT_EQ(GameManager::CurrentState(), GameState::UpgradeScreenState);
    // Among siblings the later one is drawn on top, so the shop needs the higher index to cover
    // the page that asked.
    EXPECT_GT(shop.transform().GetSiblingIndex(), vehicles->transform().GetSiblingIndex()) << "drawn over it";
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), 0);
    // Bolts: the charge upgrade.
    vehicles->OnPressUpgradeCharge();
    w.Frames(1);
    EXPECT_EQ(shop.notEnoughCoinsText->text, "Not enough gems");

    // The power-up page, built after the shop, is drawn under it once the shop opens.
    GameManager::HideShopPage();
    auto* powerUps = w.engine().scene().FindObjectOfType<PowerUpPageController>(true);
    ASSERT_NE(powerUps, nullptr);
    // The page is shown directly, with the purse still at zero from above, so its upgrade also
    // falls short and has to bring the shop to the front again.
    powerUps->ShowPage();
    w.Step(0.2f);
    powerUps->OnPressUpgradeRapidFireButton();
    w.Frames(1);
    EXPECT_TRUE(shop.gameObject().activeInHierarchy());
    EXPECT_GT(shop.transform().GetSiblingIndex(), powerUps->transform().GetSiblingIndex());

    // A payment that does not offer the shop leaves it shut.
    GameManager::HideShopPage();
    // The purse holds 0, so even a price of 1 cannot be paid. The second argument keeps the shop
    // out of it, and the caller learns of the failure from the returned false alone.
    EXPECT_FALSE(GameManager::ReduceCoinByShouldOfferShop(1, false));
    EXPECT_FALSE(GameManager::ReduceGemByShouldOfferShop(1, false));
    EXPECT_FALSE(shop.gameObject().activeInHierarchy());
}

TEST(ShopPage, TheAutoplayBotLeavesItAtOnceAndPlaysOn) {
    InMenu w;
    // Fetched once and used again after the restart, which works because the module belongs to the
    // engine and not to the scene that is replaced.
    AutoplayBot& bot = w.engine().Module<AutoplayBot>();
    GameManager* before = GameManager::instance.Get();
    GameManager::ShowShopPageWithNotEnoughCoinOrBolt(true, false);
    w.Step(3.0f);
    EXPECT_NE(GameManager::instance.Get(), before) << "closed: the run restarted";
    w.Step(5.0f);
    EXPECT_EQ(GameManager::CurrentState(), GameState::PlayState);
    // One run exactly: the bot must leave the shop, start playing in the new scene and not begin a
    // second run within these eight seconds.
    EXPECT_EQ(bot.runsStarted, 1);
}
