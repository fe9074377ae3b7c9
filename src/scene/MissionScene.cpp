/*
 * Turns mission content into prefabs and builds the canvas that shows missions: a progress toast,
 * a timer and a banner with one row per slot. The manager on the canvas root receives the
 * templates, positions and pointers, and each slot is wired to the manager and added to its list.
 * The prefabs run later and make a mission component from its definition, together with the
 * template of the row that displays it. If the content can't be loaded, the same canvas is built
 * without templates or slots.
 */
#include "scene/MissionScene.h"

#include <memory>
#include <string>

#include "core/GameManager.h"
#include "meta/MissionCollectPowerUp.h"
#include "meta/MissionContent.h"
#include "meta/MissionCountingKinds.h"
#include "meta/MissionManager.h"
#include "meta/MissionPlaceholder.h"
#include "meta/MissionSlotManager.h"
#include "meta/MissionTimedKinds.h"
#include "meta/MissionTimerController.h"
#include "platform/Content.h"
#include "platform/Log.h"
#include "platform/Prefab.h"
#include "platform/localization/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/HudBand.h"
#include "ui/LocalizedText.h"

namespace {

const Color kWhite = Color::White();
const Color kInk = Color::FromHex(0x1B2340);
const Color kPanel = Color::FromHex(0x22305AF0, true);
const Color kRowBack = Color::FromHex(0x1B2340B3, true);
const Color kBarBack = Color::FromHex(0x0E142ACC, true);
const Color kGold = Color::FromHex(0xFFC83D);
const Color kCyan = Color::FromHex(0x3DE0FF);
const Color kBlue = Color::FromHex(0x3FA9F5);
const Color kGreen = Color::FromHex(0x4CD964);
const Color kSoft = Color::FromHex(0xC9D3F0);

const Vec2 kCenter{0.5f, 0.5f};
const Vec2 kTop{0.5f, 1.0f};
const Vec2 kLeft{0.0f, 0.5f};
const Vec2 kRight{1.0f, 0.5f};

// Layout of the banner, in canvas units (1080 × 1920 reference).
constexpr float kBannerWidth = 1000.0f;
// Slots repeat every 118 units, the row height plus the gap. BuildSlot and the banner's height
// both work from these numbers, so a change here moves both.
constexpr float kHeader = 64.0f;
constexpr float kRowHeight = 110.0f;
constexpr float kRowGap = 8.0f;
constexpr float kRowWidth = 960.0f;

// pos places the pivot relative to the anchor point: with kTop for both, y -64 puts the top edge
// 64 units below the parent's top; with a left pivot, x is where the left edge starts.
RectTransform* Node(const std::string& name, RectTransform* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                    Vec2 pivot = kCenter) {
    RectTransform* r = CreateUiObject(name, parent);
    r->SetAnchors(anchor, anchor);
    r->SetPivot(pivot);
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(pos);
    return r;
}

RectTransform* Full(const std::string& name, RectTransform* parent) {
    RectTransform* r = CreateUiObject(name, parent);
    r->Stretch();
    return r;
}

// Nothing on the banner takes the finger except the skip button: the player steers under it.
Image* Paint(RectTransform* r, Color color, UiShape shape = UiShape::Rect, float radius = 24.0f) {
    Image* image = r->gameObject().AddComponent<Image>();
    image->color = color;
    image->shape = shape;
    image->cornerRadius = radius;
    image->raycastTarget = false;
    return image;
}

Image* Icon(RectTransform* r, UiIcon icon, Color color) {
    Image* image = Paint(r, color, UiShape::Icon);
    image->icon = icon;
    return image;
}

Image* Bar(RectTransform* r, Color color) {
    Image* fill = Paint(r, color, UiShape::RoundedRect, r->sizeDelta().y * 0.5f);
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillAmount = 0.0f;
    return fill;
}

// With term set, text is a localization key, translated at once and also kept in a LocalizedText.
// A long text may shrink to half of size to fit its box.
Text* Label(RectTransform* r, const std::string& text, float size, Color color, TextAnchor align,
            bool term = false) {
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
    t->settings.alignment = align;
    t->settings.wrap = false;
    t->settings.bestFit = true;
    t->settings.bestFitMax = size;
    t->settings.bestFitMin = size * 0.5f;
    Outline* o = r->gameObject().AddComponent<Outline>();
    o->effectColor = kInk.WithAlpha(0.85f);
    o->effectDistance = Vec2(3.0f, -3.0f);
    return t;
}

// A currency icon with its amount beside it; the pair pops and shrinks as one when paid.
void RewardIcon(RectTransform* row, const char* name, UiIcon glyph, Color tint, MissionPlaceholder& p,
                MissionReward reward) {
    // The coin and bolt icons share this spot, and both start inactive. The amount is a child of
    // the disc and begins 96 units from its left edge, 16 past the 80-unit disc.
    RectTransform* icon = Node(name, row, kRight, Vec2(-170.0f, 0.0f), Vec2(80.0f, 80.0f));
    Paint(icon, tint, UiShape::Circle);
    Icon(Node("Glyph", icon, kCenter, Vec2(0.0f), Vec2(54.0f, 54.0f)), glyph, kInk);
    Text* amount = Label(Node("Amount", icon, kLeft, Vec2(96.0f, 0.0f), Vec2(130.0f, 70.0f), Vec2(0.0f, 0.5f)), "0",
                         50.0f, tint, TextAnchor::MiddleLeft);
    icon->gameObject().SetActive(false);
    // The enum value is the index into both arrays, so a new reward kind needs room in them as
    // well.
    const size_t i = static_cast<size_t>(reward);
    p.rewardObject[i] = &icon->gameObject();
    p.rewardDescription[i] = amount;
}

// The UI row every mission builds for itself under its object.
Prefab MissionRowTemplate() {
    // Each run makes a fresh row. It has no parent yet but is stretched, so it takes the size of
    // the object it is put under.
    return Prefab("MissionRow", [](Scene&) {
        RectTransform* row = CreateUiObject("MissionRow", nullptr);
        row->Stretch();
        Paint(row, kRowBack, UiShape::RoundedRect, 28.0f);
        auto* p = row->gameObject().AddComponent<MissionPlaceholder>();
        // The text and the bar below it end at 708 of the row's 960 units, leaving the right side
        // to the reward icon, which begins at 750.
        p->missionDescriptionText =
            Label(Node("Description", row, kLeft, Vec2(28.0f, 16.0f), Vec2(680.0f, 56.0f), Vec2(0.0f, 0.5f)), "",
                  40.0f, kWhite, TextAnchor::MiddleLeft);
        RectTransform* barBack =
            Node("ProgressBack", row, kLeft, Vec2(28.0f, -30.0f), Vec2(680.0f, 22.0f), Vec2(0.0f, 0.5f));
        Paint(barBack, kBarBack, UiShape::RoundedRect, 11.0f);
        p->progressImage = Bar(Full("Progress", barBack), kBlue);
        p->progressColor = {kBlue, kGreen};
        RewardIcon(row, "RewardCoin", UiIcon::Coin, kGold, *p, MissionReward::RewardCoin);
        RewardIcon(row, "RewardBolt", UiIcon::Bolt, kCyan, *p, MissionReward::RewardBolt);
        return &row->gameObject();
    });
}

template <class Kind>
Mission* AddKind(GameObject& g) {
    return g.AddComponent<Kind>();
}

// Turns the kind's name from the content into a component on g. A name that is not listed gives
// null and adds nothing, so a new kind needs a line here.
Mission* AddMissionKind(GameObject& g, const MissionTemplateDef& def) {
    const std::string& k = def.kind;
    if (k == "MissionCollectBoltsTotal") return AddKind<MissionCollectBoltsTotal>(g);
    if (k == "MissionCollectCoinMagnetPowerUp") return AddKind<MissionCollectCoinMagnetPowerUp>(g);
    if (k == "MissionContinue") return AddKind<MissionContinue>(g);
    if (k == "MissionShootBossTotal") return AddKind<MissionShootBossTotal>(g);
    if (k == "MissionShootMiniBossTotal") return AddKind<MissionShootMiniBossTotal>(g);
    if (k == "MissionShootTotal") return AddKind<MissionShootTotal>(g);
    if (k == "MissionShootUsingEnemyBomb") return AddKind<MissionShootUsingEnemyBomb>(g);
    if (k == "MissionWaveCleared") return AddKind<MissionWaveCleared>(g);
    if (k == "MissionCollectPowerUp") {
        auto* m = g.AddComponent<MissionCollectPowerUp>();
        m->powerUpType = def.powerUpType;
        return m;
    }
    // Both kinds share the TimedMission base that holds timeLimit; the casts give the two branches
    // of the conditional one common type.
    if (k == "MissionHealthPercentageTimed" || k == "MissionNoCollectPowerUpTimed") {
        TimedMission* m = k == "MissionHealthPercentageTimed"
                              ? static_cast<TimedMission*>(g.AddComponent<MissionHealthPercentageTimed>())
                              : static_cast<TimedMission*>(g.AddComponent<MissionNoCollectPowerUpTimed>());
        m->timeLimit = def.timeLimit;
        return m;
    }
    return nullptr;
}

// Builds one slot under the banner: the wait panel with its bar and skip button, then the slot
// component that is given them. The mission's own row comes from the templates.
void BuildSlot(RectTransform* banner, MissionManager& manager, const MissionContent& content, int i) {
    // Measured down from the banner's top: slot 0 starts at -64, slot 1 at -182, slot 2 at -300.
    RectTransform* r = Node("MissionSlot" + std::to_string(i), banner, kTop,
                            Vec2(0.0f, -kHeader - static_cast<float>(i) * (kRowHeight + kRowGap)),
                            Vec2(kRowWidth, kRowHeight), kTop);
    // The wait for the next mission: shown in place of a rewarded mission (slots after the
    // first), hidden once the slot holds a mission again.
    RectTransform* wait = Full("MissionCountdown", r);
    Paint(wait, kRowBack, UiShape::RoundedRect, 28.0f);
    Text* waitText = Label(Node("Description", wait, kLeft, Vec2(28.0f, 16.0f), Vec2(880.0f, 56.0f), Vec2(0.0f, 0.5f)),
                           "", 40.0f, kSoft, TextAnchor::MiddleLeft);
    RectTransform* waitBarBack =
        Node("ProgressBack", wait, kLeft, Vec2(28.0f, -30.0f), Vec2(880.0f, 22.0f), Vec2(0.0f, 0.5f));
    Paint(waitBarBack, kBarBack, UiShape::RoundedRect, 11.0f);
    Image* waitBar = Bar(Full("Progress", waitBarBack), kGold);
    // The skip button offers a rewarded video; none is ever available in this version, so
    // it stays hidden.
    RectTransform* skip = Node("SkipButton", wait, kRight, Vec2(-90.0f, 0.0f), Vec2(140.0f, 90.0f));
    Image* skipBack = Paint(skip, kGreen, UiShape::RoundedRect, 30.0f);
    // Paint switched this off; the button needs it to receive a press.
    skipBack->raycastTarget = true;
    Icon(Node("Icon", skip, kCenter, Vec2(0.0f), Vec2(56.0f, 56.0f)), UiIcon::Play, kWhite);
    skip->gameObject().SetActive(false);
    wait->gameObject().SetActive(false);

    // The slot component goes on last: its creation step fills the slot at once.
    auto* slot = r->gameObject().AddComponent<MissionSlotManager>();
    slot->missionManagerInstance = &manager;
    slot->MissionCountdown = &wait->gameObject();
    slot->missionCountdownAdButton = &skip->gameObject();
    slot->description = waitText;
    slot->progressImage = waitBar;
    slot->slot = i;
    slot->timeCountdownRequirement = content.timeCountdownRequirement;
    slot->showCountdownPanel = i > 0;
    // The listener checks the handle at each press, so a press after the slot is gone does
    // nothing.
    Handle<MissionSlotManager> h = slot;
    skip->gameObject().AddComponent<Button>()->onClick.AddListener([h] {
        if (MissionSlotManager* s = h.Get()) s->OnPressRewardedVideo();
    });
    manager.slotManagerInstance.emplace_back(slot);
}

}  // namespace

