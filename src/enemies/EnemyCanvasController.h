#pragma once
// Sits on a world-space canvas carried by an enemy: the canvas takes the main camera as
// its camera when it is made.
#include "platform/GameObject.h"
#include "platform/render/Camera.h"

class EnemyCanvasController : public Component {
public:
    Handle<Camera> worldCamera;
    void Awake() override { worldCamera = Camera::main(); }
};
