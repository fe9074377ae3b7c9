/*
 * Builds two pieces of interface in code, an idle-income page and four cards suggesting a next
 * step, from small helpers that place, paint and label rectangles. Each builder loads its content
 * through a reader that checks it, and on a ContentError logs the reason and goes on with built-in
 * values. The components are given pointers to their labels, rows and buttons, and button presses
 * reach them back through handles. The page and one of the cards are left inactive.
 */
#include "scene/MetaScene.h"

#include <string>

#include "core/GameManager.h"
#include "meta/IdleIncomeManager.h"
#include "meta/NextStep.h"
#include "meta/NextStepManager.h"
#include "platform/Content.h"
#include "platform/Log.h"
#include "platform/Engine.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/localization/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/LocalizedText.h"

namespace {

const Color kWhite = Color::White();
const Color kInk = Color::FromHex(0x1B2340);
const Color kPage = Color::FromHex(0x2B3F7A);
const Color kCard = Color::FromHex(0x22305AE6, true);
const Color kGold = Color::FromHex(0xFFC83D);
const Color kCyan = Color::FromHex(0x3DE0FF);
const Color kGreen = Color::FromHex(0x4CD964);
const Color kGreenBack = Color::FromHex(0x238A3B);
const Color kPurple = Color::FromHex(0x8E5CF7);
const Color kPurpleBack = Color::FromHex(0x5430A8);
const Vec2 kCenter{0.5f, 0.5f};
const Vec2 kTop{0.5f, 1.0f};

// Both anchors sit on one point of the parent, so size is the full size whatever the parent
// measures, and pos is the offset from that point: y -260 at kTop lies 260 units below the top
// edge.
RectTransform* Node(const std::string& name, RectTransform* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    RectTransform* r = CreateUiObject(name, parent);
    r->SetAnchors(anchor, anchor);
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(pos);
    return r;
}

// Leaves raycastTarget as the image comes, so a caller that paints decoration has to switch it off
// on the returned image.
Image* Paint(RectTransform* r, Color color, UiShape shape = UiShape::Rect, float radius = 24.0f) {
    Image* image = r->gameObject().AddComponent<Image>();
    image->color = color;
    image->shape = shape;
    image->cornerRadius = radius;
    return image;
}

// With term set, text is a localization key: its translation is shown at once, and a LocalizedText
// on the same object keeps the key and the label. Otherwise text is shown as written.
Text* Label(RectTransform* r, const std::string& text, float size, Color color, bool term) {
    Text* t = r->gameObject().AddComponent<Text>();
    t->SetText(term ? Localization::Term(text) : text);
    if (term) {
        auto* loc = r->gameObject().AddComponent<LocalizedText>();
        loc->term = text;
        loc->label = t;
    }
    t->color = color;
    t->raycastTarget = false;
    t->settings.fontSize = size;
    t->settings.style = FontStyle::Bold;
    t->settings.alignment = TextAnchor::MiddleCenter;
    t->settings.wrap = false;
    // Best fit lets a long translation shrink to half the asked size: 64 may go down to 32. Code
    // that changes fontSize afterwards has to move bestFitMax with it, as the tip card does.
    t->settings.bestFit = true;
    t->settings.bestFitMax = size;
    t->settings.bestFitMin = size * 0.5f;
    Outline* o = r->gameObject().AddComponent<Outline>();
    o->effectColor = kInk.WithAlpha(0.85f);
    o->effectDistance = Vec2(4.0f, -4.0f);
    return t;
}

// A plated button with a word (a term) and an optional icon.
GameObject* PlateButton(const std::string& name, RectTransform* parent, Vec2 pos, Vec2 size, const char* term,
                        UiIcon icon, Color front, Color back, std::function<void()> onClick) {
    RectTransform* root = Node(name, parent, kCenter, pos, size);
    // The back plate has the front's size but sits 10 units lower, so a strip of it shows below as
    // a raised edge.
    RectTransform* plateBack = Node("Back", root, kCenter, Vec2(0.0f, -10.0f), size);
    Paint(plateBack, back, UiShape::RoundedRect, size.y * 0.3f);
    RectTransform* plate = Node("Front", root, kCenter, Vec2(0.0f), size);
    Paint(plate, front, UiShape::RoundedRect, size.y * 0.3f);
    if (icon != UiIcon::None) {
        Image* i = Paint(Node("Icon", plate, kCenter, Vec2(-size.x * 0.5f + 80.0f, 0.0f), Vec2(70.0f, 70.0f)), kWhite,
                         UiShape::Icon);
        i->icon = icon;
        i->raycastTarget = false;
    }
    // With an icon the label moves 40 units right. On a 640-wide button it then covers x -190 to
    // 270, clear of the icon at -275 to -205. A button has to be wider than 180 to leave room for
    // the word.
    Label(Node("Label", plate, kCenter, Vec2(icon != UiIcon::None ? 40.0f : 0.0f, 0.0f), Vec2(size.x - 180.0f, size.y)),
          term, 64.0f, kWhite, true);
    root->gameObject().AddComponent<Button>()->onClick.AddListener(std::move(onClick));
    return &root->gameObject();
}

// A currency row: its icon disc and the amount counting up.
GameObject* EarningRow(const std::string& name, RectTransform* card, float y, UiIcon glyph, Color tint, Text*& amount) {
    // The row is returned and its number label comes back through amount, so one call serves both
    // of the manager's arrays.
    RectTransform* row = Node(name, card, kCenter, Vec2(0.0f, y), Vec2(700.0f, 150.0f));
    RectTransform* disc = Node("Icon", row, kCenter, Vec2(-230.0f, 0.0f), Vec2(130.0f, 130.0f));
    Paint(disc, tint, UiShape::Circle)->raycastTarget = false;
    Image* g = Paint(Node("Glyph", disc, kCenter, Vec2(0.0f), Vec2(86.0f, 86.0f)), kInk, UiShape::Icon);
    g->icon = glyph;
    g->raycastTarget = false;
    amount = Label(Node("Amount", row, kCenter, Vec2(90.0f, 0.0f), Vec2(440.0f, 130.0f)), "0", 110.0f, tint, false);
    return &row->gameObject();
}

}  // namespace

