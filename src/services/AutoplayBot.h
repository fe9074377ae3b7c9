#pragma once
// The autoplay bot: a stand-in player for `treadfire --headless --autoplay`, soak runs and
// scenario tests. An engine module (it lives across scene reloads) that looks at each
// finished frame and queues its finger for the next one, like a person a frame behind the
// screen.
//
// It sees only what is on the screen: where the vehicle, the enemies, the enemy bullets and
// the pickups are (projected through the main camera), and which buttons are showing. It
// acts only through the input queue's scripted touches; it never calls game code or writes
// game state. It draws from its own random source (seeded from the engine's seed), so the
// game's own random sequence is the one a human run with the same input would get.
//
// Play, in order of concern: keep out of the path of enemy bullets about to reach the
// vehicle's row, keep out of the way of enemies about to ram it, drive over pickups
// crossing its row, and otherwise line the gun up with the nearest enemy. Steering is one
// finger held on the lower screen and slid sideways; when the finger nears a screen edge it
// is lifted and put down again in the middle. A bullet is noticed only after a human
// reaction time (0.12-0.25 s, fixed per seed) on the screen.
//
// Fixed rules: start a run with a press on the playfield once the menu shows; accept the
// free continue `continuesToAccept` times per run and decline after; on the result screen
// go shopping once (below), then press "play again". Presses land on a button's centre once
// it has stopped moving.
//
// Shopping (AutoplayBotShopping.cpp), from the result screen's VEHICLES button, reading
// only the page's labels: look at the next vehicle in the carousel and unlock it when the
// level and the bolts allow (keeping the stronger of the two, by damage x HP, as the main
// one); then buy the cheapest coin upgrade it can afford, again and again, and charge
// levels with the bolts it does not keep for the next vehicle; prestige when the page
// allows it and three runs in a row brought no new level; leave the page (the game
// restarts). Then, when the menu offers a power-up page, the cheapest power-up level it can
// afford, again and again, before the next run.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameState.h"
#include "platform/EngineModule.h"
#include "platform/Math.h"
#include "platform/Random.h"

class Camera;
class GameObject;

class AutoplayBot : public EngineModule {
public:
    explicit AutoplayBot(Engine& engine);

    // Panels of the screens it finds by name in one walk a frame (AutoplayBot.cpp lists them).
    static constexpr size_t kPanelRoom = 16;

    // Free continues taken per run before the bot declines.
    int continuesToAccept = 1;

    // What it has done so far (summaries and tests).
    int runsStarted = 0;
    int continuesAccepted = 0;
    int continuesDeclined = 0;
    int restartsPressed = 0;
    int upgradesBought = 0;
    int vehiclesUnlocked = 0;
    int prestiges = 0;

    // Wall time of its last look-and-act, milliseconds (--summary reports it apart from the
    // game's frame as botMs).
    double lastFrameMs = 0.0;
    double lastFrameCpuMs = 0.0;  // the same look-and-act as thread CPU time

    void AfterLateUpdate() override;
    void BeforeSceneLoad() override;

private:
    // One thing seen on the screen: its world position and the last frame's.
    struct Seen {
        Vec3 position{0};
        Vec3 velocity{0};      // world units per second, from the previous frame
        float watched = 0.0f;  // seconds it has been on the screen
    };
    struct Track {
        Vec3 position{0};
        float watched = 0.0f;
    };
    struct View {
        bool hasVehicle = false;
        Vec3 vehicle{0};
        std::vector<Seen> enemies, enemyBullets, pickups;
        // Charge warnings showing on the road: the x of each lane about to be rushed down.
        std::vector<float> chargeLanes;
    };
    // A button as it shows: centre in pixels and whether it stood still since last frame.
    struct ButtonSeen {
        bool visible = false;
        Vec2 center{0};
        bool settled = false;
    };

