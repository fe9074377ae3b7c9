/*
 * Builds the game's whole user interface in code, plus the object that plays its sounds.
 * BuildScreens makes one canvas and has the local builders hang a tree of nodes on it for the HUD,
 * menus, result screen and overlays, with a controller component on each. Controllers that come
 * back are stored in the CanvasManager or the GameManager, through which the game reaches them.
 * The order of the calls matters, because later siblings draw over earlier ones. Button callbacks
 * hold a Handle, not a raw pointer, and do nothing when it gives null. BuildSoundManager loads the
 * clips and fills a SoundManager with sources.
 */
#include "scene/ScreensScene.h"

#include <functional>
#include <string>

#include "audio/GameSounds.h"
#include "audio/SoundManager.h"
#include "audio/SoundMix.h"
#include "core/CONSTANTS.h"
#include "core/GameManager.h"
#include "meta/NextStepManager.h"
#include "meta/PrestigeScreenController.h"
#include "persistence/DataSaved.h"
#include "platform/Engine.h"
#include "platform/store/StoreModule.h"
#include "platform/Scene.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/Mixer.h"
#include "platform/localization/Localization.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/VehiclePageController.h"
#include "meta/IdleIncomeManager.h"
#include "meta/LanguageManager.h"
#include "scene/MetaScene.h"
#include "scene/MissionScene.h"
#include "scene/SettingsScene.h"
#include "scene/ShopPageScene.h"
#include "scene/UiKit.h"
#include "scene/VehiclePageScene.h"
#include "ui/BalanceLabels.h"
#include "ui/Base_UI.h"
#include "ui/BossIncomingOverlayController.h"
#include "ui/ButtonDownTrigger.h"
#include "ui/CanvasManager.h"
#include "ui/ColorButton.h"
#include "ui/ConfirmationMenuManager.h"
#include "ui/ContinueMenuManager.h"
#include "ui/CountdownController.h"
#include "ui/DragHintController.h"
#include "ui/Global_Canvas.h"
#include "ui/BossHealthBar.h"
#include "ui/HUDMenuController.h"
#include "ui/HudBand.h"
#include "ui/LocalizedText.h"
#include "ui/MainMenuController.h"
#include "ui/MasterMenuManager.h"
#include "ui/MyButton.h"
#include "ui/PauseMenuController.h"
#include "ui/ResultManager.h"
#include "ui/SplashScreenController.h"
#include "ui/TabsButtonController.h"
#include "ui/TransitionScreenController.h"

