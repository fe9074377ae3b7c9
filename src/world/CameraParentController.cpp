/*
 * Shakes the parent's transform, so child objects are carried along.
 */
#include "world/CameraParentController.h"

#include "platform/tween/Tweens.h"

void CameraParentController::ShakeCamera() {
    Tweens::ShakePosition(transform(), 2.0f, Vec3(10.8f, -10.8f, 0.0f), 100, 0.0f, true).SetUnscaled();
}