    // What was seen where, by object, sorted by key for a binary search; the two lists
    // swap every frame, so looking allocates nothing once they have grown.
    using Tracks = std::vector<std::pair<const void*, Track>>;
    void Act();
    void Look(View& view);
    void Walk(GameObject& g, View& view, Tracks& now);
    // The main camera as this look sees it, and whether a world point shows on the screen.
    struct CameraView {
        Mat4 viewProjection{1.0f};
        Vec3 position{0};
        Vec3 forward{0, 0, 1};
        bool orthographic = false;
    };
    void TakeCameraView();
    bool OnScreen(const Vec3& world) const;
    // The charge warnings showing on the world canvas (the walk leaves canvases out).
    void LookForChargeLanes(View& view);
    ButtonSeen FindButton(std::string_view panel, std::string_view name);
    // What Scene::Find(name) finds, without building a list to walk.
    GameObject* FindShown(std::string_view name);
    // Where a button was last frame, by panel and button name; entries stay (forgetting
    // only marks them unknown) and are made ready at construction, so looking allocates
    // nothing.
    struct ButtonMemory {
        std::string panel, name;
        Vec2 center{0};
        bool known = false;
    };
    ButtonMemory& Remembered(std::string_view panel, std::string_view name);
    void ForgetButtonCenters();

    void PlayFrame(const View& view);
    float ChooseTargetX(const View& view);
    void SteerToward(float worldX, const View& view);
    void FingerDown(Vec2 at);
    void FingerUp();
    // A press and release where a person would put a finger: only after the button has
    // stood still for a moment and a short reaction time has passed.
    bool PressWhenReady(const ButtonSeen& b, const char* what);
    void Tap(Vec2 at);
    // A point on the playfield that no UI element covers, or false.
    bool FreePlayfieldPoint(Vec2& out);

    // --- shopping between runs (AutoplayBotShopping.cpp) ---
    enum class ShopStep { Look, Next, Decide, Compare, Upgrade, PeekPrestige, Prestige, Leave };
    // True while the vehicle page is up (the bot works on it this frame).
    bool ShopFrame();
    bool VehiclePageUp();
    // The label's text as it shows (valid until the page changes: this frame), or "".
    const std::string& ReadLabel(std::string_view panel, std::string_view name, std::string_view inside = {});
    // The centre of the carousel place `offset` places right of the middle one, or false.
    bool PlacePoint(int offset, Vec2& out);
    // Damage x HP of the focused vehicle, as its labels read.
    float FocusedPower();
    bool Pressed(const ButtonSeen& b, const char* what);
    void StartShopping();
    // The power-up page, from the menu after the vehicle page: the cheapest level it can
    // afford, again and again. True while the bot works on it this frame.
    bool PowerUpShopFrame(GameState state);

    ShopStep shopStep_ = ShopStep::Look;
    float shopWait_ = 0.0f;  // seconds until the page has settled after the last press
    bool shoppedThisBreak_ = false;
    bool powerUpsShoppedThisBreak_ = false;
    int prestigeRequirement_ = 0;  // 0 = not seen yet
    int bestLevel_ = 0;
    int runsWithoutNewLevel_ = 0;
    int shopLevel_ = 1;
    int nextVehicleLevel_ = 0;  // what the next locked vehicle asks for, once seen
    int nextVehicleBolts_ = 0;
    float mainPower_ = 0.0f;
    int lookedAhead_ = 0;

    // An enemy the gun is lined up with: where it is across, and how much lining up with it
    // is worth (this frame's, reused).
    struct Aim {
        float x = 0.0f;
        float weight = 0.0f;
    };
    std::vector<Aim> aims_;
    // Scratch lists of the shopping pages' looks, reused.
    std::vector<Vec2> places_;
    std::vector<GameObject*> upgradeButtons_;

    RandomSource random_;
    Tracks lastPositions_, seenNow_;
    View view_;  // this frame's, its lists reused
    float reactionTime_ = 0.2f;
    std::vector<ButtonMemory> buttons_;
    size_t buttonsKnown_ = 0;  // entries of buttons_ in use
    Camera* camera_ = nullptr;
    CameraView eye_;
    std::array<GameObject*, kPanelRoom> panels_{};  // this frame's panels, once looked for
    bool panelsLooked_ = false;
    float dt_ = 1.0f / 60.0f;

    bool fingerDown_ = false;
    Vec2 finger_{0};
    float targetX_ = 0.0f;
    float reactionLeft_ = -1.0f;  // seconds until a pending press; < 0 = none pending
    std::string pendingPress_;
    int menuFrames_ = 0;
    int continuesThisRun_ = 0;
    int settleFrames_ = 0;
    std::string settleOn_;
};
