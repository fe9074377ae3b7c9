#pragma once
// Sits on a world-space canvas carried by an enemy: the canvas takes the main camera as its
// event camera when it is made.
#include "platform/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

class EnemyCanvasController : public Component {
public:
    void Awake() override {
        if (Canvas* canvas = GetComponent<Canvas>()) canvas->eventCamera = Camera::main();
    }
};