// Fills the manager's fields while building and publishes it to the game controller. The page ends
// up inactive, so whoever shows it has to activate its object.
IdleIncomeManager* BuildIdleIncomePage(RectTransform* holder, GameManager& gm) {
    RectTransform* page = CreateUiObject("UI_Idle_Income", holder);
    page->Stretch();
    Paint(page, kPage);
    auto* idle = page->gameObject().AddComponent<IdleIncomeManager>();
    // The rates are read into a local first, so a file that fails halfway leaves none of its
    // values on the manager. Exceptions other than ContentError are not caught here.
    try {
        const ContentFile file = ContentFile::Load("idle.json");
        const IdleRates rates = ReadIdleRates(file.Root());
        idle->baseCoinEarningPerSecond = rates.baseCoinEarningPerSecond;
        idle->baseBoltEarningPerMinute = rates.baseBoltEarningPerMinute;
        idle->maxAwayHour = rates.maxAwayHour;
    } catch (const ContentError& e) {
        Debug::LogError(std::string(e.what()) + " (paying the built-in idle rates instead)");
        // These repeat the defaults of IdleRates and should change together with them.
        idle->baseCoinEarningPerSecond = 0.05f;
        idle->baseBoltEarningPerMinute = 0.05f;
        idle->maxAwayHour = 8;
    }

    idle->titleText = Label(Node("Title", page, kTop, Vec2(0.0f, -260.0f), Vec2(1000.0f, 140.0f)), "IDLE INCOME",
                            100.0f, kGold, true);
    RectTransform* card = Node("Card", page, kCenter, Vec2(0.0f, 120.0f), Vec2(900.0f, 820.0f));
    Paint(card, kCard, UiShape::RoundedRect, 48.0f)->raycastTarget = false;
    idle->awayMessageText =
        Label(Node("AwayMessage", card, kCenter, Vec2(0.0f, 310.0f), Vec2(800.0f, 80.0f)), "", 56.0f, kWhite, false);
    idle->awayTimeText =
        Label(Node("AwayTime", card, kCenter, Vec2(0.0f, 200.0f), Vec2(800.0f, 110.0f)), "", 90.0f, kWhite, false);
    // EarningRow sets both pointers, so earningText is filled after the two calls. Coins are entry
    // 0 and bolts entry 1 in both arrays.
    Text* coins = nullptr;
    Text* bolts = nullptr;
    idle->earningObj[0] = EarningRow("CoinRow", card, 20.0f, UiIcon::Coin, kGold, coins);
    idle->earningObj[1] = EarningRow("BoltRow", card, -170.0f, UiIcon::Bolt, kCyan, bolts);
    idle->earningText = {coins, bolts};

    // The buttons capture a handle instead of the raw pointer and look it up at each press, so a
    // press that arrives after the manager is gone does nothing.
    Handle<IdleIncomeManager> h = idle;
    idle->okButtonObj = PlateButton("CollectButton", page, Vec2(0.0f, -470.0f), Vec2(640.0f, 170.0f), "COLLECT",
                                    UiIcon::Check, kGreen, kGreenBack, [h] {
                                        if (IdleIncomeManager* m = h.Get()) m->OnPressOkButton();
                                    });
    idle->doubleEarningObj = PlateButton("DoubleButton", page, Vec2(0.0f, -680.0f), Vec2(640.0f, 150.0f),
                                         "COLLECT X2", UiIcon::Play, kPurple, kPurpleBack, [h] {
                                             if (IdleIncomeManager* m = h.Get()) m->OnPressWatchAdsToDouble();
                                         });
    idle->feedbackText = Label(Node("Feedback", page, kCenter, Vec2(0.0f, -820.0f), Vec2(900.0f, 80.0f)),
                               "No video available right now", 48.0f, kWhite, true);
    idle->feedbackText->gameObject().SetActive(false);
    AudioLibrary& lib = Engine::Current().Module<AudioLibrary>();
    if (lib.Has("coin_burst")) idle->coinBurstSFX = lib.Get("coin_burst");
    page->gameObject().SetActive(false);
    gm.idleIncomeManagerInstance = idle;
    return idle;
}

