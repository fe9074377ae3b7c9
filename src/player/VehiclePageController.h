#pragma once
// The vehicle page: a horizontal carousel of every vehicle, in ID order, where the player
// picks the main vehicle, unlocks vehicles with bolts and buys attack, HP and charge levels
// for the focused one. It also opens the prestige page.
//
// Browsing is physical. Each carousel place holds a real vehicle copy (layer 13, menu
// objects, drawn by the page's own camera); the copy that scrolls into the trigger volume
// on the page's root becomes the focused ("current") vehicle and moves up into the enlarged
// focus slot. Focusing an unlocked vehicle stores it as the main vehicle at once; a locked
// one is shown with its unlock requirement and is never stored. Leaving the page restarts
// the scene, so the player wakes with the new main vehicle and its stats; leaving from a
// locked vehicle first scrolls back to the main one.
//
// Drags scroll the carousel with inertia; once it slows down it snaps to the nearest place.
// Every purchase is one save batch: the payment and the new levels reach the save together.
// Open it with GameManager::ShowVehiclePage().
#include <array>
#include <vector>

#include "platform/Prefab.h"
#include "platform/audio/AudioClip.h"
#include "platform/tween/Tween.h"
#include "ui/Base_UI.h"

class Camera;
class ParticleSystem;
class RectTransform;
class ScrollView;
class Text;
class Vehicle;
class VehicleManager;

class VehiclePageController : public Base_UI {
public:
    Handle<VehicleManager> vehicleManagerInstance;
    Handle<Vehicle> currentVehicle;
    Handle<ScrollView> scrollRect;
    Handle<RectTransform> pageContent;
    Prefab slotHolderTemplate;  // builds a VehiclePageSlotHolder
    Handle<GameObject> focusSlotVehicle;
    Handle<RectTransform> upgradeCover;
    Tween openTween;
    Handle<GameObject> requirementHolder;
    Handle<Text> requirementText;
    Handle<Text> unlockCostText;
    Handle<Text> vehicleName;
    Handle<Text> spcName;
    std::vector<Color> vehicleNameColor;  // by vehicle ID
    std::vector<Color> spcNameColor;
    std::array<Handle<Text>, 3> levelTexts;  // [0] attack, [1] HP, [2] charge
    std::array<Handle<Text>, 3> infoTexts;
    std::array<Handle<Text>, 3> costTexts;
    int upgradeCostAttack = 0;  // coins
    int upgradeCostHP = 0;      // coins
    int upgradeCostCharge = 0;  // bolts
    Handle<Text> currentLevelText;
    Handle<GameObject> m_Layout_Scroll_Car;
    Handle<GameObject> m_Layout_Focus_Car;
    AudioClipPtr popSFX, swooshSFX, successUnlockSFX, slamSFX, upgradeSFX;
    Handle<ParticleSystem> slamParticle;
    Handle<ParticleSystem> upgradeBeamParticle;
    // The camera that draws the menu objects, fitted to the screen so one world unit is one
    // pixel: the vehicle copies then sit on screen where their UI slots are.
    Handle<Camera> pageCamera;
    // The focus volume; it and the page's effects are menu objects (layer 13) like the
    // vehicles, whatever layer the rest of the canvas is on.
    Handle<Collider> focusTrigger;
    float slotSpacing = 300.0f;  // canvas units between two carousel places

    // Carousel scale of the focused vehicle, and its punch when it arrives.
    float focusScale = 150.0f;
    float focusPunchScale = 180.0f;
    // Below this speed (canvas units per second) a released carousel snaps to a place.
    float snapSpeed = 400.0f;
    float snapDuration = 0.2f;  // seconds

    void Open_UI() override;
    // The vehicles are drawn under the canvas, so the screens the page was opened over (the
    // main menu, the HUD, the result screen...) are put away while it is up; leaving
    // restarts the scene, which brings them back.
    void OnReadyOpenUI() override;
    void Start() override;
    void LateUpdate() override;
    void OnTriggerEnter(Collider& other) override;

    void Set_Active_Layout_Scroll_Car(bool active);
    void UpdateVehicleInfo();
    void SetCurrentVehicle(Vehicle* vehicle);
    void StartUnlockSequence();
    void NudgeVehicle();
    // Pays `cost` (coins, or bolts) and applies the upgrade to the vehicle shown.
    void BuyUpgrade(int cost, bool inBolts, void (Vehicle::*upgrade)());

    void OnPressUnlockVehicle();
    void OnPressUpgradeAttack();
    void OnPressUpgradeHP();
    void OnPressUpgradeCharge();
    void OnPressPrestige();
    void OnPressBackButtonAndroid();
    void OnBackKey() override { OnPressBackButtonAndroid(); }
    void RestartGame();
    // Scrolls the carousel to a vehicle (a press on its place).
    void ScrollToVehicle(int vehicleIndex);

    // The carousel's normalized position of a vehicle: ID / (number of vehicles - 1).
    float ScrollPositionOf(int vehicleIndex) const;
    int vehicleCount() const { return static_cast<int>(carousel_.size()); }
    // The copies in carousel order (ID order).
    const std::vector<Handle<Vehicle>>& carousel() const { return carousel_; }
    bool isUnlocking() const { return isUnlocking_; }
    bool isLeaving() const { return isLeaving_; }

private:
    void BuildCarousel();
    void JumpScrollTo(const Vehicle& vehicle);
    void Focus(Vehicle& other);
    void ShakeLabel(Text* label);
    void CloseCoverThenRefresh();
    void OpenCover(float delay);
    void FitCamera();
    void SnapWhenSlow();

    std::vector<Handle<Vehicle>> carousel_;
    Tween snapTween_;
    bool isUnlocking_ = false;
    bool isLeaving_ = false;
};
