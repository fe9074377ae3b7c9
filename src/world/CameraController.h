#pragma once
// The game camera. It starts in the menu pose looking at the vehicles, flies along a fixed
// Catmull-Rom curve into the play pose when a run starts, then follows the player across
// the screen (x only, within minX..maxX), easing a tenth of the way each frame. Shakes run
// on unscaled time so they still play while the game-over freeze holds the time scale at 0.
#include <array>

#include "platform/GameObject.h"
#include "platform/render/Camera.h"

class PlayerController;

class CameraController : public Component {
public:
    Handle<PlayerController> playerInstance;  // the game controller's player when left empty
    Handle<Transform> menuMode;
    Handle<Transform> gameplayMode;
    Vec3 offsetPlayerAndCamera{0, 0, 0};
    bool shouldStopFollowingPlayer = false;
    float minX = -3.5f;
    float maxX = 3.5f;
    std::array<Vec3, 4> pathArray{};

    void Awake() override;
    void Start() override;
    void Update() override;

    void StartGameMode();
    void ShakeCamera(float amount);
    void ShakeCameraForHurt();
    void FocusOnTankModeWithDelay(float delay);

    // The camera component on this object (null until the scene gives it one).
    Camera* camera() const { return GetComponent<Camera>(); }
};