// ---------------------------------------------------------------- next-step cards

namespace {

const Color kOrange = Color::FromHex(0xFFA62B);
const Color kOrangeBack = Color::FromHex(0xC46A00);
const Color kBlue = Color::FromHex(0x3FA9F5);
const Color kBlueBack = Color::FromHex(0x1C5FA8);

// A card: its panel, an icon disc on the left and a line of text; the card's rectangle is
// what slides.
RectTransform* Card(const std::string& name, RectTransform* steps, float y, UiIcon glyph, Color tint,
                    Text*& line, float lineWidth) {
    RectTransform* card = Node(name, steps, kCenter, Vec2(-1000.0f, y), Vec2(960.0f, 100.0f));
    Paint(card, kCard, UiShape::RoundedRect, 30.0f)->raycastTarget = false;
    RectTransform* disc = Node("Icon", card, Vec2(0.0f, 0.5f), Vec2(60.0f, 0.0f), Vec2(80.0f, 80.0f));
    Paint(disc, tint, UiShape::Circle)->raycastTarget = false;
    Image* g = Paint(Node("Glyph", disc, kCenter, Vec2(0.0f), Vec2(52.0f, 52.0f)), kInk, UiShape::Icon);
    g->icon = glyph;
    g->raycastTarget = false;
    // The position names the middle of the text box, hence the half width: a lineWidth of 500
    // covers 120 to 620 from the card's left edge, right of the disc that ends at 100. The
    // 270-wide buttons begin at 665.
    RectTransform* text = Node("Text", card, Vec2(0.0f, 0.5f), Vec2(120.0f + lineWidth * 0.5f, 0.0f),
                               Vec2(lineWidth, 90.0f));
    line = Label(text, "", 42.0f, kWhite, false);
    line->settings.wrap = true;
    line->settings.alignment = TextAnchor::MiddleLeft;
    return card;
}

}  // namespace

