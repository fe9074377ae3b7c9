/*
 * Runs the vehicle page: a scrolling carousel, a focus slot and an upgrade panel behind a sliding
 * cover. Start builds the carousel and scrolls to the stored main vehicle; after that, scrolling
 * carries vehicles into the focus trigger, and Focus makes the one that enters currentVehicle.
 * Labels, purchases and unlocking all work on currentVehicle. While isUnlocking_ is set, purchases
 * are refused, and isLeaving_ stops taps and snapping from moving the scroll. Scroll movements for
 * taps and snapping are kept in snapTween_, which is killed before the scroll is moved another
 * way.
 */
#include "player/VehiclePageController.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundManager.h"
#include "core/CONSTANTS.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "platform/input/Input.h"
#include "platform/localization/Localization.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/store/SaveBatch.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "player/Vehicle.h"
#include "player/VehicleInfo.h"
#include "player/VehicleManager.h"
#include "player/VehiclePageSlotHolder.h"

namespace {

// Anchored x of the upgrade cover: over the upgrade panel, and out of the way.
constexpr float kCoverShut = 10.0f;
constexpr float kCoverOpen = 1000.0f;

// A missing vehicle or a missing record counts as locked, so callers may pass null.
bool Unlocked(const Vehicle* v) {
    return v && v->vehicleInfoInstance && v->vehicleInfoInstance->isUnlocked;
}

// Raises only the letters a to z. Other bytes, such as those of accented letters in UTF-8, pass
// through unchanged.
std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Fills the first mark only: "Unlock at Level {0}" with 5 gives "Unlock at Level 5". A translation
// without the mark comes back as it is.
std::string WithArgument(std::string pattern, int value) {
    const std::string mark = "{0}";
    const size_t at = pattern.find(mark);
    if (at != std::string::npos) pattern.replace(at, mark.size(), std::to_string(value));
    return pattern;
}

}  // namespace

// ---------------------------------------------------------------- opening

void VehiclePageController::Open_UI() {
    Set_Active_Layout_Scroll_Car(true);
    Base_UI::Open_UI();
}

void VehiclePageController::OnReadyOpenUI() {
    // Everything the canvas draws before the page's holder lies under the page: the menu,
    // the HUD, the result screen, the mission banner. The page covers them by putting them
    // away, since its vehicles are drawn before any of the canvas.
    Transform* holder = transform().parent();
    Transform* canvas = holder ? holder->parent() : nullptr;
    if (!canvas) return;
    for (Transform* child : canvas->children()) {
        // The holder itself and the children after it stay as they are.
        if (child == holder) break;
        child->gameObject().SetActive(false);
    }
}

void VehiclePageController::Set_Active_Layout_Scroll_Car(bool active) {
    if (GameObject* g = m_Layout_Scroll_Car.Get()) g->SetActive(active);
    if (GameObject* g = m_Layout_Focus_Car.Get()) g->SetActive(active);
}

void VehiclePageController::Start() {
    Base_UI::Start();
    // A manager already set on the page is kept, otherwise the game's own is taken. This has to
    // come before BuildCarousel, which builds nothing without a roster.
    if (!vehicleManagerInstance)
        if (GameManager* gm = GameManager::instance.Get())
            vehicleManagerInstance = gm->vehicleManagerInstance;
    if (Collider* c = focusTrigger.Get()) c->gameObject().SetLayer(CONSTANTS::LAYER_MENU_OBJECT);
    for (const Handle<ParticleSystem>& p : {slamParticle, upgradeBeamParticle})
        if (ParticleSystem* ps = p.Get()) ps->gameObject().SetLayer(CONSTANTS::LAYER_MENU_OBJECT);
    BuildCarousel();
    if (RectTransform* cover = upgradeCover.Get()) {
        // The cover starts open and switched off. The first focus leaves it so for an unlocked
        // vehicle and shuts it for a locked one.
        cover->gameObject().SetActive(false);
        cover->SetAnchoredPosition(Vec2(kCoverOpen, 0.0f));
    }
    if (Text* t = currentLevelText.Get())
        t->SetText(Upper(Localization::Term("LEVEL")) + " " + std::to_string(GameManager::CurrentLevel()));
    FitCamera();
}

