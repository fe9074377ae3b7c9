/*
 * Assembles two menu pages in code, hands each page's controller the objects and sounds it works
 * with, and leaves the page inactive. The vehicle page mixes UI panels with 3D vehicles: its own
 * camera draws one layer, and a physics volume marks the middle of the carousel. Button callbacks
 * hold a handle to the controller and forward the press to it, so the rules of buying, unlocking
 * and prestige stay out of the layout. The prestige figures are read and checked before that page
 * is built. The badge builder works on a button made elsewhere and registers its mark with the
 * vehicle roster.
 */
#include "scene/VehiclePageScene.h"

#include <string>

#include "audio/SoundManager.h"
#include "core/CONSTANTS.h"
#include "core/GameManager.h"
#include "meta/PrestigeScreenController.h"
#include "platform/Content.h"
#include "platform/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "player/VehicleManager.h"
#include "player/VehiclePageController.h"
#include "player/VehiclePageSlotHolder.h"
#include "scene/UiKit.h"
#include "ui/DisplayUtilities.h"

using namespace UiKit;

namespace {

// Used as the camera's clear colour, not painted on a rect, because an opaque page image would
// hide the vehicles.
const Color kPageBack = Color::FromHex(0x24366E);
const Color kPrestigeBack = Color::FromHex(0x2E1F5E);
const Color kPlate = Color::FromHex(0x1B234080, true);

// Layout of the vehicle page (canvas units from the page's centre).
constexpr float kCarouselY = -30.0f;
// Shared by the slot plate's width, the length of the carousel's content and the controller's
// slotSpacing. The three have to agree, or the last vehicle stops short of the middle or runs past
// it.
constexpr float kSlotSpacing = 280.0f;
constexpr float kSlotScale = 54.0f;  // canvas units per vehicle unit in the carousel
constexpr float kFocusY = 250.0f;    // where the focused vehicle stands
// The focus slot's own scale is the page's 150 (180 at its punch); its mount sizes that
// for our models.
constexpr float kFocusMountScale = 0.72f;
// With a height of 560 the area spans -760 to -200, which leaves 40 below the carousel's lower
// edge at -160.
constexpr float kUpgradeY = -480.0f;
const Vec2 kUpgradeSize{1000.0f, 560.0f};
// Vehicles are seen from the front, turned a little aside, and from a little above.
const Vec3 kShowcaseTurn{0.0f, 155.0f, 0.0f};
const Vec3 kShowcaseTilt{-28.0f, 0.0f, 0.0f};

const Color kNameColors[] = {Color::FromHex(0x7CFC7C), Color::FromHex(0x6FD3FF), Color::FromHex(0xFFD84D),
                             Color::FromHex(0xE59CFF), Color::FromHex(0xD7B899), Color::FromHex(0xFFF176),
                             Color::FromHex(0xFF8A50), Color::FromHex(0x9EE7FF), Color::FromHex(0xFF80AB),
                             Color::FromHex(0xFFB74D)};

// Loads the file and passes its root to the overload that checks the fields. Only ContentError is
// caught here; any other exception goes on to the caller.
PrestigeValues ReadPrestigeValues() {
    PrestigeValues v;
    try {
        const ContentFile file = ContentFile::Load("prestige.json");
        // The result is assigned only once the whole document has passed, so a bad second field
        // cannot leave a value from the file beside a built-in one.
        v = ReadPrestigeValues(file.Root());
    } catch (const ContentError& e) {
        Debug::LogError(std::string(e.what()) + " (prestige uses its built-in values instead)");
        v = PrestigeValues{};
    }
    return v;
}

// The holder is built without a parent. Its anchors are the left middle, as are those of the
// carousel's content, so its position counts from the left end of the strip.
Prefab SlotHolderTemplate() {
    return Prefab("VehiclePageSlotHolder", [](Scene&) {
        RectTransform* root = CreateUiObject("SlotHolder", nullptr);
        root->SetAnchors(Vec2(0.0f, 0.5f), Vec2(0.0f, 0.5f));
        // The plate is 250 wide at a spacing of 280, which leaves a gap of 30 between neighbours.
        root->SetSizeDelta(Vec2(kSlotSpacing - 30.0f, 240.0f));
        // A plate to stand on; a press on it scrolls to this vehicle (drags pass on to the
        // carousel). The page places the holder.
        Paint(root, kPlate, UiShape::RoundedRect, 40.0f);
        root->gameObject().AddComponent<Button>();
        RectTransform* mount = Node("Mount", root, kCenter, Vec2(0.0f, -60.0f), Vec2(10.0f, 10.0f));
        // The tilt is on the mount and the turn on the slot inside it. The vehicle therefore turns
        // about its own upright axis first and is then tipped towards the viewer; with both
        // swapped, the tilt's axis would turn along with the vehicle.
        mount->transform().SetLocalEulerAngles(kShowcaseTilt);
        RectTransform* slot = Node("VehicleSlot", mount, kCenter, Vec2(0.0f), Vec2(10.0f, 10.0f));
        slot->transform().SetLocalEulerAngles(kShowcaseTurn);
        slot->transform().SetLocalScale(Vec3(kSlotScale));
        auto* holder = root->gameObject().AddComponent<VehiclePageSlotHolder>();
        holder->vehicleSlot = &slot->gameObject();
        return &root->gameObject();
    });
}

// Makes a single burst that stays idle until something plays it. Speed and size are upper limits,
// with half of each as the lower one: the slam's 900 and 36 give speeds of 450 to 900 and sizes of
// 18 to 36.
ParticleSystem* PagePuff(const char* name, RectTransform* parent, Color color, int count, float speed,
                         float size) {
    GameObject* g = GameObject::Create(name, &parent->transform());
    // The page's camera draws this layer alone, so the particles would be missing from its picture
    // on another one.
    g->SetLayer(CONSTANTS::LAYER_MENU_OBJECT);
    auto* p = g->AddComponent<ParticleSystem>();
    p->main.loop = false;
    p->main.playOnAwake = false;
    p->main.duration = 0.8f;
    p->main.startLifetime = FloatRange(0.4f, 0.8f);
    p->main.startSpeed = FloatRange(speed * 0.5f, speed);
    p->main.startSize = FloatRange(size * 0.5f, size);
    p->main.startColor = ColorRange(color);
    p->main.simulationSpace = ParticleSimulationSpace::World;
    // The steady rate is zero, so all particles come from the one burst at time 0.
    p->emission.rateOverTime = FloatRange(0.0f);
    p->emission.SetBursts({ParticleBurst(0.0f, count)});
    p->shape.shapeType = ParticleShapeType::Sphere;
    p->shape.radius = 40.0f;
    p->overLifetime.fadeOut = true;
    p->renderer.additive = true;
    return p;
}

// One upgrade row: what it raises, its level, its figure and the buy button with the price.
struct Row {
    // Filled by UpgradeRow and copied into the controller's text arrays, which then write the live
    // figures.
    Handle<Text> level, info, cost;
};
// The term serves as the localization key and as the start of the row object's name. The y value
// is the row's centre measured from the panel's centre. The texts set here are first values that
// the controller can replace through the returned handles.
Row UpgradeRow(RectTransform* panel, float y, const char* term, UiIcon icon, Color tint, const char* button,
               UiIcon currency, ButtonLook look, std::function<void()> onBuy) {
    Row row;
    RectTransform* r = Node(std::string(term) + "Row", panel, kCenter, Vec2(0.0f, y), Vec2(960.0f, 170.0f));
    Paint(r, kInk.WithAlpha(0.35f), UiShape::RoundedRect, 36.0f)->raycastTarget = false;
    RectTransform* disc = Node("Icon", r, Vec2(0.0f, 0.5f), Vec2(80.0f, 0.0f), Vec2(110.0f, 110.0f));
    Paint(disc, tint, UiShape::Circle)->raycastTarget = false;
    Icon(Node("Glyph", disc, kCenter, Vec2(0.0f), Vec2(70.0f, 70.0f)), icon, kInk);
    Label(Node("Title", r, Vec2(0.0f, 0.5f), Vec2(160.0f, 34.0f), Vec2(300.0f, 64.0f), Vec2(0.0f, 0.5f)),
          T(term), 50.0f, kWhite, true, TextAnchor::MiddleLeft);
    row.level =
        Label(Node("Level", r, Vec2(0.0f, 0.5f), Vec2(160.0f, -36.0f), Vec2(300.0f, 56.0f), Vec2(0.0f, 0.5f)),
              "Lvl. 1", 44.0f, kGold, true, TextAnchor::MiddleLeft);
    row.info = Label(Node("Info", r, kCenter, Vec2(20.0f, 0.0f), Vec2(220.0f, 90.0f)), "0", 64.0f, tint);
    // The "0" matters: PlateButton adds no label for an empty text, and the look-up below would
    // then find nothing. At 350 x 130 the width is over 2.5 times the height (325), so the
    // currency icon sits beside the price.
    GameObject* buy = PlateButton(button, r, Vec2(1.0f, 0.5f), Vec2(-185.0f, 0.0f), Vec2(350.0f, 130.0f),
                                  UiText("0"), currency, look, std::move(onBuy));
    // The plate's label is its only text: the price.
    row.cost = buy->GetComponentInChildren<Text>(true);
    return row;
}

}  // namespace