// The variable line is reused: each Card call points it at the new card's label, so that label has
// to be filled or stored before the next call. Unreadable tips cost only the tips, not the cards.
void BuildNextStepCards(RectTransform* steps, NextStepManager& manager) {
    std::vector<std::string> tips;
    try {
        const ContentFile file = ContentFile::Load("nextsteps.json");
        tips = ReadNextStepTips(file.Root());
    } catch (const ContentError& e) {
        Debug::LogError(std::string(e.what()) + " (showing the built-in tip instead)");
        tips = {"Missions pay coins and bolts at the end of a run"};
    }

    // Rows are 110 apart and cards 100 high, which leaves a gap of 10. Four cards share three
    // rows: the shop and double-earnings cards both use y[2].
    const float y[3] = {110.0f, 0.0f, -110.0f};
    Text* line = nullptr;

    RectTransform* hero = Card("ChangeHero", steps, y[0], UiIcon::Star, kOrange, line, 500.0f);
    line->SetText(Localization::Term("Change your vehicle"));
    auto* heroStep = hero->gameObject().AddComponent<NextStepChangeHero>();
    Handle<NextStepChangeHero> heroHandle = heroStep;
    PlateButton("VehicleButton", hero, Vec2(320.0f, 0.0f), Vec2(270.0f, 80.0f), "VEHICLES", UiIcon::None, kOrange,
                kOrangeBack, [heroHandle] {
                    if (NextStepChangeHero* s = heroHandle.Get()) s->OnPressChangeHeroButton();
                });

    RectTransform* tip = Card("Tip", steps, y[1], UiIcon::Star, kGold, line, 810.0f);
    // Label set both sizes to 42, so both are lowered; the best-fit minimum stays at 21.
    line->settings.fontSize = 36.0f;
    line->settings.bestFitMax = 36.0f;
    auto* tipStep = tip->gameObject().AddComponent<NextStepTip>();
    tipStep->tipList = tips;
    tipStep->tipText = line;

    RectTransform* shop = Card("VisitShop", steps, y[2], UiIcon::Coin, kGold, line, 500.0f);
    line->SetText(Localization::Term("Visit the shop"));
    auto* shopStep = shop->gameObject().AddComponent<NextStepVisitShop>();
    Handle<NextStepVisitShop> shopHandle = shopStep;
    shopStep->shopButton = PlateButton("ShopButton", shop, Vec2(320.0f, 0.0f), Vec2(270.0f, 80.0f), "SHOP",
                                       UiIcon::None, kBlue, kBlueBack, [shopHandle] {
                                           if (NextStepVisitShop* s = shopHandle.Get()) s->OnPressShopButton();
                                       });

    // Offered only with a rewarded video, which this version never has.
    RectTransform* twice = Card("DoubleEarnings", steps, y[2], UiIcon::Coin, kGold, line, 300.0f);
    auto* twiceStep = twice->gameObject().AddComponent<NextStepDoubleEarnings>();
    twiceStep->coinCollected = line;
    // Child 0 is the icon disc, because Card creates it before the text. Another child placed
    // ahead of it there would be handed over here instead.
    twiceStep->coinObject = &twice->transform().children()[0]->gameObject();
    twiceStep->doubleCoinsHolder = &twice->gameObject();
    Handle<NextStepDoubleEarnings> twiceHandle = twiceStep;
    twiceStep->adsButton = PlateButton("AdsButton", twice, Vec2(280.0f, 0.0f), Vec2(340.0f, 80.0f), "WATCH AD",
                                       UiIcon::Play, kBlue, kBlueBack, [twiceHandle] {
                                           if (NextStepDoubleEarnings* s = twiceHandle.Get())
                                               s->OnPressWatchAdsToDoubleCoins();
                                       });
    twiceStep->doubleCoinText =
        Label(Node("Offer", twice, Vec2(0.0f, 0.5f), Vec2(520.0f, 0.0f), Vec2(200.0f, 70.0f)), "X2 Coins?", 40.0f,
              kGold, true);
    // Shares its row with the shop card, so it starts inactive and the two don't cover each other.
    twice->gameObject().SetActive(false);

    // The steps have different classes, so the element type is spelled out as the base pointer.
    // Each step sits on its card's root, whose RectTransform is the one that slides.
    for (NextStep* s : std::initializer_list<NextStep*>{heroStep, tipStep, shopStep, twiceStep}) {
        s->nextStepManagerInstance = &manager;
        s->nextStepObj = s->GetComponent<RectTransform>();
    }
    // The manager collects its cards when it is created, which comes after this build.
    (void)manager;
}

// Unknown keys are refused first, then each value is read within its range. RefuseUnreadFields
// comes last because it can only judge once the wanted fields have been read.
IdleRates ReadIdleRates(const ContentNode& root) {
    IdleRates r;
    root.OnlyKeys({"baseCoinEarningPerSecond", "baseBoltEarningPerMinute", "maxAwayHour"});
    r.baseCoinEarningPerSecond = root["baseCoinEarningPerSecond"].FloatIn(0.0f, 1000.0f);
    r.baseBoltEarningPerMinute = root["baseBoltEarningPerMinute"].FloatIn(0.0f, 1000.0f);
    r.maxAwayHour = root["maxAwayHour"].IntIn(0, 24 * 30);
    root.RefuseUnreadFields();
    return r;
}

// Keeps the tips in file order. An empty list is reported on the tips node itself, so a caller
// that gets a result has at least one tip.
std::vector<std::string> ReadNextStepTips(const ContentNode& root) {
    root.OnlyKeys({"tips"});
    const ContentNode list = root["tips"];
    std::vector<std::string> tips;
    for (size_t i = 0; i < list.size(); ++i) tips.push_back(list[i].String());
    if (tips.empty()) list.Fail("must hold at least one tip");
    root.RefuseUnreadFields();
    return tips;
}
