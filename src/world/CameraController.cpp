#include "world/CameraController.h"

void CameraController::StartGameMode() {}
void CameraController::ShakeCamera(float) {}
void CameraController::ShakeCameraForHurt() {}