namespace {

using namespace UiKit;

// ---------------------------------------------------------------- screens

HUDMenuController* BuildHud(RectTransform* ui, GameManager& gm) {
    // The HUD controller sits on the full-screen panel itself, and the widgets below are its
    // children. Their order here is also their drawing order, so the two screen tints lie under
    // the counters' labels and bars, and the tutorial overlay, made last, lies over them.
    RectTransform* panel = Full("HUD", ui);
    auto* hud = panel->gameObject().AddComponent<HUDMenuController>();

    // The hurt and frost tints start both fully transparent and inactive, so showing one takes
    // turning its object on as well as raising its alpha. They cover the whole screen, so with
    // raycasts left on they would catch the presses meant for the game and the pause button.
    RectTransform* hurt = Full("HurtFlash", panel);
    hud->hurtImage = Paint(hurt, kRed.WithAlpha(0.0f));
    hud->hurtImage->raycastTarget = false;
    hurt->gameObject().SetActive(false);
    RectTransform* frost = Full("Frost", panel);
    hud->freezeImage = Paint(frost, Color::FromHex(0xBFF3FF).WithAlpha(0.0f));
    hud->freezeImage->raycastTarget = false;
    frost->gameObject().SetActive(false);

    // Level label and charge bar sit below the counters; the pause button beside them.
    hud->levelText = Label(Node("LevelText", panel, kTop, Vec2(0.0f, -HudBand::kLevelRowY),
                                Vec2(HudBand::kMiddleWidth, 80.0f)),
                           "LEVEL 1", 60.0f);
    // The bar is three nested shapes. The fill is 744 by 34 inside a 760 by 48 pill, which leaves
    // a rim of 8 units at the ends and 7 above and below. The glow is 800 by 88, so it shows 20
    // units all round. Each corner radius is half its shape's height, which gives round ends;
    // change them together.
    RectTransform* barBack = Node("ChargeBar", panel, kTop, Vec2(0.0f, -290.0f), Vec2(760.0f, 48.0f));
    Paint(barBack, kPill, UiShape::RoundedRect, 24.0f)->raycastTarget = false;
    // Made before the fill so that the fill draws over it. Swapping the two would lay the
    // half-transparent glow across the charge colour.
    RectTransform* glow = Node("Glow", barBack, kCenter, Vec2(0.0f), Vec2(800.0f, 88.0f));
    hud->chargeBarGlowImage = Paint(glow, kCharge.WithAlpha(0.45f), UiShape::RoundedRect, 44.0f);
    hud->chargeBarGlowImage->raycastTarget = false;
    RectTransform* fill = Node("Fill", barBack, kCenter, Vec2(0.0f), Vec2(744.0f, 34.0f));
    Image* bar = Paint(fill, kCharge, UiShape::RoundedRect, 17.0f);
    // A horizontally filled image shows its charge by drawing only a part of itself. The node
    // keeps its full 744 units, so code that changes the charge should set the fill fraction and
    // leave the size alone.
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->raycastTarget = false;
    hud->chargeBarImage = bar;
    Icon(Node("Bolt", barBack, Vec2(0.0f, 0.5f), Vec2(-40.0f, 0.0f), Vec2(60.0f, 60.0f)), UiIcon::Bolt,
         kCharge);

    // Anchor and pivot are both the top right corner, so the offset of -40 is the gap to the
    // screen's edges: the button covers 40 to 180 units in from the right and from the top,
    // whatever the screen's width.
    RectTransform* pause = Node("PauseButton", panel, Vec2(1.0f, 1.0f), Vec2(-40.0f, -40.0f),
                                Vec2(140.0f, 140.0f), Vec2(1.0f, 1.0f));
    Paint(pause, kPill, UiShape::Circle);
    Icon(Node("Icon", pause, kCenter, Vec2(0.0f), Vec2(70.0f, 70.0f)), UiIcon::Pause, kWhite);
    auto* pauseButton = pause->gameObject().AddComponent<Button>();
    GameManager* g = &gm;
    // The callback outlives this function, so it keeps a handle by value and asks for the manager
    // at the moment of the press. Capturing the gm reference itself would leave the button
    // pointing at a manager that may have been destroyed.
    Handle<GameManager> gmHandle = g;
    pauseButton->onClick.AddListener([gmHandle] {
        if (GameManager* m = gmHandle.Get()) m->OnPressPauseGame();
    });
    hud->pauseButton = pauseButton;

    // Mission-reward bursts: amount and icon pop in at the middle of the screen.
    auto burst = [&](const char* name, UiIcon icon, Color tint, Handle<ParticleSystem>& particle,
                     Handle<Text>& text, Handle<GameObject>& object) {
        // Below the mission banner, which is down as a toast while missions are paid.
        RectTransform* root = Node(name, panel, kCenter, Vec2(0.0f, 40.0f), Vec2(520.0f, 200.0f));
        // Disc and glyph share a centre 90 units from the left edge, so the 160-unit disc covers
        // 10 to 170. The amount starts at 190 with its pivot on the left and runs to 510 of the
        // 520 units, so longer numbers grow to the right, away from the icon.
        Paint(Node("Disc", root, Vec2(0.0f, 0.5f), Vec2(90.0f, 0.0f), Vec2(160.0f, 160.0f)), tint,
              UiShape::Circle)
            ->raycastTarget = false;
        Icon(Node("Glyph", root, Vec2(0.0f, 0.5f), Vec2(90.0f, 0.0f), Vec2(110.0f, 110.0f)), icon, kInk);
        text = Label(Node("Amount", root, Vec2(0.0f, 0.5f), Vec2(190.0f, 0.0f), Vec2(320.0f, 160.0f),
                          Vec2(0.0f, 0.5f)),
                     "0", 110.0f, tint, true, TextAnchor::MiddleLeft);
        // Switched off until a reward is paid. The particle object made next is not a child of
        // this root, so it has its own active state: turning the root on or off does not touch the
        // particles.
        root->gameObject().SetActive(false);
        object = &root->gameObject();
        GameObject* fx = GameObject::Create(std::string(name) + "Particles");
        auto* ps = fx->AddComponent<ParticleSystem>();
        ps->main.loop = false;
        ps->main.duration = 1.0f;
        ps->main.startLifetime = FloatRange(0.6f, 1.2f);
        ps->main.startSpeed = FloatRange(4.0f, 9.0f);
        ps->main.startSize = FloatRange(0.2f, 0.4f);
        ps->main.startColor = ColorRange(tint);
        ps->main.gravityModifier = 0.6f;
        // With a rate of zero and no loop the system gives off no steady stream while it plays.
        // The particles have to be emitted as a burst, and activating the object is not enough by
        // itself.
        ps->emission.rateOverTime = FloatRange(0.0f);
        ps->shape.shapeType = ParticleShapeType::Sphere;
        ps->overLifetime.fadeOut = true;
        fx->SetActive(false);
        particle = ps;
    };
    // The last three arguments are the HUD controller's own members, taken by reference, so the
    // helper writes each new widget straight into them. Coin and bolt bursts share one spot in the
    // middle of the panel, and the bolt burst, made second, draws on top if both are up.
    burst("CoinBurst", UiIcon::Coin, kGold, hud->coinBurstParticle, hud->coinBurstText, hud->coinBurstObject);
    burst("BoltBurst", UiIcon::Bolt, kCyan, hud->boltBurstParticle, hud->boltBurstText, hud->boltBurstObject);
    hud->coinBurstSFX = Clip("coin_burst");
    hud->chargeBarFullSFX = Clip("charge_full");

    // The boss fight: a bar in the level label's place while a boss lives (the HUD's top band
    // stays as deep, and the mission toast and timer beside it stay clear), and the banner
    // when it falls.
    RectTransform* bossBar = Node("BossBar", panel, kTop, Vec2(0.0f, -HudBand::kLevelRowY),
                                  Vec2(HudBand::kMiddleWidth, 64.0f));
    Paint(bossBar, kPill, UiShape::RoundedRect, 32.0f)->raycastTarget = false;
    // "BOSS" in the left 160 units, the fill in the rest with a 20-unit rim.
    RectTransform* bossFill = Node("Fill", bossBar, kCenter, Vec2(70.0f, 0.0f),
                                   Vec2(HudBand::kMiddleWidth - 180.0f, 40.0f));
    // With a width W for the pill, the fill is W - 180 wide and its centre is moved 70 to the
    // right. Its left end is then at -W/2 + 160 and its right end at W/2 - 20, which is what keeps
    // the label's space and the rim at any W.
    Image* bossFillImage = Paint(bossFill, kRed, UiShape::RoundedRect, 20.0f);
    bossFillImage->type = ImageType::Filled;
    bossFillImage->fillMethod = FillMethod::Horizontal;
    bossFillImage->raycastTarget = false;
    Label(Node("Label", bossBar, Vec2(0.0f, 0.5f), Vec2(80.0f, 0.0f), Vec2(140.0f, 56.0f)), T("BOSS"), 40.0f,
          kGold);
    RectTransform* clear = Node("LevelClear", panel, kCenter, Vec2(0.0f, 260.0f), Vec2(1000.0f, 220.0f));
    Label(clear, T("LEVEL CLEAR"), 150.0f, kGold);
    // Neither the boss bar nor the LEVEL CLEAR banner is switched off here, unlike the bursts
    // above. Both objects go to this component, which sits on the HUD panel and not on the bar, so
    // hiding the bar does not turn the component off with it.
    auto* bossHud = panel->gameObject().AddComponent<BossHealthBar>();
    bossHud->bar = &bossBar->gameObject();
    bossHud->fill = bossFillImage;
    bossHud->levelClear = &clear->gameObject();
    // The level label has the same anchor and height as the boss bar, so the two would be drawn on
    // top of each other if both were showing.
    bossHud->givesWayToBar = &hud->levelText->gameObject();

    // Last child of the HUD, so it dims all the widgets built above it. It is only a picture for
    // input: presses pass through to whatever lies below.
    RectTransform* tutorial = Full("TutorialOverlay", panel);
    hud->tutorialOverlay = Paint(tutorial, kInk.WithAlpha(0.5f));
    hud->tutorialOverlay->raycastTarget = false;
    return hud;
}

// The drag hint: a finger sliding along a track under "DRAG TO STEER", low on the screen
// where the tank is steered.
void BuildDragHint(RectTransform* ui) {
    // The group lets the whole hint fade as one, and with its raycast blocking off no part of the
    // hint can catch the drag that it asks the player to make.
    RectTransform* panel = Node("DragHint", ui, kCenter, Vec2(0.0f, -560.0f), Vec2(900.0f, 300.0f));
    auto* hint = panel->gameObject().AddComponent<DragHintController>();
    hint->group = panel->gameObject().AddComponent<CanvasGroup>();
    hint->group->blocksRaycasts = false;
    Label(Node("Text", panel, kCenter, Vec2(0.0f, 95.0f), Vec2(900.0f, 90.0f)), T("DRAG TO STEER"), 60.0f);
    Paint(Node("Track", panel, kCenter, Vec2(0.0f, -40.0f), Vec2(560.0f, 18.0f)), kWhite.WithAlpha(0.45f),
          UiShape::RoundedRect, 9.0f)
        ->raycastTarget = false;
    // The track is 560 wide and centred, so it runs from -280 to 280. The finger starts at -220,
    // which is 60 units inside the left end, the same as its own radius, so its edge lines up with
    // the track's end.
    RectTransform* finger = Node("Finger", panel, kCenter, Vec2(-220.0f, -40.0f), Vec2(120.0f, 120.0f));
    Paint(finger, kWhite.WithAlpha(0.9f), UiShape::Circle)->raycastTarget = false;
    Paint(Node("Ring", finger, kCenter, Vec2(0.0f), Vec2(170.0f, 170.0f)), kWhite.WithAlpha(0.6f), UiShape::Ring)
        ->raycastTarget = false;
    // One pass per side: the sign gives both the position and the arrow's direction. At 350 from
    // the centre and 80 wide, an arrow begins at 310, which leaves 30 units beyond the end of the
    // track.
    for (float side : {-1.0f, 1.0f}) {
        RectTransform* arrow = Node(side < 0 ? "Left" : "Right", panel, kCenter, Vec2(side * 350.0f, -40.0f),
                                    Vec2(80.0f, 80.0f));
        Icon(arrow, side < 0 ? UiIcon::ArrowLeft : UiIcon::ArrowRight, kGold);
    }
    hint->finger = finger;
}

// Needs the finished master menu, because the settings button calls it directly, while the vehicle
// and power-up buttons go through the main menu's own controller. That is why BuildScreens calls
// this after BuildMasterMenu, although the menu draws beneath it.
MainMenuController* BuildMainMenu(RectTransform* ui, MasterMenuManager* master) {
    RectTransform* panel = Full("MainMenu", ui);
    auto* menu = panel->gameObject().AddComponent<MainMenuController>();
    RectTransform* title = Node("Title", panel, kTop, Vec2(0.0f, -420.0f), Vec2(1000.0f, 200.0f));
    Label(title, "TREADFIRE", 160.0f, kGold);
    Label(Node("Hint", panel, kCenter, Vec2(0.0f, -330.0f), Vec2(900.0f, 100.0f)), T("TAP TO PLAY"), 64.0f);
    // A save that cannot be written (a full disk, a read-only folder) is played from a copy:
    // the player is told where they start, rather than finding the progress gone later.
    if (Engine::Current().Module<StoreModule>().database().readOnly())
        Label(Node("SaveNotice", panel, kCenter, Vec2(0.0f, 390.0f), Vec2(1000.0f, 80.0f)),
              T("Progress cannot be saved on this device"), 44.0f, kGold);

    // Navigation along the bottom, big enough for a thumb.
    RectTransform* tabsRoot =
        Node("Tabs", panel, kBottom, Vec2(0.0f, 110.0f), Vec2(1000.0f, 200.0f), Vec2(0.5f, 0.0f));
    auto* tabs = tabsRoot->gameObject().AddComponent<TabsButtonController>();
    Handle<MainMenuController> menuHandle = menu;
    Handle<MasterMenuManager> masterHandle = master;
    // BuildScreens looks through this list for the name "VehicleButton" to attach the upgrade
    // badge, so renaming the button here would drop the badge without any error. The three buttons
    // are 300 wide and 330 apart, covering -480 to 480 of the 1000-unit row with gaps of 30.
    tabs->buttonList.push_back(PlateButton("VehicleButton", tabsRoot, kCenter, Vec2(-330.0f, 0.0f),
                                           Vec2(300.0f, 190.0f), T("VEHICLES"), UiIcon::Star, kOrangeLook,
                                           [menuHandle] {
                                               if (MainMenuController* m = menuHandle.Get())
                                                   m->OnPressVehicleButton();
                                           }));
    tabs->buttonList.push_back(PlateButton("PowerUpButton", tabsRoot, kCenter, Vec2(0.0f, 0.0f),
                                           Vec2(300.0f, 190.0f), T("POWER-UPS"), UiIcon::Plus, kPurpleLook,
                                           [menuHandle] {
                                               if (MainMenuController* m = menuHandle.Get())
                                                   m->OnPressPowerUpButton();
                                           }));
    tabs->buttonList.push_back(PlateButton("SettingButton", tabsRoot, kCenter, Vec2(330.0f, 0.0f),
                                           Vec2(300.0f, 190.0f), T("SETTINGS"), UiIcon::Gear, kBlueLook,
                                           [masterHandle] {
                                               if (MasterMenuManager* m = masterHandle.Get())
                                                   m->Btn_Setting_OnClick();
                                           }));
    menu->tabButtonInstance = tabs;
    return menu;
}

// The dimming image is on the full-screen panel and the card is its child, so the buttons still
// lie above the image that stops the other presses. The panel stays inactive until the game is
// paused, and both dimmer and card go with it when it is hidden.
PauseMenuController* BuildPauseMenu(RectTransform* ui) {
    RectTransform* panel = Full("PauseMenu", ui);
    Paint(panel, kInk.WithAlpha(0.6f));  // blocks presses on the playfield while paused
    auto* pause = panel->gameObject().AddComponent<PauseMenuController>();
    RectTransform* card = Card("Card", panel, Vec2(820.0f, 860.0f), T("PAUSED"));
    Handle<PauseMenuController> h = pause;
    PlateButton("ResumeButton", card, kCenter, Vec2(0.0f, 90.0f), Vec2(600.0f, 160.0f), T("RESUME"),
                UiIcon::Play, kGreenLook, [h] {
                    if (PauseMenuController* p = h.Get()) p->OnPressResumeGame();
                });
    PlateButton("RestartButton", card, kCenter, Vec2(0.0f, -110.0f), Vec2(600.0f, 160.0f), T("RESTART"),
                UiIcon::ArrowLeft, kOrangeLook, [h] {
                    if (PauseMenuController* p = h.Get()) p->OnPressRestartGame();
                });
    PlateButton("TutorialButton", card, kCenter, Vec2(0.0f, -300.0f), Vec2(600.0f, 130.0f), T("TUTORIAL"),
                UiIcon::None, kBlueLook, [h] {
                    if (PauseMenuController* p = h.Get()) p->OnPressTutorialButton();
                });
    panel->gameObject().SetActive(false);
    return pause;
}

// The "3" is only the text the label starts with. The controller is on the panel that gets
// switched off, and BuildScreens stores it in the GameManager rather than in the CanvasManager
// with the other menus.
CountdownController* BuildCountdown(RectTransform* ui) {
    RectTransform* panel = Full("Countdown", ui);
    Paint(panel, kInk.WithAlpha(0.25f));
    auto* countdown = panel->gameObject().AddComponent<CountdownController>();
    countdown->countdownText =
        Label(Node("Number", panel, kCenter, Vec2(0.0f, 100.0f), Vec2(500.0f, 400.0f)), "3", 340.0f, kGold);
    panel->gameObject().SetActive(false);
    return countdown;
}

// There is no full-screen panel here: the controller and its audio source sit on the card itself,
// so deactivating the card stops both along with the picture.
ContinueMenuManager* BuildContinue(RectTransform* ui) {
    RectTransform* card = Card("Continue", ui, Vec2(900.0f, 1100.0f), T("CONTINUE?"));
    auto* source = card->gameObject().AddComponent<AudioSource>();
    source->playOnAwake = false;
    auto* cont = card->gameObject().AddComponent<ContinueMenuManager>();
    cont->audioSource = source;
    cont->continueTickingSFX = Clip("countdown_tick");

    // Disc and ring are both 360 across. The ring's 22 units on each side leave 316 clear inside,
    // enough for the number's 300-unit box.
    RectTransform* dial = Node("Dial", card, kCenter, Vec2(0.0f, 150.0f), Vec2(360.0f, 360.0f));
    Paint(dial, kInk.WithAlpha(0.6f), UiShape::Circle)->raycastTarget = false;
    Image* ring = Paint(Node("Ring", dial, kCenter, Vec2(0.0f), Vec2(360.0f, 360.0f)), kGold, UiShape::Ring);
    ring->ringThickness = 22.0f;
    ring->raycastTarget = false;
    cont->countdownText =
        Label(Node("Countdown", dial, kCenter, Vec2(0.0f), Vec2(300.0f, 260.0f)), "8", 200.0f, kWhite);

    Handle<ContinueMenuManager> h = cont;
    // One callback serves the three buttons below, which also share one position. Only one should
    // be active at a time, and turning on entry 0 or 1 as things stand would run the same free
    // continue as entry 2.
    auto press = [h] {
        if (ContinueMenuManager* c = h.Get()) c->OnPressFreeToContinue();
    };
    // Entries 0 and 1 are the paid variants, not offered in this version; 2 is the free one.
    cont->continueButtonList[0] =
        PlateButton("ContinueBolt", card, kCenter, Vec2(0.0f, -170.0f), Vec2(640.0f, 170.0f), T("CONTINUE"),
                    UiIcon::Bolt, kBlueLook, press, true);
    cont->continueButtonList[1] =
        PlateButton("ContinueVideo", card, kCenter, Vec2(0.0f, -170.0f), Vec2(640.0f, 170.0f), T("CONTINUE"),
                    UiIcon::Play, kPurpleLook, press, true);
    cont->continueButtonList[2] =
        PlateButton("ContinueFree", card, kCenter, Vec2(0.0f, -170.0f), Vec2(640.0f, 170.0f), T("CONTINUE"),
                    UiIcon::Heart, kGreenLook, press, true);
    cont->continueButtonList[0]->SetActive(false);
    cont->continueButtonList[1]->SetActive(false);
    RectTransform* reject = Node("RejectButton", card, kBottom, Vec2(0.0f, 90.0f), Vec2(520.0f, 120.0f));
    Label(reject, T("NO THANKS"), 56.0f, Color::FromHex(0xC9D3F0));
    // A fully transparent image that gives the plain text a press area of 520 by 120. The Button
    // itself is on the parent node and the press on this child is passed up to it, so removing the
    // image would leave little or nothing to hit.
    Paint(Node("Hit", reject, kCenter, Vec2(0.0f), Vec2(520.0f, 120.0f)), Color::Clear());
    reject->gameObject().AddComponent<Button>()->onClick.AddListener([h] {
        if (ContinueMenuManager* c = h.Get()) c->OnPressRejectButton();
    });
    // The card waits 1000 units below its place as well as being inactive. Activating it alone
    // would show it too low; it has to be moved up too.
    card->SetAnchoredPosition(Vec2(0.0f, -1000.0f));
    card->gameObject().SetActive(false);
    return cont;
}

// The panel, the run's figures, the next steps and the buttons are each switched off separately.
// Activating the panel therefore shows just the overlay and the GAME OVER text, and the other
// three can be brought in one after another.
ResultManager* BuildResult(RectTransform* ui) {
    RectTransform* panel = Full("Result", ui);
    auto* result = panel->gameObject().AddComponent<ResultManager>();
    RectTransform* overlay = Full("Overlay", panel);
    result->overlayImage = Paint(overlay, Color(0.0f, 0.0f, 0.0f, 0.0f));
    result->resultInfoText = Label(Node("Info", panel, kCenter, Vec2(0.0f, 250.0f), Vec2(1000.0f, 220.0f)),
                                   T("GAME OVER"), 140.0f, kRed);
    // The run's figures, above the next steps: a card of two rows.
    // Under "GAME OVER": the mission banner takes the top of the screen on the result screen.
    RectTransform* card = Node("RunFigures", panel, kCenter, Vec2(0.0f, 15.0f), Vec2(960.0f, 230.0f));
    Paint(card, kPanel, UiShape::RoundedRect, 36.0f)->raycastTarget = false;
    auto* figures = card->gameObject().AddComponent<ResultRunFigures>();
    figures->group = card->gameObject().AddComponent<CanvasGroup>();
    // Cells start with empty text, labels as well as values, so nothing is shown in the card until
    // its figures component has been filled. The card pointer is captured by value, and the two
    // columns are centred 240 units either side of the middle.
    auto cell = [card](const char* name, Vec2 pos, Vec2 size, float fontSize, Color color, TextAnchor align) {
        return Label(Node(name, card, kCenter, pos, size), "", fontSize, color, true, align);
    };
    figures->scoreLabel = cell("ScoreLabel", Vec2(-240.0f, 55.0f), Vec2(420.0f, 70.0f), 40.0f, kGold, TextAnchor::MiddleCenter);
    figures->scoreValue = cell("Score", Vec2(-240.0f, -25.0f), Vec2(420.0f, 90.0f), 76.0f, kWhite, TextAnchor::MiddleCenter);
    figures->levelLabel = cell("LevelLabel", Vec2(240.0f, 55.0f), Vec2(420.0f, 70.0f), 40.0f, kGold, TextAnchor::MiddleCenter);
    figures->levelValue = cell("Level", Vec2(240.0f, -25.0f), Vec2(420.0f, 90.0f), 56.0f, kWhite, TextAnchor::MiddleCenter);
    figures->coinValue = cell("Coins", Vec2(-240.0f, -95.0f), Vec2(420.0f, 50.0f), 40.0f, kGold, TextAnchor::MiddleCenter);
    figures->boltValue = cell("Bolts", Vec2(240.0f, -95.0f), Vec2(420.0f, 50.0f), 40.0f, kCyan, TextAnchor::MiddleCenter);
    card->gameObject().SetActive(false);
    result->runFigures = figures;

    // Three card rows between the run's figures and the buttons.
    RectTransform* steps = Node("NextSteps", panel, kCenter, Vec2(0.0f, -270.0f), Vec2(960.0f, 320.0f));
    // The manager has to be assigned before the next line, which dereferences it to fill in the
    // cards. The block is 320 high around -270, so its top is at -110, while the figures card
    // above ends at -100: there are only 10 units to spare if either grows.
    result->nextStepManagerInstance = steps->gameObject().AddComponent<NextStepManager>();
    BuildNextStepCards(steps, *result->nextStepManagerInstance);
    steps->gameObject().SetActive(false);

    RectTransform* tabsRoot =
        Node("Tabs", panel, kBottom, Vec2(0.0f, 120.0f), Vec2(1000.0f, 400.0f), Vec2(0.5f, 0.0f));
    auto* tabs = tabsRoot->gameObject().AddComponent<TabsButtonController>();
    Handle<ResultManager> h = result;
    // The wide button hangs from the top of the 400-unit block and the other three stand on its
    // bottom. Measured from the bottom, the small ones cover 0 to 150 and this one 220 to 400, so
    // a gap of 70 remains.
    tabs->buttonList.push_back(PlateButton("RestartButton", tabsRoot, kTop, Vec2(0.0f, -90.0f),
                                           Vec2(700.0f, 180.0f), T("PLAY AGAIN"), UiIcon::Play, kGreenLook,
                                           [h] {
                                               if (ResultManager* r = h.Get()) r->OnPressRestartButton();
                                           }));
    // The same name as the main menu's button on purpose: the badge loop in BuildScreens matches
    // it in both lists.
    tabs->buttonList.push_back(PlateButton("VehicleButton", tabsRoot, kBottom, Vec2(-330.0f, 75.0f),
                                           Vec2(300.0f, 150.0f), T("VEHICLES"), UiIcon::Star, kOrangeLook,
                                           [h] {
                                               if (ResultManager* r = h.Get()) r->OnPressVehicleButton();
                                           }));
    tabs->buttonList.push_back(PlateButton("ShopButton", tabsRoot, kBottom, Vec2(0.0f, 75.0f),
                                           Vec2(300.0f, 150.0f), T("SHOP"), UiIcon::Coin, kPurpleLook,
                                           [h] {
                                               if (ResultManager* r = h.Get()) r->OnPressShopButton();
                                           }));
    tabs->buttonList.push_back(PlateButton("HomeButton", tabsRoot, kBottom, Vec2(330.0f, 75.0f),
                                           Vec2(300.0f, 150.0f), T("HOME"), UiIcon::ArrowLeft, kBlueLook,
                                           [h] {
                                               if (ResultManager* r = h.Get()) r->OnPressBackButton();
                                           }));
    result->tabButtons = tabs;
    tabsRoot->gameObject().SetActive(false);
    panel->gameObject().SetActive(false);
    return result;
}

// A band of warning chevrons, wider than the screen so it can scroll for 30 s.
RectTransform* Stripes(const std::string& name, RectTransform* parent, Vec2 anchor, float y) {
    RectTransform* band = Node(name, parent, anchor, Vec2(0.0f, y), Vec2(5000.0f, 90.0f));
    Paint(band, kInk, UiShape::Rect)->raycastTarget = false;
    // Stripes stand every 100 units from 50 to 4950, so the pattern is even right up to both ends
    // of the 5000-unit band. A change to the band's width needs a matching count. Each stripe is
    // 110 long because tilting it by 30 degrees leaves about 95 units of height, still more than
    // the band's 90.
    for (int i = 0; i < 50; ++i) {
        RectTransform* s =
            Node("Stripe", band, Vec2(0.0f, 0.5f), Vec2(50.0f + 100.0f * i, 0.0f), Vec2(46.0f, 110.0f));
        s->transform().SetLocalEulerAngles(Vec3(0.0f, 0.0f, -30.0f));
        Paint(s, kGold)->raycastTarget = false;
    }
    return band;
}

// The tint starts at alpha 0 and the text blinks through a list, so a further line joins the
// blinking by being pushed onto it. The level label is kept out of that list and stays steady. The
// stripe bands sit 420 units in from the top and the bottom, clear of the texts in the middle.
BossIncomingOverlayController* BuildBossOverlay(RectTransform* ui) {
    RectTransform* panel = Full("BossIncomingOverlay", ui);
    panel->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;  // play goes on underneath
    auto* boss = panel->gameObject().AddComponent<BossIncomingOverlayController>();
    boss->overlayImage = Paint(Full("Tint", panel), kRed.WithAlpha(0.0f));
    boss->overlayImage->raycastTarget = false;
    boss->topLines = Stripes("TopLines", panel, kTop, -420.0f);
    boss->bottomLines = Stripes("BottomLines", panel, kBottom, 420.0f);
    boss->blinkingText.push_back(
        Label(Node("Warning", panel, kCenter, Vec2(0.0f, 130.0f), Vec2(1000.0f, 160.0f)), T("WARNING"),
              130.0f, kRed));
    boss->blinkingText.push_back(
        Label(Node("BossIncoming", panel, kCenter, Vec2(0.0f, -20.0f), Vec2(1000.0f, 120.0f)),
              T("BOSS INCOMING"), 90.0f, kWhite));
    boss->levelText = Label(Node("Level", panel, kCenter, Vec2(0.0f, -140.0f), Vec2(800.0f, 90.0f)),
                            "LEVEL 1", 60.0f, kGold);
    boss->warningSFX = Clip("warning_siren");
    panel->gameObject().SetActive(false);
    return boss;
}

// Reads the two change notifiers out of the saved data straight away, so data must already have
// them set up when BuildScreens is called. The bar is pinned to the top left corner by anchor and
// pivot.
void BuildCounters(RectTransform* ui, DataSaved& data) {
    RectTransform* bar =
        Node("Counters", ui, Vec2(0.0f, 1.0f), Vec2(0.0f), Vec2(760.0f, 160.0f), Vec2(0.0f, 1.0f));
    Text* coins = CounterPill("Coins", bar, Vec2(40.0f, -40.0f), UiIcon::Coin, kGold);
    // CounterPill hands back the amount's text, so the controller goes on its parent, the pill
    // that holds both icon and number.
    auto* coinLabel = coins->transform().parent()->gameObject().AddComponent<Layout_Coin_Controller>();
    coinLabel->m_Txt_Coin = coins;
    coinLabel->m_Live_Data_Coin_Change = data.m_Live_Data_Coin_Change;
    Text* bolts = CounterPill("Bolts", bar, Vec2(400.0f, -40.0f), UiIcon::Bolt, kCyan);
    // What the player sees as bolts is called gems in the saved data and in this controller: the
    // bolt pill must be wired to the gem members.
    auto* boltLabel = bolts->transform().parent()->gameObject().AddComponent<Layout_Gem_Controller>();
    boltLabel->m_Txt_Gem = bolts;
    boltLabel->m_Live_Data_Gem_Change = data.m_Live_Data_Gem_Change;
}

// The dimmer covers the screen and keeps presses off whatever asked the question until it is
// answered. The controller is not returned, so unlike the other menus it is not stored in the
// canvas or the game manager here.
void BuildConfirmation(RectTransform* ui) {
    RectTransform* panel = Full("Confirmation", ui);
    Paint(panel, kInk.WithAlpha(0.6f));
    auto* dialog = panel->gameObject().AddComponent<ConfirmationMenuManager>();
    RectTransform* card = Card("Card", panel, Vec2(860.0f, 620.0f), T("Are you sure?"));
    Handle<ConfirmationMenuManager> h = dialog;
    PlateButton("YesButton", card, kBottom, Vec2(-190.0f, 140.0f), Vec2(320.0f, 150.0f), T("YES"),
                UiIcon::Check, kGreenLook, [h] {
                    if (ConfirmationMenuManager* d = h.Get()) d->OnPressYesButton();
                });
    PlateButton("NoButton", card, kBottom, Vec2(190.0f, 140.0f), Vec2(320.0f, 150.0f), T("NO"), UiIcon::Close,
                kRedLook, [h] {
                    if (ConfirmationMenuManager* d = h.Get()) d->OnPressNoButton();
                });
    panel->gameObject().SetActive(false);
}

// The pages share one holder and are stacked in the order they are built, so a page opened from
// another must come after it. The shop page is the one whose result is not kept in the master
// menu.
MasterMenuManager* BuildMasterMenu(RectTransform* ui, GameManager& gm) {
    RectTransform* holder = Full("MasterMenuManager", ui);
    auto* master = holder->gameObject().AddComponent<MasterMenuManager>();
    master->m_UI_Verhicle = BuildVehiclePage(holder, gm);
    master->m_UI_Prestige = BuildPrestigePage(holder);  // over the vehicle page, which opens it
    master->m_UI_Setting = BuildSettingsPage(holder);
    master->m_UI_Idle_Income = BuildIdleIncomePage(holder, gm);
    BuildShopPage(holder, gm);
    return master;
}

// The disc is 640 across, so at scale 4 it spans 2560 units. The caller adds its own controller to
// the returned node, which lets the splash and the transition share this shape. An empty title
// leaves out the text altogether.
RectTransform* Iris(const std::string& name, RectTransform* ui, Color color, const std::string& title) {
    // A disc that covers the whole screen at scale 4 (600 × 4 is more than the diagonal).
    RectTransform* disc = Node(name, ui, kCenter, Vec2(0.0f), Vec2(640.0f, 640.0f));
    Paint(disc, color, UiShape::Circle);
    if (!title.empty()) {
        // Sizes here are a quarter of what is seen at full cover: the font of 40 appears as 160,
        // the same as the title on the main menu.
        Text* t = Label(Node("Title", disc, kCenter, Vec2(0.0f), Vec2(600.0f, 60.0f)), title, 40.0f, kWhite);
        // Drawn at scale 4: a quarter of the usual outline keeps it a crisp edge.
        if (Outline* o = t->gameObject().GetComponent<Outline>()) o->effectDistance = Vec2(1.0f, -1.0f);
    }
    disc->gameObject().SetActive(false);
    return disc;
}

}  // namespace

