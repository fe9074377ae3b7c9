/*
 * Builds the shop page under a holder and fills the fields of its ShopPageManager with the objects
 * it drives: pack buttons and texts, purchase overlay, grant displays, failure card and notice.
 * Presses reach the manager through handle-checked listeners, and a buy button also passes its
 * pack's index. Creation order is stacking order: packs, overlay, grant effects, failure card,
 * close button, notice. Once the tree is complete it gets the UI layer, is hidden, and the manager
 * is handed to the game controller.
 */
#include "scene/ShopPageScene.h"

#include <string>

#include "core/CONSTANTS.h"
#include "core/GameManager.h"
#include "enemies/CoinUIAnimationController.h"
#include "meta/ShopBurst.h"
#include "meta/ShopPageManager.h"
#include "platform/localization/Localization.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "scene/UiKit.h"

using namespace UiKit;

namespace {

const Color kShopBack = Color::FromHex(0x233A78);

// Layout, in canvas units. The packs hang in a holder below the title.
constexpr float kHolderTop = -360.0f;
// The height has to hold both sections: the bolt grid is centred 985 below the holder's top and is
// 610 high, so it ends at 1290 of 1300.
const Vec2 kHolderSize{1000.0f, 1300.0f};
const Vec2 kCoinCard{310.0f, 430.0f};
const Vec2 kBoltCard{480.0f, 290.0f};

// A currency disc with its glyph; bigger packs show a row of them, each overlapping the last.
void Stack(RectTransform* parent, Vec2 centre, int discs, float side, UiIcon glyph, Color tint) {
    for (int i = 0; i < discs; ++i) {
        // Centres the row on the given point with a step of 0.45 of a side. Three discs of side
        // 120 sit at -54, 0 and 54, and the odd-numbered one is raised by 14.4.
        const float dx = (static_cast<float>(i) - 0.5f * static_cast<float>(discs - 1)) * side * 0.45f;
        const float dy = (i % 2 == 0 ? 0.0f : side * 0.12f);
        // Ten units larger than the face, which leaves a 5-unit dark edge that keeps overlapping
        // discs apart.
        RectTransform* rim = Node("Disc", parent, kCenter, centre + Vec2(dx, dy), Vec2(side + 10.0f, side + 10.0f));
        Paint(rim, kInk, UiShape::Circle)->raycastTarget = false;
        RectTransform* disc = Node("Face", rim, kCenter, Vec2(0.0f), Vec2(side, side));
        Paint(disc, tint, UiShape::Circle)->raycastTarget = false;
        Icon(Node("Glyph", disc, kCenter, Vec2(0.0f), Vec2(side * 0.62f, side * 0.62f)), glyph, kInk);
    }
}

struct Pack {
    Handle<GameObject> button;
    Handle<Text> reward, cost;
};

// A coin pack: a tall card, the stack over the amount, the buy button at its foot.
Pack CoinPack(RectTransform* row, int tier, float x, std::function<void()> onBuy) {
    Pack p;
    const std::string name = "CoinPack" + std::to_string(tier + 1);
    RectTransform* card = Node(name, row, kCenter, Vec2(x, 0.0f), kCoinCard);
    Paint(card, kPanel, UiShape::RoundedRect, 40.0f)->raycastTarget = false;
    Stack(card, Vec2(0.0f, 95.0f), tier + 1, 120.0f, UiIcon::Coin, kGold);
    p.reward = Label(Node("Reward", card, kCenter, Vec2(0.0f, -15.0f), Vec2(280.0f, 90.0f)), "0", 80.0f, kGold);
    GameObject* buy = PlateButton("BuyButton", card, kBottom, Vec2(0.0f, 80.0f), Vec2(250.0f, 110.0f), T("BUY"),
                                  UiIcon::None, kGreenLook, std::move(onBuy));
    p.button = buy;
    // The cost has no text of its own: this is the first Text found inside the button, the one
    // made with BUY, so writing the cost replaces that word. The true extends the search to
    // inactive children.
    p.cost = buy->GetComponentInChildren<Text>(true);
    return p;
}

// A bolt pack: a wide card, the stack on the left, the amount and the buy button beside it.
Pack BoltPack(RectTransform* grid, int tier, Vec2 at, std::function<void()> onBuy) {
    Pack p;
    const std::string name = "BoltPack" + std::to_string(tier + 1);
    RectTransform* card = Node(name, grid, kCenter, at, kBoltCard);
    Paint(card, kPanel, UiShape::RoundedRect, 40.0f)->raycastTarget = false;
    // The widest stack must stay left of the amount: four discs of side 90 step by 40.5 and span
    // 221.5, so they end at about -14, while the amount starts at -5.
    Stack(card, Vec2(-125.0f, 0.0f), tier + 1, 90.0f, UiIcon::Bolt, kCyan);
    p.reward = Label(Node("Reward", card, kCenter, Vec2(110.0f, 60.0f), Vec2(230.0f, 100.0f)), "0", 80.0f, kCyan);
    GameObject* buy = PlateButton("BuyButton", card, kCenter, Vec2(110.0f, -60.0f), Vec2(220.0f, 100.0f), T("BUY"),
                                  UiIcon::None, kBlueLook, std::move(onBuy));
    p.button = buy;
    p.cost = buy->GetComponentInChildren<Text>(true);
    return p;
}

// A granted pack's amount, popping up over the page and counting up.
GameObject* GrantDisplay(const char* name, RectTransform* page, UiIcon glyph, Color tint) {
    RectTransform* root = Node(name, page, kCenter, Vec2(0.0f, 120.0f), Vec2(640.0f, 240.0f));
    Paint(root, kInk.WithAlpha(0.85f), UiShape::RoundedRect, 120.0f)->raycastTarget = false;
    RectTransform* disc = Node("Disc", root, Vec2(0.0f, 0.5f), Vec2(120.0f, 0.0f), Vec2(180.0f, 180.0f));
    Paint(disc, tint, UiShape::Circle)->raycastTarget = false;
    Icon(Node("Glyph", disc, kCenter, Vec2(0.0f), Vec2(120.0f, 120.0f)), glyph, kInk);
    // Used for bolts as well as coins, so coinText holds whichever amount this display counts.
    auto* anim = root->gameObject().AddComponent<CoinUIAnimationController>();
    anim->coinText = Label(Node("Amount", root, Vec2(0.0f, 0.5f), Vec2(240.0f, 0.0f), Vec2(370.0f, 180.0f),
                                Vec2(0.0f, 0.5f)),
                           "0", 130.0f, tint, true, TextAnchor::MiddleLeft);
    anim->countingUpSFX = Clip("counting_up");
    // Zero scale as well as inactive: activating the object alone shows nothing until the scale is
    // raised.
    root->transform().SetLocalScale(Vec3(0.0f));
    root->gameObject().SetActive(false);
    return &root->gameObject();
}

GameObject* Burst(const char* name, RectTransform* page, Color tint) {
    RectTransform* root = Node(name, page, kCenter, Vec2(0.0f, 120.0f), Vec2(760.0f, 760.0f));
    auto* burst = root->gameObject().AddComponent<ShopBurst>();
    burst->flare = Paint(root, tint, UiShape::Circle);
    burst->flare->raycastTarget = false;
    Paint(Node("Ring", root, kCenter, Vec2(0.0f), Vec2(760.0f, 760.0f)), kWhite.WithAlpha(0.5f), UiShape::Ring)
        ->raycastTarget = false;
    root->gameObject().SetActive(false);
    return &root->gameObject();
}

}  // namespace