// Returns one entry per definition in the same order, so an index into content.templates fits the
// result too. Invalid definitions get an empty Prefab to keep that true.
std::vector<Prefab> MissionTemplates(const MissionContent& content) {
    std::vector<Prefab> out;
    const Prefab row = MissionRowTemplate();
    for (const MissionTemplateDef& def : content.templates) {
        if (!def.valid) {
            out.emplace_back();  // keeps its index; never handed out
            continue;
        }
        const std::string objectName = "Mission_" + def.name;
        // The definition, row template and name are captured by value, since the builder runs
        // later, when the content may be gone: the loading overload of BuildMissionBanner holds it
        // in a local.
        out.emplace_back(objectName, [def, row, objectName](Scene&) -> GameObject* {
            RectTransform* r = CreateUiObject(objectName, nullptr);
            r->Stretch();
            Mission* m = AddMissionKind(r->gameObject(), def);
            // A kind that AddMissionKind doesn't know gives a bare object without a mission, not a
            // null result.
            if (!m) return &r->gameObject();
            m->missionPlaceholderTemplate = row;
            m->missionDescription = def.description;
            m->successAmount = def.successAmount;
            m->successAmountRandom = def.successAmountRandom;
            m->missionLevel = def.level;
            m->missionReward = def.reward;
            m->rewardAmount = def.rewardAmount;
            m->progressAmount = 0;
            return &r->gameObject();
        });
    }
    return out;
}