VehiclePageController* BuildVehiclePage(RectTransform* holder, GameManager& gm) {
    RectTransform* page = Full("UI_Vehicle", holder);
    // Clear: the page's camera paints the background and the vehicles behind the panels.
    Paint(page, Color::Clear());
    // The controller is added first and its fields are filled as the parts come into being. Some
    // of them are also read on the way, such as focusScale for the focus slot.
    auto* ui = page->gameObject().AddComponent<VehiclePageController>();
    ui->vehicleManagerInstance = gm.vehicleManagerInstance;
    ui->slotHolderTemplate = SlotHolderTemplate();
    // Both lists grow together, so an index gives a name colour and the matching, slightly clearer
    // colour for the special name.
    for (const Color& c : kNameColors) {
        ui->vehicleNameColor.push_back(c);
        ui->spcNameColor.push_back(c.WithAlpha(0.85f));
    }
    // Clip gives null for a name the library lacks, so any of these sounds may be null.
    ui->popSFX = Clip("pop");
    ui->swooshSFX = Clip("swoosh");
    ui->successUnlockSFX = Clip("unlock");
    ui->slamSFX = Clip("slam");
    ui->upgradeSFX = Clip("upgrade");
    // The callbacks below capture this handle rather than the raw pointer and test it on each
    // press, so a press after the controller is gone does nothing.
    Handle<VehiclePageController> h = ui;

    // The menu-object camera: vehicles and page effects only, over the page's colour.
    GameObject* camObject = GameObject::Create("VehiclePageCamera", &page->transform());
    auto* cam = camObject->AddComponent<Camera>();
    // The mask has one bit per layer. A vehicle copy has to be on the menu-object layer, children
    // included, or this camera skips it.
    cam->cullingMask = 1u << CONSTANTS::LAYER_MENU_OBJECT;
    cam->backgroundColor = kPageBack;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->depth = 10.0f;
    cam->nearClipPlane = 1.0f;
    // The range is wide because the vehicles are scaled up to canvas units, which makes them many
    // times deeper than in the world.
    cam->farClipPlane = 10000.0f;
    // Without perspective, a vehicle keeps its size on screen whatever its depth, so the scales
    // above hold for the whole row.
    cam->orthographic = true;
    ui->pageCamera = cam;

    // The focus volume at the middle of the carousel: the copy that enters is the focused one.
    // Its contacts reach the page through the page's rigid body.
    page->gameObject().AddComponent<Rigidbody>();
    GameObject* triggerObject = GameObject::Create("FocusTrigger", &page->transform());
    triggerObject->transform().SetLocalPosition(Vec3(0.0f, kCarouselY, 0.0f));
    // The box is narrow against the slot spacing of 280, so the centres of two neighbours cannot
    // be inside together. It is very deep so that a copy's depth does not decide whether it
    // touches.
    ui->focusTrigger = triggerObject->AddComponent<BoxCollider>(Vec3(60.0f, 200.0f, 4000.0f));
    // This changes the shared physics world, so it holds for everything on that layer and not just
    // for this page.
    PhysicsWorld::Get().SetLayersMeet(CONSTANTS::LAYER_MENU_OBJECT, CONSTANTS::LAYER_MENU_OBJECT, true);

    // --- heading ---
    Label(Node("Title", page, kTop, Vec2(0.0f, -210.0f), Vec2(900.0f, 100.0f)), T("VEHICLES"), 84.0f, kGold);
    ui->currentLevelText = Label(Node("CurrentLevel", page, kTop, Vec2(0.0f, -290.0f), Vec2(700.0f, 60.0f)),
                                 "LEVEL 1", 48.0f, kWhite);
    ui->vehicleName =
        Label(Node("VehicleName", page, kTop, Vec2(0.0f, -380.0f), Vec2(900.0f, 96.0f)), "", 80.0f);
    ui->spcName = Label(Node("SpecialName", page, kTop, Vec2(0.0f, -450.0f), Vec2(900.0f, 56.0f)), "", 44.0f);
    // The empty text makes PlateButton centre the icon and leave out the label.
    PlateButton("CloseButton", page, Vec2(1.0f, 1.0f), Vec2(-110.0f, -110.0f), Vec2(140.0f, 140.0f), "",
                UiIcon::ArrowLeft, kRedLook, [h] {
                    if (VehiclePageController* p = h.Get()) {
                        SoundManager::PlayCancelSFX();
                        p->RestartGame();
                    }
                });

    // --- the focused vehicle, enlarged ---
    RectTransform* focusLayout = Full("FocusLayout", page);
    RectTransform* mount = Node("FocusMount", focusLayout, kCenter, Vec2(0.0f, kFocusY), Vec2(10.0f, 10.0f));
    mount->transform().SetLocalEulerAngles(kShowcaseTilt);
    mount->transform().SetLocalScale(Vec3(kFocusMountScale));
    RectTransform* focus = Node("FocusSlot", mount, kCenter, Vec2(0.0f), Vec2(10.0f, 10.0f));
    focus->transform().SetLocalEulerAngles(kShowcaseTurn);
    // At the page's scale of 150 the mount's 0.72 gives 108 canvas units per vehicle unit, twice
    // the carousel's 54.
    focus->transform().SetLocalScale(Vec3(ui->focusScale));
    ui->focusSlotVehicle = &focus->gameObject();
    ui->m_Layout_Focus_Car = &focusLayout->gameObject();
    // A sibling of the mount, not a child, so the bursts are neither tilted nor shrunk with the
    // vehicle. It sits 60 higher, closer to the vehicle's body than to its base.
    RectTransform* effects =
        Node("Effects", focusLayout, kCenter, Vec2(0.0f, kFocusY + 60.0f), Vec2(10.0f, 10.0f));
    ui->slamParticle = PagePuff("SlamParticle", effects, kGold, 60, 900.0f, 36.0f);
    ui->upgradeBeamParticle = PagePuff("UpgradeBeam", effects, kGreen, 40, 700.0f, 30.0f);

    // --- the carousel ---
    RectTransform* scrollLayout = Full("ScrollLayout", page);
    RectTransform* view =
        Node("Carousel", scrollLayout, kCenter, Vec2(0.0f, kCarouselY), Vec2(1080.0f, 260.0f));
    Paint(view, Color::Clear());  // takes the drags
    auto* scroll = view->gameObject().AddComponent<ScrollView>();
    scroll->horizontal = true;
    scroll->vertical = false;
    scroll->movementType = ScrollMovement::Elastic;
    scroll->inertia = true;
    scroll->decelerationRate = 0.05f;
    // Anchor and pivot are the left middle, so x = 0 shows the start of the strip and scrolling
    // towards later vehicles makes x negative.
    RectTransform* content = CreateUiObject("PageContent", view);
    content->SetAnchors(Vec2(0.0f, 0.5f), Vec2(0.0f, 0.5f));
    content->SetPivot(Vec2(0.0f, 0.5f));
    // A missing roster counts as no vehicles, and the width below then stays at one view. With 10
    // vehicles it is 1080 + 280 * 9 = 3600: places 280 apart starting at 540 end at 3060, again
    // 540 from the edge.
    const int count =
        gm.vehicleManagerInstance ? static_cast<int>(gm.vehicleManagerInstance->vehicleList.size()) : 0;
    // Half a view of room at each end, so the first and the last place reach the middle.
    content->SetSizeDelta(
        Vec2(1080.0f + kSlotSpacing * static_cast<float>(count > 0 ? count - 1 : 0), 260.0f));
    content->SetAnchoredPosition(Vec2(0.0f));
    scroll->content = content;
    ui->scrollRect = scroll;
    ui->pageContent = content;
    ui->m_Layout_Scroll_Car = &scrollLayout->gameObject();
    // Marks where the focus is taken.
    Paint(Node("FocusMark", scrollLayout, kCenter, Vec2(0.0f, kCarouselY - 150.0f), Vec2(26.0f, 26.0f)),
          kGold, UiShape::Circle)
        ->raycastTarget = false;

    // --- upgrades ---
    RectTransform* area = Node("UpgradeArea", page, kCenter, Vec2(0.0f, kUpgradeY), kUpgradeSize);
    RectTransform* panel = Node("UpgradePanel", area, kCenter, Vec2(0.0f), kUpgradeSize);
    Paint(panel, kPanel, UiShape::RoundedRect, 48.0f)->raycastTarget = false;
    // The rows are 170 high and 190 apart, which leaves gaps of 20 and keeps the outer edges at
    // 275, inside the panel's half height of 280.
    const Row attack = UpgradeRow(panel, 190.0f, "DAMAGE", UiIcon::Star, kOrange, "UpgradeAttackButton",
                                  UiIcon::Coin, kGreenLook, [h] {
                                      if (VehiclePageController* p = h.Get()) p->OnPressUpgradeAttack();
                                  });
    const Row hp =
        UpgradeRow(panel, 0.0f, "HP", UiIcon::Heart, kRed, "UpgradeHPButton", UiIcon::Coin, kGreenLook, [h] {
            if (VehiclePageController* p = h.Get()) p->OnPressUpgradeHP();
        });
    // This row shows the bolt as its price's icon and has a blue button, unlike the coin rows. The
    // icon is display only; the currency taken is up to the controller's handler.
    const Row charge = UpgradeRow(panel, -190.0f, "CHARGE", UiIcon::Bolt, kCharge, "UpgradeChargeButton",
                                  UiIcon::Bolt, kBlueLook, [h] {
                                      if (VehiclePageController* p = h.Get()) p->OnPressUpgradeCharge();
                                  });
    // The order is a contract with the controller: index 0 is damage, 1 is HP and 2 is charge in
    // all three text arrays. A new order here would show figures in the wrong row.
    const Row rows[3] = {attack, hp, charge};
    for (int k = 0; k < 3; ++k) {
        ui->levelTexts[k] = rows[k].level;
        ui->infoTexts[k] = rows[k].info;
        ui->costTexts[k] = rows[k].cost;
    }

    // The cover slides over the upgrades while the focus changes, and stays over a locked
    // vehicle's with what it takes to unlock it.
    RectTransform* cover = Node("UpgradeCover", area, kCenter, Vec2(kUpgradeSize.x, 0.0f), kUpgradeSize);
    // The cover starts a full width, 1000, to the right of the panel and lies exactly over the
    // rows at x = 0. It is created after the panel, so it draws on top.
    Paint(cover, kInk, UiShape::RoundedRect, 48.0f);  // blocks presses on the rows
    ui->upgradeCover = cover;
    // A separate child of the cover, so the lock and price can be switched off while the bare
    // cover is used for a change of focus, and they travel with it when shown.
    RectTransform* requirement = Full("Requirement", cover);
    Icon(Node("Lock", requirement, kTop, Vec2(0.0f, -110.0f), Vec2(120.0f, 120.0f)), UiIcon::Lock, kGold);
    ui->requirementText =
        Label(Node("RequirementText", requirement, kCenter, Vec2(0.0f, 60.0f), Vec2(900.0f, 90.0f)),
              "UNLOCK AT LEVEL 1", 64.0f, kWhite);
    GameObject* unlock = PlateButton("UnlockButton", requirement, kBottom, Vec2(0.0f, 130.0f),
                                     Vec2(560.0f, 160.0f), UiText("0"), UiIcon::Bolt, kOrangeLook, [h] {
                                         if (VehiclePageController* p = h.Get()) p->OnPressUnlockVehicle();
                                     });
    // This relies on the non-empty "0" given to the button above, as the price look-up in
    // UpgradeRow does.
    ui->unlockCostText = unlock->GetComponentInChildren<Text>(true);
    Label(Node("UnlockWord", requirement, kBottom, Vec2(0.0f, 250.0f), Vec2(500.0f, 60.0f)), T("UNLOCK"),
          46.0f, kGold);
    ui->requirementHolder = &requirement->gameObject();
    // Each has its own active flag, so showing the requirement takes switching on both this object
    // and the cover.
    requirement->gameObject().SetActive(false);
    cover->gameObject().SetActive(false);

    // --- prestige ---
    PlateButton("PrestigeButton", page, kBottom, Vec2(0.0f, 110.0f), Vec2(620.0f, 140.0f), T("PRESTIGE"),
                UiIcon::Star, kPurpleLook, [h] {
                    if (VehiclePageController* p = h.Get()) p->OnPressPrestige();
                });

    // The controller places the holders with this value, while the content's length was worked out
    // from the same constant.
    ui->slotSpacing = kSlotSpacing;
    // Done last, once every child and field is in place, so the page is complete before it is
    // first shown.
    page->gameObject().SetActive(false);
    return ui;
}

