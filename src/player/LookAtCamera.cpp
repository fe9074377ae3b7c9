#include "player/LookAtCamera.h"

#include "platform/render/Camera.h"

void LookAtCamera::Start() {
    if (!lookAtCamera) lookAtCamera = Camera::main();
    if (lookOnlyOnAwake) Face();
}

void LookAtCamera::Update() {
    if (!lookOnlyOnAwake) Face();
}

void LookAtCamera::Face() {
    Camera* cam = lookAtCamera.Get();
    if (!cam) return;
    // Same facing as the camera, so the panel reads flat on the screen.
    transform().SetRotation(cam->transform().rotation());
}