ShopPageManager* BuildShopPage(RectTransform* holder, GameManager& gm) {
    RectTransform* page = Full("UI_Shop", holder);
    Paint(page, kShopBack);  // the page takes every press that no button on it takes
    auto* shop = page->gameObject().AddComponent<ShopPageManager>();
    shop->coinBurstSFX = Clip("coin_burst");
    shop->countingUpSFX = Clip("counting_up");
    Handle<ShopPageManager> h = shop;

    Label(Node("Title", page, kTop, Vec2(0.0f, -260.0f), Vec2(1000.0f, 140.0f)), T("SHOP"), 100.0f, kGold);

    // --- the packs ---
    RectTransform* content = Node("VerticalHolder", page, kTop, Vec2(0.0f, kHolderTop), kHolderSize, kTop);
    shop->verticalHolder = content;
    Label(Node("CoinsHeading", content, kTop, Vec2(0.0f, -40.0f), Vec2(900.0f, 80.0f)), T("COINS"), 64.0f);
    RectTransform* coinRow = Node("CoinPacks", content, kTop, Vec2(0.0f, -330.0f), Vec2(1000.0f, kCoinCard.y));
    for (int i = 0; i < ShopPageManager::kCoinPacks; ++i) {
        // The spacing centres three cards, at -335, 0 and 335. With cards 310 wide they take 980
        // of the row's 1000 units, so another pack needs a new layout here.
        const Pack p = CoinPack(coinRow, i, (static_cast<float>(i) - 1.0f) * 335.0f, [h, i] {
            if (ShopPageManager* s = h.Get()) s->OnPressBuyCoinButton(i);
        });
        shop->coinInAppButton[static_cast<size_t>(i)] = p.button;
        shop->coinInAppRewardsText[static_cast<size_t>(i)] = p.reward;
        shop->coinInAppCostsText[static_cast<size_t>(i)] = p.cost;
    }
    Label(Node("BoltsHeading", content, kTop, Vec2(0.0f, -630.0f), Vec2(900.0f, 80.0f)), T("BOLTS"), 64.0f);
    RectTransform* boltGrid = Node("BoltPacks", content, kTop, Vec2(0.0f, -985.0f), Vec2(1000.0f, 610.0f));
    for (int i = 0; i < ShopPageManager::kBoltPacks; ++i) {
        // A grid of two by two: pack 0 at (-250, 155), pack 3 at (250, -155). Cards of 480 by 290
        // leave gaps of 20 both ways.
        const Vec2 at((i % 2 == 0 ? -1.0f : 1.0f) * 250.0f, i < 2 ? 155.0f : -155.0f);
        const Pack p = BoltPack(boltGrid, i, at, [h, i] {
            if (ShopPageManager* s = h.Get()) s->OnPressBuyBoltButton(i);
        });
        shop->boltInAppButton[static_cast<size_t>(i)] = p.button;
        shop->boltInAppRewardsText[static_cast<size_t>(i)] = p.reward;
        shop->boltInAppCostsText[static_cast<size_t>(i)] = p.cost;
    }

    // --- while a purchase runs: over the packs, under the close button ---
    RectTransform* overlay = Full("PurchaseOverlay", page);
    // Fully clear at first, but still a press target, so while active it keeps presses from the
    // packs below. The manager holds the image and can darken it.
    shop->purchaseOverlay = Paint(overlay, kInk.WithAlpha(0.0f));
    overlay->gameObject().SetActive(false);

    // --- a granted pack ---
    shop->coinBurstParticle = Burst("CoinBurst", page, kGold);
    shop->boltBurstParticle = Burst("BoltBurst", page, kCyan);
    shop->coinObject = GrantDisplay("CoinObject", page, UiIcon::Coin, kGold);
    shop->boltObject = GrantDisplay("BoltObject", page, UiIcon::Bolt, kCyan);

    // --- a failed purchase: the store's reason and OK ---
    RectTransform* fail = Card("PurchaseFail", page, Vec2(860.0f, 560.0f), T("PURCHASE FAILED"));
    fail->SetAnchoredPosition(Vec2(0.0f, 100.0f));
    shop->purchaseFailReasonText =
        Label(Node("Reason", fail, kCenter, Vec2(0.0f, -20.0f), Vec2(760.0f, 120.0f)), "", 52.0f);
    shop->purchaseFailReasonText->settings.wrap = true;
    fail->gameObject().SetActive(false);
    shop->purchaseFailObj = &fail->gameObject();
    // A child of the page, not of the failure card, though it sits over the card's lower part.
    // Hiding the card therefore leaves it up: the two must be shown and hidden together.
    GameObject* ok = PlateButton("OkButton", page, kCenter, Vec2(0.0f, -90.0f), Vec2(360.0f, 140.0f), T("OK"),
                                 UiIcon::Check, kGreenLook, [h] {
                                     if (ShopPageManager* s = h.Get()) s->OnPressOkButtonFromPurchaseFail();
                                 });
    ok->SetActive(false);
    shop->okFromFailButtonObj = ok;

    // Above the overlay: leaving the page is always possible.
    PlateButton("CloseButton", page, Vec2(1.0f, 1.0f), Vec2(-110.0f, -260.0f), Vec2(140.0f, 140.0f), "",
                UiIcon::Close, kRedLook, [h] {
                    if (ShopPageManager* s = h.Get()) s->OnPressCloseButton();
                });

    // --- the not-enough notice: it never takes a press ---
    RectTransform* notice = Node("NotEnough", page, kBottom, Vec2(0.0f, 190.0f), Vec2(860.0f, 150.0f));
    Paint(notice, kRed, UiShape::RoundedRect, 60.0f)->raycastTarget = false;
    shop->notEnoughCoinsText =
        Label(Node("Text", notice, kCenter, Vec2(0.0f), Vec2(800.0f, 120.0f)),
              UiText(Localization::Term("Not enough coins")), 68.0f);
    // The group's setting covers the text as well as the plate. Showing the notice takes two
    // steps, activating it and raising alpha from 0.
    auto* group = notice->gameObject().AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    group->alpha = 0.0f;
    shop->notEnoughCoins = group;
    notice->gameObject().SetActive(false);

    // Has to follow the last child: the call sets the layer on the objects that exist now, not on
    // later ones.
    page->gameObject().SetLayerRecursively(CONSTANTS::UILAYER);
    page->gameObject().SetActive(false);
    gm.shopPageManagerInstance = shop;
    return shop;
}