// Clips are loaded first, then the mix is set, and only then are clips looked up by name for the
// SoundManager.
void BuildSoundManager(Scene& scene) {
    // Synthesising every clip takes a moment, so it is not done here: a run that is heard
    // gives every clip its length now and its samples when first played (or earlier, when
    // there is time: AudioLibrary::MakePending). A run that hears nothing (headless, or a
    // window without a sound device) gets length-only clips. Either way sources play and
    // end on the same clock. The window program loads its clips before the scene is built
    // (its sound output opens only after the first frame); headless runs that render their
    // sound (--render-audio) open the output first.
    const Mixer* mixer = Engine::Current().FindModule<Mixer>();
    // Two things must hold for real samples: the run has a mixer, and its output is already open.
    // A device opened later does not change the choice made here.
    const bool heard = mixer && mixer->outputEnabled();
    LoadGameSounds(heard ? ClipData::Deferred : ClipData::LengthOnly);

    SoundMix::FromContent().ApplyTo(Engine::Current().Module<Mixer>());

    GameObject* object = scene.CreateObject("SoundManager");
    auto* sound = object->AddComponent<SoundManager>();
    sound->music = {Clip("main_theme"), Clip("boss_theme")};
    sound->tapSound = {Clip("tap"), Clip("tap_soft")};
    // A clip that could not be found is null and is taken out, so a pick from the list cannot land
    // on it. The music list is left as it is: removing a null there would move the boss theme into
    // the main theme's place.
    std::erase(sound->tapSound, nullptr);
    sound->tapCancelSound = Clip("cancel");
    sound->swooshSFX = {Clip("swoosh")};
    std::erase(sound->swooshSFX, nullptr);
    // Twelve sources let that many effects sound at once without cutting each other off. They are
    // children of the SoundManager's object, so they live and die with it.
    for (int i = 0; i < 12; ++i) {
        auto* src = scene.CreateObject("SFX", &object->transform())->AddComponent<AudioSource>();
        src->playOnAwake = false;
        src->panFromPosition = true;  // placed left or right by where the effect happens
        sound->audioSourceArray.push_back(src);
    }
    // A separate small pool, so these sounds do not use up the effect sources. They are not panned
    // by position, unlike the twelve above.
    for (int i = 0; i < 2; ++i) {
        auto* src = scene.CreateObject("AmbientSFX", &object->transform())->AddComponent<AudioSource>();
        src->playOnAwake = false;
        sound->animalAudioSourceArray.push_back(src);
    }
    // Has a source to itself, outside both pools, so another effect cannot take it over and it can
    // be stopped without silencing anything else.
    auto* randomiser =
        scene.CreateObject("PowerUpRandomiser", &object->transform())->AddComponent<AudioSource>();
    randomiser->playOnAwake = false;
    sound->powerUpRandomiserSource = randomiser;
}

