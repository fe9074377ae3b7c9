#pragma once
// The game camera: menu and play positions and its shakes.
#include "platform/GameObject.h"
#include "platform/render/Camera.h"

class CameraController : public Component {
public:
    void StartGameMode();
    void ShakeCamera(float duration);
    void ShakeCameraForHurt();
    // The camera component on this object (null until the scene gives it one).
    Camera* camera() const { return GetComponent<Camera>(); }
};