// Returns a controller that already holds the reward and the level limit. A bad content file does
// not stop the page from being built, since the reader falls back to 100 bolts and level 20.
PrestigeScreenController* BuildPrestigePage(RectTransform* holder) {
    const PrestigeValues values = ReadPrestigeValues();
    RectTransform* page = Full("UI_Prestige", holder);
    Paint(page, kPrestigeBack);
    auto* ui = page->gameObject().AddComponent<PrestigeScreenController>();
    ui->baseRewardBolt = values.baseRewardBolt;
    ui->levelRequirement = values.levelRequirement;
    ui->coinBurstSFX = Clip("coin_burst");
    ui->prestigingSFX = Clip("prestige");
    Handle<PrestigeScreenController> h = ui;

    Label(Node("Title", page, kTop, Vec2(0.0f, -250.0f), Vec2(900.0f, 140.0f)), T("PRESTIGE"), 120.0f, kGold);
    ui->currentLevelText =
        Label(Node("CurrentLevel", page, kTop, Vec2(0.0f, -370.0f), Vec2(800.0f, 80.0f)), "LEVEL 1", 60.0f);

    RectTransform* card = Node("RewardCard", page, kCenter, Vec2(0.0f, 230.0f), Vec2(900.0f, 560.0f));
    Paint(card, kPanel, UiShape::RoundedRect, 48.0f)->raycastTarget = false;
    Label(Node("RewardWord", card, kTop, Vec2(0.0f, -80.0f), Vec2(800.0f, 80.0f)), "REWARD", 60.0f, kWhite);
    RectTransform* disc = Node("Bolt", card, kCenter, Vec2(-170.0f, 20.0f), Vec2(170.0f, 170.0f));
    Paint(disc, kCyan, UiShape::Circle)->raycastTarget = false;
    Icon(Node("Glyph", disc, kCenter, Vec2(0.0f), Vec2(110.0f, 110.0f)), UiIcon::Bolt, kInk);
    // The box runs from -80 to 260 and the disc ends at -85. Left alignment therefore keeps the
    // figure next to the bolt however many digits it has.
    ui->rewardBoltText = Label(Node("RewardBolt", card, kCenter, Vec2(90.0f, 20.0f), Vec2(340.0f, 170.0f)),
                               "0", 130.0f, kCyan, true, TextAnchor::MiddleLeft);
    ui->strengthText = Label(Node("Strength", card, kBottom, Vec2(0.0f, 90.0f), Vec2(820.0f, 70.0f)),
                             "STRENGTH x1.0 > x1.5", 54.0f, kGreen);

    ui->prestigeInfo = Label(Node("PrestigeInfo", page, kCenter, Vec2(0.0f, -120.0f), Vec2(940.0f, 70.0f)),
                             "You have prestiged 0 times.", 50.0f);
    Label(Node("Resets", page, kCenter, Vec2(0.0f, -210.0f), Vec2(960.0f, 60.0f)),
          "Level, coins, vehicles and power-ups start over.", 40.0f, Color::FromHex(0xC9D3F0));
    ui->prestigeRequirementText =
        Label(Node("Requirement", page, kCenter, Vec2(0.0f, -330.0f), Vec2(960.0f, 90.0f)),
              "LEVEL 20 is required to Prestige", 50.0f, kRed);

    // At 360 x 170 the icon goes above the word. The centres at -200 and 200 leave 40 between this
    // button and the next.
    PlateButton("OkButton", page, kBottom, Vec2(-200.0f, 330.0f), Vec2(360.0f, 170.0f), T("YES"),
                UiIcon::Check, kGreenLook, [h] {
                    if (PrestigeScreenController* p = h.Get()) p->OnPressOkToPrestige();
                });
    PlateButton("NoButton", page, kBottom, Vec2(200.0f, 330.0f), Vec2(360.0f, 170.0f), T("NO"), UiIcon::Close,
                kRedLook, [h] {
                    if (PrestigeScreenController* p = h.Get()) p->OnPressNotToPrestige();
                });

    // The reward's burst: a bolt that pops up over the card and is gone after a moment.
    ui->boltBurstParticle = Prefab("PrestigeBoltBurst", [](Scene&) {
        RectTransform* root = CreateUiObject("BoltBurst", nullptr);
        root->SetAnchors(kCenter, kCenter);
        root->SetSizeDelta(Vec2(300.0f, 300.0f));
        // The same offset as the reward card's centre. If the card moves, this has to be changed
        // with it.
        root->SetAnchoredPosition(Vec2(0.0f, 230.0f));
        Paint(root, kCyan.WithAlpha(0.35f), UiShape::Circle)->raycastTarget = false;
        Icon(Node("Glyph", root, kCenter, Vec2(0.0f), Vec2(220.0f, 220.0f)), UiIcon::Bolt, kWhite);
        // It starts at nothing, and OutBack carries it a little past 1.4 before it settles, which
        // gives the pop.
        root->transform().SetLocalScale(Vec3(0.0f));
        Tweens::Scale(root->transform(), 1.4f, 0.4f).SetEase(Ease::OutBack);
        root->gameObject().AddComponent<AutoDestructParticle>();
        // Set after the glyph is added, as the call reaches only children that exist. The burst is
        // not part of the page's tree, so the page's own call does not cover it.
        root->gameObject().SetLayerRecursively(CONSTANTS::UILAYER);
        return &root->gameObject();
    });

    // Has to follow the last child for the same reason; a part added later would keep its own
    // layer.
    page->gameObject().SetLayerRecursively(CONSTANTS::UILAYER);
    page->gameObject().SetActive(false);
    return ui;
}

