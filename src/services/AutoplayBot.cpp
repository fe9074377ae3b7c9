#include "services/AutoplayBot.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <chrono>
#include <ctime>
#include <cmath>

#include "core/CONSTANTS.h"
#include "core/GameManager.h"
#include "enemies/BulletEnemy.h"
#include "enemies/CoinController.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyAngryChargeController.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "player/PlayerController.h"
#include "player/PowerUp.h"
#include "player/Vehicle.h"
#include "ui/ButtonDownTrigger.h"

namespace {

// The bot's own stream, apart from the game's: same seed, different sequence.
constexpr uint64_t kSeedSalt = 0x9E3779B97F4A7C15ull;

// Where the steering finger rests, as a fraction of the screen height: the lower playfield,
// clear of the HUD.
constexpr float kFingerRestHeight = 0.22f;
// Fastest finger slide, pixels per frame, and the share of the on-screen gap closed per frame.
constexpr float kFingerMaxStep = 45.0f;
constexpr float kFingerGain = 0.25f;
// The finger is lifted and put down again in the middle when it gets this close to an edge.
constexpr float kFingerEdge = 70.0f;

// The sideways range the bot plans over (world units) and its step.
constexpr float kPlanHalfWidth = 7.0f;
constexpr float kPlanStep = 0.25f;
// How far ahead in time an enemy bullet counts as a threat, and how wide the vehicle is
// taken to be (half width, with a safety margin).
constexpr float kThreatHorizon = 1.1f;
constexpr float kVehicleHalfWidth = 1.3f;
constexpr float kDodgeMargin = 0.7f;
// Enemies: how far ahead of the vehicle a ram starts (units), how far ahead in time an
// enemy on its way counts, and how close across (enemy plus vehicle half widths) it hurts.
constexpr float kRamRow = 1.5f;
constexpr float kRamHorizon = 1.4f;
constexpr float kRamReach = 2.5f;

// Cost per unit of sideways travel, and the bonus of sticking to the goal already chosen.
constexpr float kMoveCost = 6.0f;
constexpr float kKeepGoal = 8.0f;

// Things of one kind the bot has room to see at once before a list grows.
constexpr size_t kRoomForSeen = 512;

// Buttons the bot has room to remember before a list grows (the game shows a few dozen),
// and the length of a panel or button name that fits without growing.
constexpr size_t kRoomForButtons = 64;
constexpr size_t kRoomForButtonName = 40;

// Mathf::Exp of a float below this is 0.0f (e^-104 is under half the smallest float).
constexpr float kBellVanishes = -104.0f;

// A button stands still when its centre moved less than this since the last frame.
constexpr float kSettledPixels = 0.5f;

}  // namespace

AutoplayBot::AutoplayBot(Engine& engine) : EngineModule(engine), random_(engine.config().seed ^ kSeedSalt) {
    // How quickly this player notices a bullet; a different person for every seed.
    reactionTime_ = random_.Range(0.12f, 0.25f);
    // Room for a crowded screen (a boss's coin shower, a bullet pattern) from the start, so
    // looking at one never grows a list in the middle of play.
    view_.enemies.reserve(kRoomForSeen);
    view_.enemyBullets.reserve(kRoomForSeen);
    view_.pickups.reserve(kRoomForSeen);
    view_.chargeLanes.reserve(16);
    lastPositions_.reserve(3 * kRoomForSeen);
    seenNow_.reserve(3 * kRoomForSeen);
    aims_.reserve(kRoomForSeen);
    // The screens' buttons it remembers, and the shopping pages' places and rows.
    buttons_.resize(kRoomForButtons);
    for (ButtonMemory& m : buttons_) {
        m.panel.reserve(kRoomForButtonName);
        m.name.reserve(kRoomForButtonName);
    }
    places_.reserve(32);
    upgradeButtons_.reserve(32);
    pendingPress_.reserve(32);  // room for the longest press name ("UpgradeChargeButton")
    settleOn_.reserve(32);
}

void AutoplayBot::BeforeSceneLoad() {
    // Everything it remembered belongs to the old scene; the finger was lifted with it.
    lastPositions_.clear();
    ForgetButtonCenters();
    camera_ = nullptr;
    if (fingerDown_) FingerUp();
    pendingPress_.clear();
    reactionLeft_ = -1.0f;
    settleFrames_ = 0;
    settleOn_.clear();
    menuFrames_ = 0;
}

