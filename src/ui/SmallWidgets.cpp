/*
 * Three unconnected widgets: one listens for an event while enabled, one flips an arrow, one spins
 * when pressed.
 */
#include "ui/SmallWidgets.h"

#include "core/CONSTANTS.h"
#include "core/EventManager.h"
#include "platform/tween/Tweens.h"

void ThemeButtonNotificationBadge::OnEnable() {
    EventManager::StartListening(
        CONSTANTS::EVENT_NEW_AREA_UNLOCKED,
        EventListener::Of(this, &ThemeButtonNotificationBadge::UpdateThemeButtonNotif));
}

// Names the same event, object and method as OnEnable, so that the two calls pair up.
void ThemeButtonNotificationBadge::OnDisable() {
    EventManager::StopListening(
        CONSTANTS::EVENT_NEW_AREA_UNLOCKED,
        EventListener::Of(this, &ThemeButtonNotificationBadge::UpdateThemeButtonNotif));
}

void ArrowButtonController::OnPressUniversalButton() {
    // Turning on rotates the arrow to 0 degrees, turning off to 180.
    const bool wasOn = isOn;
    isOn = !isOn;
    if (Image* arrow = arrowImage.Get())
        Tweens::LocalRotate(arrow->transform(), Vec3(0.0f, 0.0f, wasOn ? 180.0f : 0.0f), 0.05f);
}

void TrophyTouchDetector::OnMouseDown() {
    if (rotatingTween.IsPlaying()) return;
    rotatingTween = Tweens::RotateBy(transform(), Vec3(0.0f, 360.0f, 0.0f), 1.0f).SetEase(Ease::Linear);
}