// After a failed load the manager, toast, timer and banner are still built, so the game
// controller's pointer is set either way.
MissionManager* BuildMissionBanner(RectTransform* ui, GameManager& gm) {
    MissionContent content;
    try {
        content = MissionContent::Load();
    } catch (const ContentError& e) {
        // The game still plays, without missions.
        Debug::LogError(std::string(e.what()) + " (playing without missions)");
        content = MissionContent{};
        content.slots = 0;
    }
    return BuildMissionBanner(ui, gm, content);
}

// Keeps no reference to content: what is needed later is copied into the manager, the slots and
// the template builders. The manager has its templates before the first slot is built, because a
// slot fills itself when created.
MissionManager* BuildMissionBanner(RectTransform* ui, GameManager& gm, const MissionContent& content) {
    RectTransform* root = Full("MissionCanvas", ui);
    auto* manager = root->gameObject().AddComponent<MissionManager>();
    gm.missionManagerInstance = manager;
    manager->startIndexOfRandomisation = content.startIndexOfRandomisation;
    manager->yHidePos = content.yHidePos;
    manager->yShowPosToaster = content.yShowPosToaster;
    manager->yShowPosResultScreen = content.yShowPosResultScreen;
    manager->missionTemplates = MissionTemplates(content);
    // Pushed for invalid definitions too, so entry i goes with missionTemplates[i].
    for (const MissionTemplateDef& def : content.templates) manager->templateOffered.push_back(def.offered);

    // The progress toast and the timer sit in the HUD band's level row, left and right of the
    // level label (or the boss bar), so neither hides the field nor covers a bar; they show
    // during play while the banner is away.
    const Vec2 topLeft(0.0f, 1.0f);
    // Anchored at the top left with a left-middle pivot: x is the left edge and kSideY the
    // distance from the top down to the middle line, which the timer shares.
    Text* progress = Label(Node("MissionProgress", root, topLeft, Vec2(HudBand::kToastX, -HudBand::kSideY),
                                Vec2(HudBand::kSideWidth, HudBand::kSideHeight + 10.0f), Vec2(0.0f, 0.5f)),
                           "", 52.0f, kGold, TextAnchor::MiddleCenter);
    progress->gameObject().SetActive(false);
    manager->missionProgressText = progress;

    // Right of the level label, between the pause button and the charge bar.
    RectTransform* timer = Node("MissionTimer", root, topLeft, Vec2(HudBand::kTimerX, -HudBand::kSideY),
                                Vec2(HudBand::kSideWidth, HudBand::kSideHeight), Vec2(0.0f, 0.5f));
    Paint(timer, kRowBack, UiShape::RoundedRect, 36.0f);
    Icon(Node("Icon", timer, kLeft, Vec2(42.0f, 0.0f), Vec2(46.0f, 46.0f)), UiIcon::Heart, Color::FromHex(0xFF4D5E));
    Label(Node("Time", timer, kLeft, Vec2(76.0f, 0.0f), Vec2(112.0f, 60.0f), Vec2(0.0f, 0.5f)), "0", 44.0f, kWhite,
          TextAnchor::MiddleLeft);
    manager->missionTimerInstance = timer->gameObject().AddComponent<MissionTimerController>();
    timer->gameObject().SetActive(false);

    // Header, slots and 12 units of foot: three slots give 64 + 354 + 12 = 430. The last row ends
    // at 410, as the final gap is counted too, leaving 20 below it, the same as beside the
    // 960-wide rows.
    const float height = kHeader + static_cast<float>(content.slots) * (kRowHeight + kRowGap) + 12.0f;
    // Starts at the hide position. The top pivot makes yHidePos the place of the banner's top
    // edge, however many slots add to its height.
    RectTransform* banner =
        Node("MissionBanner", root, kTop, Vec2(0.0f, content.yHidePos), Vec2(kBannerWidth, height), kTop);
    Paint(banner, kPanel, UiShape::RoundedRect, 40.0f);
    Outline* o = banner->gameObject().AddComponent<Outline>();
    o->effectColor = kInk;
    o->effectDistance = Vec2(4.0f, -4.0f);
    Label(Node("Title", banner, kTop, Vec2(0.0f, -8.0f), Vec2(600.0f, 52.0f), kTop), "MISSIONS", 44.0f, kGold,
          TextAnchor::MiddleCenter, true);
    manager->missionCanvas = &banner->gameObject();
    for (int i = 0; i < content.slots; ++i) BuildSlot(banner, *manager, content, i);
    return manager;
}