// ---------------------------------------------------------------- looking

void AutoplayBot::Look(View& view) {
    camera_ = Camera::main();
    TakeCameraView();
    seenNow_.clear();  // keeps its capacity: no allocation once warm
    // The inactive roots (most of the scene: pooled objects) hold nothing to see.
    for (Transform* root : engine().scene().shownRoots()) Walk(root->gameObject(), view, seenNow_);
    std::sort(seenNow_.begin(), seenNow_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::swap(lastPositions_, seenNow_);
    LookForChargeLanes(view);
}

void AutoplayBot::LookForChargeLanes(View& view) {
    GameObject* canvas = GameManager::WorldCanvas();
    if (!canvas || !camera_) return;
    for (Transform* child : canvas->transform().children()) {
        const GameObject& g = child->gameObject();
        if (!g.activeInHierarchy()) continue;
        const auto* warning = g.GetComponent<EnemyAngryChargeController>();
        if (!warning || warning->chargeImages.size() < 2) continue;
        const GameObject* lane = warning->chargeImages[1].Get();
        if (!lane || !lane->activeInHierarchy()) continue;
        const Vec3 v = camera_->WorldToViewportPoint(lane->transform().position());
        if (v.z > 0.0f && v.x > -0.05f && v.x < 1.05f) view.chargeLanes.push_back(g.transform().position().x);
    }
}

void AutoplayBot::Walk(GameObject& g, View& view, Tracks& now) {
    if (!g.activeInHierarchy() || g.IsDestroyPending()) return;
    // Screens and bars are looked at by button name, not here; their trees are most of the scene.
    if (!g.transform().children().empty() && g.rectTransform()) return;
    auto seen = [&](std::vector<Seen>& into) {
        // Only what is looked at has its place worked out: most of the scene is not.
        const Vec3 p = g.transform().position();
        if (!OnScreen(p)) return;
        Seen s;
        s.position = p;
        const void* key = &g;
        Track& t = now.emplace_back(key, Track{}).second;
        t.position = p;
        const float dt = engine().time().deltaTime;
        auto it = std::lower_bound(lastPositions_.begin(), lastPositions_.end(), key,
                                   [](const auto& entry, const void* k) { return entry.first < k; });
        if (it != lastPositions_.end() && it->first == key) {
            t.watched = it->second.watched + dt_;
            if (dt > 0.0f) s.velocity = (p - it->second.position) / dt;
        }
        s.watched = t.watched;
        into.push_back(s);
    };
    // What can touch the tank is on the layers its contacts read; nothing else is looked at.
    switch (g.layer()) {
        case CONSTANTS::LAYER_PLAYER:
            if (g.GetComponent<Vehicle>()) {
                // The tank the finger drives is the one riding under the player.
                const Transform* parent = g.transform().parent();
                if (parent && parent->gameObject().GetComponent<PlayerController>()) {
                    view.hasVehicle = true;
                    view.vehicle = g.transform().position();
                }
            }
            break;
        case CONSTANTS::LAYER_ENEMY:
        case CONSTANTS::LAYER_ENEMY_BOSS:
            if (const Enemy* e = g.GetComponent<Enemy>(); e && e->currentHealth > 0) seen(view.enemies);
            break;
        case CONSTANTS::LAYER_ENEMY_BULLET:
            if (g.GetComponent<BulletEnemy>()) seen(view.enemyBullets);
            break;
        case CONSTANTS::LAYER_COIN:
            if (g.GetComponent<CoinController>()) seen(view.pickups);  // a taken one is gone from the field
            break;
        case CONSTANTS::LAYER_POWER_UP:
            if (g.GetComponent<PowerUp>()) seen(view.pickups);
            break;
        default:
            break;
    }
    for (Transform* child : g.transform().children()) Walk(child->gameObject(), view, now);
}

// Camera::WorldToViewportPoint's sums, with the camera's matrix and placement taken once
// per look instead of once per point: the same numbers, bit for bit.
void AutoplayBot::TakeCameraView() {
    if (!camera_) return;
    const Transform& t = camera_->transform();
    eye_.viewProjection = camera_->viewProjectionMatrix();
    eye_.position = t.position();
    eye_.forward = t.forward();
    eye_.orthographic = camera_->orthographic;
}

bool AutoplayBot::OnScreen(const Vec3& world) const {
    if (!camera_) return false;
    const Vec4 clip = eye_.viewProjection * Vec4(world, 1.0f);
    const float dist = glm::dot(world - eye_.position, eye_.forward);
    const float w = eye_.orthographic ? 1.0f : (std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f);
    const Vec3 v((clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, dist);
    return v.z > 0.0f && v.x > -0.05f && v.x < 1.05f && v.y > -0.05f && v.y < 1.05f;
}

namespace {

// A button takes a press when it is showing and interactable: a click button, or one that
// acts as soon as it is pressed down.
bool TakesPresses(const GameObject& g) {
    if (!g.activeInHierarchy()) return false;
    if (const Button* b = g.GetComponent<Button>()) return b->IsInteractable();
    if (const ButtonDownTrigger* d = g.GetComponent<ButtonDownTrigger>()) return d->interactable;
    return false;
}

GameObject* FindNamed(GameObject& g, std::string_view name) {
    if (!g.activeInHierarchy()) return nullptr;
    if (g.name() == name) return &g;
    for (Transform* child : g.transform().children())
        if (GameObject* found = FindNamed(child->gameObject(), name)) return found;
    return nullptr;
}

}  // namespace

namespace {

// The panels the bot looks for on the screens, found together in one walk a frame.
constexpr std::string_view kPanels[] = {"Continue",  "UI_Shop",     "Result",      "PauseMenu", "MasterMenuManager",
                                        "UI_PowerUp", "MainMenu",    "UI_Vehicle",  "Counters",  "PageContent",
                                        "Carousel",  "Requirement", "UI_Prestige"};
static_assert(std::size(kPanels) <= AutoplayBot::kPanelRoom);

int PanelIndex(std::string_view name) {
    for (size_t i = 0; i < std::size(kPanels); ++i)
        if (kPanels[i] == name) return static_cast<int>(i);
    return -1;
}

// The first showing object of each panel name, depth first: what FindNamed finds for each.
void NotePanels(GameObject& g, std::array<GameObject*, AutoplayBot::kPanelRoom>& found) {
    if (!g.activeInHierarchy()) return;
    const std::string& name = g.name();
    if (name.size() >= 6 && name.size() <= 17)  // the panel names' lengths
        if (const int i = PanelIndex(name); i >= 0 && !found[static_cast<size_t>(i)])
            found[static_cast<size_t>(i)] = &g;
    for (Transform* child : g.transform().children()) NotePanels(child->gameObject(), found);
}

}  // namespace

// The scene's own search (the first showing object of that name, roots in order, each
// tree depth first), walked in place: no list built for it. The panels' names are looked
// for all at once, by the frame's first search for any of them (looking changes nothing).
GameObject* AutoplayBot::FindShown(std::string_view name) {
    if (const int i = PanelIndex(name); i >= 0) {
        if (!panelsLooked_) {
            panels_.fill(nullptr);
            for (Transform* root : engine().scene().shownRoots()) NotePanels(root->gameObject(), panels_);
            panelsLooked_ = true;
        }
        return panels_[static_cast<size_t>(i)];
    }
    for (Transform* root : engine().scene().shownRoots())
        if (GameObject* found = FindNamed(root->gameObject(), name)) return found;
    return nullptr;
}

AutoplayBot::ButtonMemory& AutoplayBot::Remembered(std::string_view panel, std::string_view name) {
    for (size_t i = 0; i < buttonsKnown_; ++i)
        if (buttons_[i].name == name && buttons_[i].panel == panel) return buttons_[i];
    // A button not met before takes the next entry made ready at construction.
    if (buttonsKnown_ == buttons_.size()) buttons_.emplace_back();
    ButtonMemory& m = buttons_[buttonsKnown_++];
    m.panel = panel;
    m.name = name;
    m.known = false;
    return m;
}

void AutoplayBot::ForgetButtonCenters() {
    for (ButtonMemory& m : buttons_) m.known = false;
}

AutoplayBot::ButtonSeen AutoplayBot::FindButton(std::string_view panel, std::string_view name) {
    ButtonSeen out;
    GameObject* root = FindShown(panel);
    GameObject* g = root ? FindNamed(*root, name) : nullptr;
    const RectTransform* rt = g ? g->GetComponent<RectTransform>() : nullptr;
    ButtonMemory& last = Remembered(panel, name);
    if (!rt || !TakesPresses(*g)) {
        last.known = false;
        return out;
    }
    out.center = rt->ScreenRect().center();
    const Vec2 screen(static_cast<float>(Input::screenWidth()), static_cast<float>(Input::screenHeight()));
    out.visible =
        out.center.x > 0.0f && out.center.y > 0.0f && out.center.x < screen.x && out.center.y < screen.y;
    out.settled = out.visible && last.known && glm::length(last.center - out.center) < kSettledPixels;
    last.center = out.center;
    last.known = true;
    return out;
}

// ---------------------------------------------------------------- fingers

void AutoplayBot::FingerDown(Vec2 at) {
    finger_ = at;
    fingerDown_ = true;
    Input::PushPointerDown(0, at);
}

void AutoplayBot::FingerUp() {
    fingerDown_ = false;
    Input::PushPointerUp(0, finger_);
}

void AutoplayBot::Tap(Vec2 at) {
    if (fingerDown_) FingerUp();
    // The queue keeps the up for the frame after the down.
    Input::PushPointerDown(0, at);
    Input::PushPointerUp(0, at);
    finger_ = at;
}

bool AutoplayBot::FreePlayfieldPoint(Vec2& out) {
    const float w = static_cast<float>(Input::screenWidth());
    const float h = static_cast<float>(Input::screenHeight());
    const Vec2 tries[] = {
        {0.5f, kFingerRestHeight}, {0.5f, 0.35f}, {0.3f, 0.3f}, {0.7f, 0.3f}, {0.5f, 0.5f}, {0.5f, 0.12f}};
    for (const Vec2& f : tries) {
        const Vec2 p(w * f.x, h * f.y);
        if (!Input::IsPointerOverUi(p)) {
            out = p;
            return true;
        }
    }
    return false;
}

bool AutoplayBot::PressWhenReady(const ButtonSeen& b, const char* what) {
    if (!b.visible) return false;
    if (!b.settled) {
        settleFrames_ = 0;
        return true;  // seen; wait for it to stop moving
    }
    if (settleOn_ != what) {
        settleOn_ = what;
        settleFrames_ = 0;
    }
    if (pendingPress_ != what) {
        // A person reads the screen before pressing.
        pendingPress_ = what;
        reactionLeft_ = random_.Range(0.5f, 1.2f);
    }
    ++settleFrames_;
    reactionLeft_ -= dt_;
    if (reactionLeft_ > 0.0f || settleFrames_ < 6) return true;
    Tap(b.center);
    pendingPress_.clear();
    // Give the screen time to react before looking for the next press.
    reactionLeft_ = -1.0f;
    settleOn_.clear();
    ForgetButtonCenters();
    return false;
}

// ---------------------------------------------------------------- playing

float AutoplayBot::ChooseTargetX(const View& view) {
    const Vec3 v = view.vehicle;
    // The enemies to line the gun up with, and what each is worth, are the same at every
    // place planned over: worked out once per frame, in the order the plan adds them up.
    aims_.clear();
    for (const Seen& e : view.enemies) {
        const float ahead = e.position.z - v.z;
        if (ahead < 3.0f) continue;
        const float arrives = ahead / std::max(-e.velocity.z, 1.0f);
        const float urgency = 1.0f + 2.0f * Mathf::Exp(-arrives / 2.5f);
        aims_.push_back({e.position.x, urgency * 100.0f / (1.0f + ahead * 0.05f)});
    }
    float bestX = v.x, bestScore = -1e30f;
    for (float x = -kPlanHalfWidth; x <= kPlanHalfWidth + 1e-4f; x += kPlanStep) {
        float score = 0.0f;
        // Enemy bullets on their way to the vehicle's row.
        for (const Seen& b : view.enemyBullets) {
            if (b.watched < reactionTime_) continue;  // not noticed yet
            const float ahead = b.position.z - v.z;
            if (ahead < -1.5f) continue;  // already past
            float t = 0.0f;
            if (ahead > 1.0f) {
                if (b.velocity.z > -0.5f) continue;  // not coming this way
                t = ahead / -b.velocity.z;
            }
            if (t > kThreatHorizon) continue;
            const float predicted = b.position.x + b.velocity.x * t;
            const float reach = kVehicleHalfWidth + kDodgeMargin;
            const float d = std::fabs(predicted - x);
            if (d < reach) score -= 1000.0f * (1.2f - t / kThreatHorizon) * (1.0f - 0.5f * d / reach);
        }
        // Enemies that will reach the vehicle's row soon, where they will be when they do:
        // a fast one (a charge, a drop rushing away) is a threat from far up the screen.
        for (const Seen& e : view.enemies) {
            const float ahead = e.position.z - v.z;
            if (ahead < -2.5f) continue;  // already past
            const float closing = -e.velocity.z;
            float t = 0.0f;
            if (ahead > kRamRow) {
                if (closing > 0.3f)
                    t = (ahead - kRamRow) / closing;
                else if (ahead < 5.0f)
                    t = (ahead - kRamRow) / 1.0f;  // standing just ahead: it will be met
                else
                    continue;
            }
            if (t > kRamHorizon) continue;
            const float predicted = e.position.x + e.velocity.x * std::min(t, 0.5f);
            const float d = std::fabs(predicted - x);
            if (d < kRamReach) score -= 700.0f * (1.25f - t / kRamHorizon) * (1.0f - 0.4f * d / kRamReach);
        }
        // A charge warning on the road: its lane is about to be rushed down.
        for (float lane : view.chargeLanes)
            if (std::fabs(lane - x) < kRamReach) score -= 900.0f;
        // Pickups crossing the vehicle's row soon.
        for (const Seen& p : view.pickups) {
            const float ahead = p.position.z - v.z;
            if (ahead < -1.0f || ahead > 10.0f) continue;
            float t = 0.0f;
            if (ahead > 0.5f && p.velocity.z < -0.2f) t = ahead / -p.velocity.z;
            if (t > 2.5f) continue;
            const float predicted = p.position.x + p.velocity.x * t;
            if (std::fabs(predicted - x) < 1.3f) score += 60.0f * (1.0f - t / 3.0f);
        }
        // Line the gun up with enemies ahead; the nearest count most, and those that will
        // reach the vehicle's row soonest more again: they must go before they get there.
        for (const Aim& a : aims_) {
            const float dx = a.x - x;
            const float exponent = -dx * dx / (2.0f * 0.8f * 0.8f);
            // Far across, the bell is below the smallest float: the term is exactly 0.
            if (exponent < kBellVanishes) continue;
            score += a.weight * Mathf::Exp(exponent);
        }
        // Small moves are cheaper, and a goal once chosen is kept unless something is better.
        score -= kMoveCost * std::fabs(x - v.x);
        if (std::fabs(x - targetX_) < 0.3f) score += kKeepGoal;
        if (score > bestScore) {
            bestScore = score;
            bestX = x;
        }
    }
    return bestX;
}

void AutoplayBot::SteerToward(float worldX, const View& view) {
    if (!camera_) return;
    if (!fingerDown_) {
        Vec2 at;
        if (FreePlayfieldPoint(at)) FingerDown(at);
        return;  // the first frame of a touch only sets the steering reference
    }
    const float here = camera_->WorldToScreenPoint(view.vehicle).x;
    const float there = camera_->WorldToScreenPoint(Vec3(worldX, view.vehicle.y, view.vehicle.z)).x;
    const float gap = there - here;
    if (std::fabs(gap) < 2.0f) return;
    finger_.x += std::clamp(gap * kFingerGain, -kFingerMaxStep, kFingerMaxStep);
    const float w = static_cast<float>(Input::screenWidth());
    if (finger_.x < kFingerEdge || finger_.x > w - kFingerEdge) {
        // Out of room: lift the finger; the next frame puts it down in the middle again.
        finger_.x = std::clamp(finger_.x, 1.0f, w - 1.0f);
        FingerUp();
        return;
    }
    Input::PushPointerMove(0, finger_);
}

void AutoplayBot::PlayFrame(const View& view) {
    if (!view.hasVehicle) {
        if (fingerDown_) FingerUp();
        return;
    }
    targetX_ = ChooseTargetX(view);
    SteerToward(targetX_, view);
}

// ---------------------------------------------------------------- the frame

void AutoplayBot::AfterLateUpdate() {
    const auto start = std::chrono::steady_clock::now();
    timespec cpu0{}, cpu1{};
    const bool cpu = clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu0) == 0;
    Act();
    lastFrameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    lastFrameCpuMs = cpu && clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu1) == 0
                         ? static_cast<double>(cpu1.tv_sec - cpu0.tv_sec) * 1e3 +
                               static_cast<double>(cpu1.tv_nsec - cpu0.tv_nsec) * 1e-6
                         : 0.0;
}