// Makes one holder with one vehicle for each roster entry. An entry that lacks a usable holder,
// slot or vehicle is skipped and its holder destroyed.
void VehiclePageController::BuildCarousel() {
    VehicleManager* roster = vehicleManagerInstance.Get();
    RectTransform* content = pageContent.Get();
    if (!roster || !content) return;
    carousel_.clear();
    for (const VehicleTemplate& t : roster->vehicleList) {
        GameObject* holderObject = slotHolderTemplate.valid() ? Instantiate(slotHolderTemplate) : nullptr;
        VehiclePageSlotHolder* holder =
            holderObject ? holderObject->GetComponent<VehiclePageSlotHolder>() : nullptr;
        GameObject* slot = holder ? holder->vehicleSlot.Get() : nullptr;
        if (!slot) {
            if (holderObject) Destroy(holderObject);
            continue;
        }
        holderObject->transform().SetParent(&content->transform(), false);
        // The place is the number of vehicles added so far, so a skipped entry leaves no gap: the
        // next one takes its place.
        const int index = static_cast<int>(carousel_.size());
        if (RectTransform* r = holderObject->GetComponent<RectTransform>()) {
            // Half a view of room before the first place, so every place reaches the middle.
            const RectTransform* view = scrollRect ? scrollRect->GetComponent<RectTransform>() : nullptr;
            const float start = view ? view->rect().width * 0.5f : 0.0f;
            // With a view 1000 wide and a spacing of 300, the places lie at 500, 800 and 1100.
            r->SetAnchoredPosition(Vec2(start + slotSpacing * static_cast<float>(index), 0.0f));
        }
        if (Button* b = holderObject->GetComponent<Button>()) {
            // The button may outlive the page, so the listener holds a handle; the index is copied
            // for each button.
            Handle<VehiclePageController> self = this;
            b->onClick.AddListener([self, index] {
                if (VehiclePageController* p = self.Get()) p->ScrollToVehicle(index);
            });
        }
        Vehicle* v = roster->GetVehicle(t.vehicleID);
        if (!v) {
            Destroy(holderObject);
            continue;
        }
        GameObject& g = v->gameObject();
        // The scroll moves the vehicles, not physics, but a trigger needs a body on one of the two
        // sides to report contact. A kinematic one gives that without letting the vehicle fall.
        if (!g.GetComponent<Rigidbody>()) {
            auto* body = g.AddComponent<Rigidbody>();
            body->isKinematic = true;
            body->useGravity = false;
        }
        g.SetLayerRecursively(CONSTANTS::LAYER_MENU_OBJECT);
        // Flat on the page: a shadow would fall on the world's ground plane, far below.
        for (MeshRenderer* r : g.GetComponentsInChildren<MeshRenderer>(true)) r->castShadows = false;
        g.transform().SetParent(&slot->transform(), false);
        g.transform().SetLocalPosition(Vec3(0.0f));
        // OnTriggerEnter accepts only vehicles with this slot set, and SendBackToOriginalSlot
        // returns them to it.
        v->originalSlotVehiclePage = slot;
        v->UpdateStats();  // full HP for the labels before its own first frame
        carousel_.emplace_back(v);
    }
    // Comes after the loop because a scroll position depends on the final number of places.
    if (ScrollView* s = scrollRect.Get())
        s->SetHorizontalNormalizedPosition(ScrollPositionOf(VehicleManager::GetPreferredVehicleIndex()));
}

// Turns a place into a position from 0 to 1: with 10 vehicles, place 3 gives 3/9, about 0.333.
// Places out of range go to the nearest end, and a single vehicle gives 0 instead of a division by
// zero. Callers also pass vehicle IDs, so the carousel order has to match the IDs, counted from 0.
float VehiclePageController::ScrollPositionOf(int vehicleIndex) const {
    const int n = static_cast<int>(carousel_.size());
    if (n <= 1) return 0.0f;
    return static_cast<float>(std::clamp(vehicleIndex, 0, n - 1)) / static_cast<float>(n - 1);
}

void VehiclePageController::ScrollToVehicle(int vehicleIndex) {
    ScrollView* s = scrollRect.Get();
    // A disabled scroll means an unlock is being shown; a tap must not carry its vehicle away.
    if (!s || !s->enabled() || isLeaving_) return;
    snapTween_.Kill();
    // Speed left over from a swipe would pull against the tween.
    s->StopMovement();
    Handle<ScrollView> h = s;
    snapTween_ = Tweens::To([h] { return h ? h->horizontalNormalizedPosition() : 0.0f; },
                            [h](float v) {
                                if (ScrollView* sv = h.Get()) sv->SetHorizontalNormalizedPosition(v);
                            },
                            ScrollPositionOf(vehicleIndex), 0.3f)
                     .SetTarget(this);
}