void BuildScreens(Scene& scene, GameManager& gm, DataSaved& data) {
    Localization& loc = Engine::Current().Module<Localization>();
    // Must come before the builders, since they ask for translated texts as they run. The check
    // keeps a second build of the scene from loading the languages again.
    if (loc.languages().empty()) {
        loc.LoadFromContent();
        LanguageManager::RememberChoiceInPrefs(loc);  // and applies the one chosen before
    }

    GameObject* canvasObject = scene.CreateObject("Canvas");
    canvasObject->AddComponent<Canvas>();
    auto* canvas = canvasObject->AddComponent<CanvasManager>();
    // The canvas may already have brought a RectTransform with it, so one is added only if none is
    // found. The builders need it as the root to hang their panels on.
    RectTransform* ui = canvasObject->GetComponent<RectTransform>();
    if (!ui) ui = canvasObject->AddComponent<RectTransform>();

    // Drawing order: later siblings draw over earlier ones.
    canvas->hudMenuInstance = BuildHud(ui, gm);
    BuildDragHint(ui);
    // Filled in further down: the main menu needs it, but the pages must be drawn above that menu.
    // The slot made next holds the menu's place in the order until then.
    MasterMenuManager* master = nullptr;
    // The main menu's settings tab opens a page on the holder, built further up the order.
    RectTransform* menuSlot = Full("MainMenuSlot", ui);
    canvas->pauseMenuInstance = BuildPauseMenu(ui);
    gm.countdownInstance = BuildCountdown(ui);
    canvas->continueMenuInstance = BuildContinue(ui);
    canvas->resultManagerInstance = BuildResult(ui);
    canvas->bossIncomingInstance = BuildBossOverlay(ui);
    BuildMissionBanner(Full("MissionSlot", ui), gm);  // over pause and result, under the pages
    master = BuildMasterMenu(ui, gm);
    BuildCounters(ui, data);  // over the pages too: they sell for coins and bolts
    BuildConfirmation(ui);
    canvas->mainMenuInstance = BuildMainMenu(menuSlot, master);
    // Upgrade badges on the two VEHICLES buttons.
    for (TabsButtonController* tabs :
         {canvas->mainMenuInstance->tabButtonInstance.Get(), canvas->resultManagerInstance->tabButtons.Get()})
        if (tabs)
            for (const Handle<GameObject>& button : tabs->buttonList)
                if (button && button->name() == "VehicleButton") AddVehicleUpgradeBadge(*button, gm);
    gm.masterMenuManagerInstance = master;
    // The two irises come after the pages, the counters and the confirmation, so a closing disc
    // hides them all. The transition, made second, also covers the splash.
    gm.splashScreenInstance =
        Iris("SplashScreen", ui, kSplash, "TREADFIRE")->gameObject().AddComponent<SplashScreenController>();
    gm.transitionScreenInstance =
        Iris("TransitionScreen", ui, kIris, "")->gameObject().AddComponent<TransitionScreenController>();
    // The layer call that follows reaches just the objects that exist by then. Build new widgets
    // above it, or set the layer on them separately; otherwise presses on them would count as
    // steering.
    gm.canvasInstance = canvas;

    // Presses on anything under the canvas are UI presses, not steering.
    canvasObject->SetLayerRecursively(CONSTANTS::UILAYER);

    // The surviving canvas for health bars and damage texts (a reload's copy removes itself).
    GameObject* globalObject = scene.CreateObject("Global_Canvas");
    // An order of -1 puts this canvas behind the main one, so health bars and damage numbers pass
    // under the HUD and the menus.
    globalObject->AddComponent<Canvas>()->sortingOrder = -1;
    RectTransform* globalRect = globalObject->GetComponent<RectTransform>();
    if (!globalRect) globalRect = globalObject->AddComponent<RectTransform>();
    auto* global = globalObject->AddComponent<Global_Canvas>();
    // Health bars first and damage texts second, so the numbers are drawn over the bars.
    global->m_Parent_Health_Bar = Full("HealthBars", globalRect);
    global->m_Parent_Txt_Take_Damage = Full("DamageTexts", globalRect);
    globalObject->SetLayerRecursively(CONSTANTS::UILAYER);
}