void AutoplayBot::Act() {
    panelsLooked_ = false;  // the screen may have changed since the last look
    if (!GameManager::instance) return;
    dt_ = engine().time().unscaledDeltaTime;
    View& view = view_;
    view.hasVehicle = false;
    view.vehicle = Vec3(0);
    view.enemies.clear();
    view.enemyBullets.clear();
    view.pickups.clear();
    view.chargeLanes.clear();
    Look(view);
    const GameState state = GameManager::CurrentState();

    // Screens first: their buttons are what a person looks at when they show. The run's end
    // and the pause are the only times they show over play.
    const bool overPlay = state != GameState::GameOverState && state != GameState::ResultState &&
                          state != GameState::PauseState;
    const ButtonSeen cont = overPlay ? ButtonSeen{} : FindButton("Continue", "ContinueFree");
    const ButtonSeen reject = overPlay ? ButtonSeen{} : FindButton("Continue", "RejectButton");
    if (cont.visible || reject.visible) {
        if (fingerDown_) FingerUp();
        // Only the free continue is ever taken; a screen without it is declined.
        const bool accept = cont.visible && continuesThisRun_ < continuesToAccept;
        const ButtonSeen& press = accept ? cont : reject;
        if (!PressWhenReady(press, accept ? "continue" : "reject") && press.settled) {
            if (accept) {
                ++continuesThisRun_;
                ++continuesAccepted;
            } else {
                ++continuesDeclined;
            }
        }
        return;
    }
    // The shop page comes up over whatever sent the bot there (a price it misread, say); it
    // buys nothing there and leaves, which starts a new run. It is a menu page: in play the
    // look (a walk of the scene by name) is not made.
    const ButtonSeen leaveShop =
        state == GameState::PlayState ? ButtonSeen{} : FindButton("UI_Shop", "CloseButton");
    if (leaveShop.visible) {
        if (fingerDown_) FingerUp();
        PressWhenReady(leaveShop, "leave shop");
        return;
    }
    if (!overPlay && ShopFrame()) {
        if (fingerDown_) FingerUp();
        return;
    }
    const ButtonSeen again = overPlay ? ButtonSeen{} : FindButton("Result", "RestartButton");
    if (again.visible) {
        if (fingerDown_) FingerUp();
        // Between runs: the vehicle page first, once.
        const ButtonSeen shop = shoppedThisBreak_ ? ButtonSeen{} : FindButton("Result", "VehicleButton");
        if (shop.visible) {
            if (Pressed(shop, "vehicles")) StartShopping();
            return;
        }
        if (!PressWhenReady(again, "restart") && again.settled) ++restartsPressed;
        return;
    }
    if (state == GameState::PauseState) {
        if (fingerDown_) FingerUp();
        PressWhenReady(FindButton("PauseMenu", "ResumeButton"), "resume");
        return;
    }

    if (PowerUpShopFrame(state)) {
        if (fingerDown_) FingerUp();
        return;
    }
    if (state == GameState::MenuState) {
        if (fingerDown_) FingerUp();
        // A page over the menu (idle income on return, for one) is closed first.
        for (const char* name : {"CollectButton", "CloseButton"}) {
            const ButtonSeen close = FindButton("MasterMenuManager", name);
            if (close.visible) {
                PressWhenReady(close, name);
                return;
            }
        }
        // Look at the menu for a moment, then press the playfield; press again if nothing
        // happened a couple of seconds later.
        if (menuFrames_ == 0) reactionLeft_ = random_.Range(0.6f, 1.4f);
        ++menuFrames_;
        reactionLeft_ -= dt_;
        if (reactionLeft_ <= 0.0f) {
            Vec2 at;
            if (FreePlayfieldPoint(at)) Tap(at);
            reactionLeft_ = 2.0f;
        }
        return;
    }
    if (menuFrames_ > 0 && state == GameState::PlayState) {
        ++runsStarted;
        continuesThisRun_ = 0;
        shoppedThisBreak_ = false;
        powerUpsShoppedThisBreak_ = false;
    }
    menuFrames_ = 0;

    if (state == GameState::PlayState) {
        PlayFrame(view);
    } else if (fingerDown_) {
        FingerUp();
    }
}
