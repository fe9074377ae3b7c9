/*
 * The transform has two drivers, tweens and the follow step in Update, and
 * shouldStopFollowingPlayer decides whether the follow step runs. Awake measures the offset to the
 * player and starts the menu move, which sets the flag. StartGameMode flies the path and clears
 * the flag only when that flight completes.
 */
#include "world/CameraController.h"

#include "core/GameManager.h"
#include "core/GameSingleton.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerController.h"

void CameraController::Awake() {
    if (!playerInstance) playerInstance = GameManager::Player();
    // Measured from the camera's placement in the scene, so it has to come before the menu move is
    // started.
    if (PlayerController* player = playerInstance.Get())
        offsetPlayerAndCamera = transform().position() - player->transform().position();
    FocusOnTankModeWithDelay(0.0f);
    pathArray = {Vec3(7.310169f, 5.763213f, -1.286343f), Vec3(5.897448f, 9.0662f, -5.963159f),
                 Vec3(1.058426f, 15.33568f, -5.892921f), Vec3(0.0f, 20.0f, -6.0f)};
}

void CameraController::Start() {
    if (GameSingleton::IsiPhoneX()) {
        minX = -2.75f;
        maxX = 2.75f;
    }
}

void CameraController::Update() {
    if (shouldStopFollowingPlayer) return;
    PlayerController* player = playerInstance.Get();
    if (!player) return;
    // With offset x 0 and the default limits, a player at x 5 gives a target of 3.5.
    const float target = Mathf::Clamp(player->transform().position().x + offsetPlayerAndCamera.x, minX, maxX);
    Vec3 p = transform().position();
    // Toward a target of 2, x goes from 0 to 0.2, then to 0.38.
    p.x = Mathf::Lerp(p.x, target, 0.1f);
    transform().SetPosition(p);
}

void CameraController::FocusOnTankModeWithDelay(float delay) {
    // Set before the pose check, so following stops even when no menu pose is assigned.
    shouldStopFollowingPlayer = true;
    Transform* pose = menuMode.Get();
    if (!pose) return;
    Tweens::Move(transform(), pose->position(), 0.5f).SetDelay(delay);
    Tweens::Rotate(transform(), pose->rotation(), 0.5f).SetDelay(delay);
}

void CameraController::StartGameMode() {
    if (Transform* pose = gameplayMode.Get())
        Tweens::Rotate(transform(), pose->rotation(), 1.0f).SetEase(Ease::Linear);
    Tweens::Path(transform(), std::vector<Vec3>(pathArray.begin(), pathArray.end()), 1.0f,
                 PathType::CatmullRom, 10)
        .SetEase(Ease::Linear)
        .OnComplete([this] { shouldStopFollowingPlayer = false; });
}

void CameraController::ShakeCamera(float amount) {
    Tweens::ShakePosition(transform(), 1.0f, Vec3(amount, amount, amount), 50, 0.0f, true).SetUnscaled();
}

void CameraController::ShakeCameraForHurt() {
    Tweens::ShakePosition(transform(), 0.5f, Vec3(0, 1, 0), 20, 0.0f, true).SetUnscaled();
}