// Moves at once, without a glide, so the vehicle is already in its place when the nudge or unlock
// animation starts.
void VehiclePageController::JumpScrollTo(const Vehicle& vehicle) {
    snapTween_.Kill();
    if (ScrollView* s = scrollRect.Get()) {
        s->StopMovement();
        s->SetHorizontalNormalizedPosition(ScrollPositionOf(static_cast<int>(vehicle.vehicleID)));
    }
}

// ---------------------------------------------------------------- per frame

void VehiclePageController::LateUpdate() {
    // Repeated each frame because the screen size can change while the page is open.
    FitCamera();
    SnapWhenSlow();
}

void VehiclePageController::FitCamera() {
    Camera* cam = pageCamera.Get();
    if (!cam) return;
    const float w = static_cast<float>(Input::screenWidth());
    const float h = static_cast<float>(Input::screenHeight());
    cam->orthographic = true;
    // The orthographic size is half the visible height: 960 for a screen 1920 pixels high, which
    // makes one world unit one pixel.
    cam->orthographicSize = h * 0.5f;
    // Far in front of the canvas plane, looking into the screen: world x, y = screen pixels.
    cam->transform().SetPosition(Vec3(w * 0.5f, h * 0.5f, -5000.0f));
    cam->transform().SetRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// Lets a swipe run out and then glides to the nearest place, so that a vehicle ends up in the
// middle.
void VehiclePageController::SnapWhenSlow() {
    ScrollView* s = scrollRect.Get();
    const int n = static_cast<int>(carousel_.size());
    if (!s || n <= 1 || isLeaving_) return;
    // The finger has priority: touching the scroll stops a glide already under way.
    if (s->isDragging()) {
        snapTween_.Kill();
        return;
    }
    if (!s->enabled() || snapTween_.IsActive() || std::fabs(s->velocity.x) > snapSpeed) return;
    const float p = s->horizontalNormalizedPosition();
    const float step = 1.0f / static_cast<float>(n - 1);
    // With 10 vehicles a step is 1/9. A position of 0.40 is 3.6 steps, which rounds to 4 and gives
    // a target of about 0.444.
    const float target = std::clamp(std::round(p / step) * step, 0.0f, 1.0f);
    // The gap is measured in places, and under 0.002 of one counts as arrived. Without this, a
    // tiny rounding rest would start a new tween again and again.
    if (std::fabs(p - target) * static_cast<float>(n - 1) < 0.002f) return;
    s->StopMovement();
    Handle<ScrollView> h = s;
    snapTween_ = Tweens::To([h] { return h ? h->horizontalNormalizedPosition() : 0.0f; },
                            [h](float v) {
                                if (ScrollView* sv = h.Get()) sv->SetHorizontalNormalizedPosition(v);
                            },
                            target, snapDuration)
                     .SetTarget(this);
}

// ---------------------------------------------------------------- focus

void VehiclePageController::OnTriggerEnter(Collider& other) {
    Vehicle* v = other.GetComponent<Vehicle>();
    // The collider may sit on a part below the vehicle's own object.
    if (!v) v = other.GetComponentInParent<Vehicle>();
    // The current vehicle can enter again, and focusing it twice would replay the sound and shut
    // the cover. Vehicles without a page slot do not belong to the carousel.
    if (!v || v == currentVehicle.Get() || v->originalSlotVehiclePage.Get() == nullptr) return;
    Focus(*v);
}

// Changing from one vehicle to another plays a sound and shuts the cover while the labels change.
// The first focus after opening has nothing to replace, so it fills the labels at once.
void VehiclePageController::Focus(Vehicle& other) {
    if (Vehicle* previous = currentVehicle.Get()) {
        if (popSFX) SoundManager::PlaySFXInArray(popSFX, transform().position(), 1.0f);
        // Leaves the focus slot before the new vehicle is put there, so the two never share it.
        previous->SendBackToOriginalSlot();
        CloseCoverThenRefresh();
        currentVehicle = &other;
        if (Unlocked(&other)) {
            if (GameObject* r = requirementHolder.Get()) r->SetActive(false);
            // The delay is longer than the 0.15 s the cover takes to shut, so the labels change
            // behind it before it opens. For a locked vehicle the cover stays shut.
            OpenCover(0.2f);
        } else {
            if (GameObject* r = requirementHolder.Get()) r->SetActive(true);
            if (Text* t = requirementText.Get())
                t->SetText(Upper(
                    WithArgument(Localization::Term("Unlock at Level {0}"), other.requiredLevelToUnlock)));
            if (Text* t = unlockCostText.Get())
                t->SetText(GameManager::CurrencyToString(static_cast<float>(other.boltCostToUnlock)));
        }
    } else {
        currentVehicle = &other;
        UpdateVehicleInfo();
        if (!Unlocked(&other)) {
            // Only a damaged save starts on a locked vehicle: show it as any locked one.
            if (RectTransform* cover = upgradeCover.Get()) {
                cover->gameObject().SetActive(true);
                cover->SetAnchoredPosition(Vec2(kCoverShut, 0.0f));
            }
            if (GameObject* r = requirementHolder.Get()) r->SetActive(true);
            if (Text* t = requirementText.Get())
                t->SetText(Upper(
                    WithArgument(Localization::Term("Unlock at Level {0}"), other.requiredLevelToUnlock)));
            if (Text* t = unlockCostText.Get())
                t->SetText(GameManager::CurrencyToString(static_cast<float>(other.boltCostToUnlock)));
        }
    }
    // Looking at a locked vehicle leaves the stored choice alone, and RestartGame scrolls back to
    // that choice.
    if (Unlocked(&other)) VehicleManager::SetMainVehicle(other.vehicleID);

    if (GameObject* focus = focusSlotVehicle.Get()) {
        other.transform().SetParent(&focus->transform(), false);
        other.transform().SetLocalPosition(Vec3(0.0f));
        other.transform().SetLocalScale(Vec3(1.0f));
        Transform& ft = focus->transform();
        // Ends the punch of an earlier focus, which would otherwise work against the new one. The
        // punch scales the slot and not the vehicle, whose own scale is used by the nudge and
        // unlock animations.
        Tweens::Kill(&ft);
        Sequence punch = Tweens::NewSequence();
        punch.Append(Tweens::Scale(ft, focusPunchScale, 0.1f)).Append(Tweens::Scale(ft, focusScale, 0.1f));
        punch.SetTarget(&ft);
    }
}

void VehiclePageController::CloseCoverThenRefresh() {
    RectTransform* cover = upgradeCover.Get();
    if (!cover) {
        UpdateVehicleInfo();
        return;
    }
    cover->gameObject().SetActive(true);
    // An opening still waiting or running would pull the cover the other way and switch it off at
    // its end.
    openTween.Kill();
    Handle<VehiclePageController> self = this;
    // The refresh waits until the cover hides the labels. It reads currentVehicle at that moment,
    // by which time Focus has set the new one.
    Tweens::AnchorPosX(*cover, kCoverShut, 0.15f).OnComplete([self] {
        if (VehiclePageController* p = self.Get()) p->UpdateVehicleInfo();
    });
}

// Slides the cover away after the delay and then switches it off. It does not switch the cover on,
// so the caller has to do that first.
void VehiclePageController::OpenCover(float delay) {
    RectTransform* cover = upgradeCover.Get();
    if (!cover) return;
    openTween.Kill();
    // The callbacks hold the sound, the position and a handle to the cover, so they do not depend
    // on the page still being there.
    AudioClipPtr swoosh = swooshSFX;
    Handle<RectTransform> c = cover;
    Vec3 at = transform().position();
    openTween = Tweens::AnchorPosX(*cover, kCoverOpen, 0.25f)
                    .SetDelay(delay)
                    .OnStart([swoosh, at] {
                        if (swoosh) SoundManager::PlaySFXInArray(swoosh, at, 1.0f);
                    })
                    .OnComplete([c] {
                        if (RectTransform* r = c.Get()) r->gameObject().SetActive(false);
                    });
}

void VehiclePageController::SetCurrentVehicle(Vehicle* vehicle) {
    currentVehicle = vehicle;
    UpdateVehicleInfo();
}

// Fills the panel from currentVehicle and also stores the three prices that the upgrade buttons
// charge. It therefore has to run after each change of the vehicle or its levels, or the next
// purchase would use an old price.
void VehiclePageController::UpdateVehicleInfo() {
    Vehicle* v = currentVehicle.Get();
    if (!v) return;
    const size_t id = static_cast<size_t>(v->vehicleID);
    if (Text* t = vehicleName.Get()) {
        t->SetText(v->vehicleName);
        // A vehicle beyond the end of the colour list keeps the label's present colour.
        if (id < vehicleNameColor.size()) t->color = vehicleNameColor[id];
    }
    if (Text* t = spcName.Get()) {
        t->SetText(v->spcName);
        if (id < spcNameColor.size()) t->color = spcNameColor[id];
    }
    const int levels[3] = {v->attackLevel(), v->hpLevel(), v->chargeLevel()};
    const std::string lvl = Localization::Term("Lvl.");
    // Levels are stored from 0 and shown from 1.
    for (int k = 0; k < 3; ++k)
        if (Text* t = levelTexts[k].Get()) t->SetText(lvl + " " + std::to_string(levels[k] + 1));
    // The damage figures are read from the gun templates, as BuildCarousel gives its vehicles no
    // guns.
    if (Text* t = infoTexts[0].Get()) t->SetText(v->GetBulletDamageMainGun());
    if (Text* t = infoTexts[1].Get())
        t->SetText(GameManager::CurrencyToString(static_cast<float>(v->currentHP) / 100.0f));
    if (Text* t = infoTexts[2].Get()) t->SetText(v->GetBulletDamageSecondaryGun());
    upgradeCostAttack = v->GetAttackUpgradeCost();
    upgradeCostHP = v->GetHPUpgradeCost();
    upgradeCostCharge = v->GetChargeUpgradeCost();
    const int costs[3] = {upgradeCostAttack, upgradeCostHP, upgradeCostCharge};
    for (int k = 0; k < 3; ++k)
        if (Text* t = costTexts[k].Get())
            t->SetText(GameManager::CurrencyToString(static_cast<float>(costs[k])));
}

// ---------------------------------------------------------------- purchases

void VehiclePageController::OnPressUpgradeAttack() {
    BuyUpgrade(upgradeCostAttack, false, &Vehicle::UpgradeAttack);
}

void VehiclePageController::OnPressUpgradeHP() {
    BuyUpgrade(upgradeCostHP, false, &Vehicle::UpgradeHP);
}

void VehiclePageController::OnPressUpgradeCharge() {
    BuyUpgrade(upgradeCostCharge, true, &Vehicle::UpgradeCharge);
}

// Shared by the three upgrade buttons: the price comes from the last label refresh, and the method
// pointer says which level goes up. Payment comes first, and a refused one returns before the
// vehicle or its record is touched.
void VehiclePageController::BuyUpgrade(int cost, bool inBolts, void (Vehicle::*upgrade)()) {
    SoundManager::PlayTapSFX();
    Vehicle* v = currentVehicle.Get();
    // The cover keeps a locked vehicle's upgrades out of reach; so does this.
    if (!Unlocked(v) || isUnlocking_) return;
    SaveBatch batch;  // the payment and the new level reach the save together
    const bool paid = inBolts ? GameManager::ReduceGemByShouldOfferShop(cost, true)
                              : GameManager::ReduceCoinByShouldOfferShop(cost, true);
    if (!paid) return;
    NudgeVehicle();
    (v->*upgrade)();
    // Shows the new level and stores the next, higher price before the button can be pressed
    // again.
    UpdateVehicleInfo();
    // Has to come before the event: the roster's badge listener compares the player's coins and
    // bolts with these costs.
    if (VehicleManager* roster = vehicleManagerInstance.Get()) roster->UpdateCheapestUpgradeCost();
    EventManager::TriggerEvent(inBolts ? CONSTANTS::EVENT_BOLT_CHANGES : CONSTANTS::EVENT_COINS_CHANGES);
}

void VehiclePageController::NudgeVehicle() {
    Vehicle* v = currentVehicle.Get();
    if (!v) return;
    JumpScrollTo(*v);
    if (upgradeSFX) SoundManager::PlaySFXInArray(upgradeSFX, transform().position(), 1.0f);
    if (ParticleSystem* beam = upgradeBeamParticle.Get()) {
        beam->gameObject().SetActive(true);
        beam->Play();
    }
    Transform& t = v->transform();
    Tweens::Kill(&t);
    // A killed animation leaves the scale wherever it was, so quick purchases in a row would
    // otherwise start from a squashed shape.
    t.SetLocalScale(Vec3(1.0f));
    // Squash and stretch: wide and flat, tall and thin, then settle.
    Sequence width = Tweens::NewSequence();
    // The two sequences run side by side for 0.7 s, one for each axis and in opposite directions:
    // x goes to 0.7 while y goes to 1.3, then 1.2 against 0.8, then 0.9 against 1.1, and both end
    // at 1.
    width.Append(Tweens::ScaleX(t, 0.7f, 0.1f))
        .Append(Tweens::ScaleX(t, 1.2f, 0.2f))
        .Append(Tweens::ScaleX(t, 0.9f, 0.2f))
        .Append(Tweens::ScaleX(t, 1.0f, 0.2f).SetEase(Ease::OutBack));
    width.SetTarget(&t);
    Sequence height = Tweens::NewSequence();
    height.Append(Tweens::ScaleY(t, 1.3f, 0.1f))
        .Append(Tweens::ScaleY(t, 0.8f, 0.2f))
        .Append(Tweens::ScaleY(t, 1.1f, 0.2f))
        .Append(Tweens::ScaleY(t, 1.0f, 0.2f).SetEase(Ease::OutBack));
    // Both sequences carry the transform as target, which lets the next nudge stop them with one
    // Kill.
    height.SetTarget(&t);
}

void VehiclePageController::ShakeLabel(Text* label) {
    if (!label) return;
    Transform& t = label->transform();
    Tweens::Kill(&t);
    // A shake that was cut short may have left the label tilted.
    t.SetLocalEulerAngles(Vec3(0.0f));
    Sequence s = Tweens::NewSequence();
    // The growth takes 0.1 s and the shake 1 s, so the shrinking inserted at 1.1 s starts just as
    // the shake ends.
    s.Append(Tweens::Scale(t, 1.2f, 0.1f))
        .Append(Tweens::ShakeRotation(t, 1.0f, Vec3(0.0f, 0.0f, 30.0f), 10, 10.0f, true))
        .Insert(1.1f, Tweens::Scale(t, 1.0f, 0.2f));
    s.SetTarget(&t);
}

// Unlocks in a fixed order: the player's level is checked first, then the bolts are taken, and
// only then do the animation and the record change. A press that fails on the way costs nothing
// and changes nothing in the record.
void VehiclePageController::OnPressUnlockVehicle() {
    SoundManager::PlayTapSFX();
    Vehicle* v = currentVehicle.Get();
    // A vehicle without a record is turned away before payment, since the unlock is written into
    // that record.
    if (!v || Unlocked(v) || isUnlocking_ || !v->vehicleInfoInstance) return;
    if (GameManager::CurrentLevel() < v->requiredLevelToUnlock) {
        ShakeLabel(requirementText.Get());
        return;
    }
    SaveBatch batch;  // the bolts, the record and the main vehicle reach the save together
    if (!GameManager::ReduceGemByShouldOfferShop(v->boltCostToUnlock, true)) return;
    StartUnlockSequence();
    VehicleInfo& info = *v->vehicleInfoInstance;
    info.isUnlocked = true;
    // A vehicle offered from the start (required level 0) starts at level 0, not below.
    const int level = std::max(v->requiredLevelToUnlock - 1, 0);
    // A required level of 5 gives a stored level of 4, which the page shows as 5.
    info.attackLevel = level;
    info.chargeLevel = level;
    info.hpLevel = level;
    info.SaveProgress();
    VehicleManager::SetMainVehicle(v->vehicleID);
    // Comes before the label refresh, because the HP label shows currentHP.
    v->UpdateStats();  // the HP of its new level
    UpdateVehicleInfo();
    // The vehicle now counts as unlocked, so its prices enter the roster's figures before the
    // event updates the badge.
    if (VehicleManager* roster = vehicleManagerInstance.Get()) roster->UpdateCheapestUpgradeCost();
    EventManager::TriggerEvent(CONSTANTS::EVENT_BOLT_CHANGES);
}

// Shows the unlock in two parts: for 1 s the vehicle grows to 1.5 and makes two full turns, then
// it slams back to size over 0.8 s with sound, particles and a shake of the page. When that ends,
// the cover opens and the page can be used again.
void VehiclePageController::StartUnlockSequence() {
    Vehicle* v = currentVehicle.Get();
    if (!v) return;
    if (GameObject* r = requirementHolder.Get()) r->SetActive(false);
    JumpScrollTo(*v);
    ScrollView* scroll = scrollRect.Get();
    // Keeps the vehicle in focus: with the scroll disabled, both the snapping and the taps on
    // other holders do nothing.
    if (scroll) scroll->SetEnabled(false);
    // Refuses purchases until the end callback. A purchase would nudge the vehicle and kill the
    // tweens on its transform, and the callback that ends the unlock hangs on one of them.
    isUnlocking_ = true;
    const Vec3 at = transform().position();
    if (successUnlockSFX) SoundManager::PlaySFXInArray(successUnlockSFX, at, 1.0f);
    Transform& t = v->transform();
    Tweens::Kill(&t);
    Tweens::Scale(t, 1.5f, 1.0f).SetEase(Ease::OutExpo);
    Tweens::RotateBy(t, Vec3(0.0f, 720.0f, 0.0f), 1.0f);
    Handle<VehiclePageController> self = this;
    Handle<ScrollView> scrollHandle = scroll;
    Handle<ParticleSystem> slam = slamParticle;
    AudioClipPtr slamClip = slamSFX;
    // The delay equals the length of the growth above, so the two scale tweens follow each other
    // and do not compete.
    Tweens::Scale(t, 1.0f, 0.8f)
        .SetEase(Ease::OutElastic)
        .SetDelay(1.0f)
        .OnStart([self, slam, slamClip, at] {
            if (slamClip) SoundManager::PlaySFXInArray(slamClip, at, 1.0f);
            if (ParticleSystem* p = slam.Get()) {
                p->gameObject().SetActive(true);
                p->Play();
            }
            if (VehiclePageController* page = self.Get())
                if (RectTransform* rect = page->GetComponent<RectTransform>())
                    Tweens::ShakeAnchorPos(*rect, 1.0f, Vec2(30.0f, -30.0f), 20, 0.0f, true);
        })
        .OnComplete([self, scrollHandle] {
            VehiclePageController* page = self.Get();
            if (!page) return;
            if (RectTransform* cover = page->upgradeCover.Get()) {
                // The cover was left shut while the vehicle was locked; it has to be active for
                // its slide to be seen.
                cover->gameObject().SetActive(true);
                page->OpenCover(0.0f);
            }
            // Scrolling and purchases come back together, only after the vehicle has settled.
            if (ScrollView* s = scrollHandle.Get()) s->SetEnabled(true);
            page->isUnlocking_ = false;
        });
}

// ---------------------------------------------------------------- leaving and prestige

void VehiclePageController::OnPressPrestige() {
    SoundManager::PlayTapSFX();
    GameManager::ShowPrestigePage();
}

void VehiclePageController::OnPressBackButtonAndroid() {
    RestartGame();
}

void VehiclePageController::RestartGame() {
    // A second press during the scroll back must not start another restart.
    if (isLeaving_) return;
    isLeaving_ = true;
    // An unlocked current vehicle was already stored as the main one by Focus or by the unlock, so
    // the restart can follow at once. With an empty carousel there is nothing to scroll to.
    if (Unlocked(currentVehicle.Get()) || carousel_.empty()) {
        GameManager::RestartGame();
        return;
    }
    // From a locked vehicle: back to the stored main vehicle first (its focus makes it
    // current again), then the restart.
    snapTween_.Kill();
    ScrollView* s = scrollRect.Get();
    // Without a scroll view the main vehicle cannot be brought into focus, so the restart does not
    // wait for it.
    if (!s) {
        GameManager::RestartGame();
        return;
    }
    s->StopMovement();
    Handle<ScrollView> h = s;
    // Glides for 0.25 s, long enough for the focus trigger to be met on the way. SnapWhenSlow
    // stays out of it because isLeaving_ is already set.
    Tweens::To([h] { return h ? h->horizontalNormalizedPosition() : 0.0f; },
               [h](float v) {
                   if (ScrollView* sv = h.Get()) sv->SetHorizontalNormalizedPosition(v);
               },
               ScrollPositionOf(VehicleManager::GetPreferredVehicleIndex()), 0.25f)
        .SetTarget(this)
        .OnComplete([self = Handle<VehiclePageController>(this)] {
            // A few physics steps for the main vehicle's focus, then the restart.
            if (VehiclePageController* page = self.Get())
                page->Invoke("RestartAfterFocus", 0.1f, [] { GameManager::RestartGame(); });
        });
}