// Does nothing when there is no roster or the button has no rect. Each successful call appends a
// badge to the roster's list, so several buttons can carry one, and a second call on the same
// button would stack another.
void AddVehicleUpgradeBadge(GameObject& button, GameManager& gm) {
    VehicleManager* roster = gm.vehicleManagerInstance.Get();
    RectTransform* rect = button.GetComponent<RectTransform>();
    if (!roster || !rect) return;
    // The centre is 16 in from the top right corner and half the badge is 32, so it sticks out by
    // 16 on both sides.
    RectTransform* badge =
        Node("UpgradeBadge", rect, Vec2(1.0f, 1.0f), Vec2(-16.0f, -16.0f), Vec2(64.0f, 64.0f));
    Paint(badge, kRed, UiShape::Circle)->raycastTarget = false;
    Label(Full("Mark", badge), "!", 48.0f, kWhite);
    badge->gameObject().SetLayerRecursively(CONSTANTS::UILAYER);
    roster->notificationBadge.emplace_back(&badge->gameObject());
    // Run after the badge is in the list, so it gets its proper state at once instead of waiting
    // for the roster's next update.
    roster->UpdateNotificationBadge();
}

// A new field needs three edits: the struct, the list of allowed keys and a read here. The reward
// may be 0, but the level has to be at least 1. Errors leave as exceptions, and the loader above
// turns them into the built-in values.
PrestigeValues ReadPrestigeValues(const ContentNode& root) {
    PrestigeValues v;
    root.OnlyKeys({"baseRewardBolt", "levelRequirement"});
    v.baseRewardBolt = root["baseRewardBolt"].IntIn(0, 1000000000);
    v.levelRequirement = root["levelRequirement"].IntIn(1, 100000);
    root.RefuseUnreadFields();
    return v;
}
