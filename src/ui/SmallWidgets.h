#pragma once
// One-purpose menu pieces: the theme button's badge, the flip arrow and the spinning trophy.
#include "platform/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class ThemeButtonNotificationBadge : public Component {
public:
    Handle<GameObject> notificationObj;
    Handle<Text> notificationText;

    void OnEnable() override;
    void OnDisable() override;
    // Nothing to show in this version: no areas are unlocked.
    void UpdateThemeButtonNotif() {}
};

class ArrowButtonController : public Component {
public:
    bool isOn = false;
    Handle<Image> arrowImage;
    void OnPressUniversalButton();
};

class TrophyTouchDetector : public Component {
public:
    Tween rotatingTween;
    // Its collider was pressed: one turn about the up axis, unless a turn is still going.
    void OnMouseDown();
};
