#pragma once
// Turns its object to face a camera (the main one when none is set): once at start, or
// every frame. Health bars and popups use it.
#include "platform/GameObject.h"

class Camera;

class LookAtCamera : public Component {
public:
    Handle<Camera> lookAtCamera;
    bool lookOnlyOnAwake = false;
    void Start() override;
    void Update() override;

private:
    void Face();
};
