#pragma once
// The band the HUD keeps at the top of the screen in play: coin and bolt counters, pause,
// level label and charge bar. The field below it is what the player reads; things that pop
// up in the field keep out from under it. Canvas units are those of the 1080 × 1920
// reference canvas (a taller phone matches width, so the band takes less of its height).
#include "platform/Math.h"

struct HudBand {
    // The band's lower edge, measured down from the top of the canvas.
    static constexpr float kBottom = 330.0f;
    static constexpr float kReferenceHeight = 1920.0f;
    static constexpr float kReferenceWidth = 1080.0f;

    // Its rows, top to bottom: the coin and bolt counters with the pause button at the right
    // (down to y 180); the level row; the charge bar (centred at y 290). The level row has
    // three places side by side, so nothing in it covers anything else:
    //   [mission progress toast] [level label, or the boss bar while a boss lives] [mission timer]
    // The side places sit a little lower than the middle one, clear of the pause button above
    // the timer. x is measured from the canvas's left edge, y down from its top (centres).
    static constexpr float kMargin = 40.0f;
    static constexpr float kLevelRowY = 205.0f;
    static constexpr float kMiddleWidth = 520.0f;
    static constexpr float kSideWidth = 230.0f;
    static constexpr float kSideY = 212.0f;
    static constexpr float kSideHeight = 60.0f;
    // Left edges of the toast's and the timer's places.
    static constexpr float kToastX = kMargin;
    static constexpr float kTimerX = kReferenceWidth - kMargin - kSideWidth;

    // The farthest ground z at which a point `height` above the ground still shows below the
    // band, for a camera at `position` with `rotation` (looking along its +z) and a vertical
    // field of view in degrees; taken along the screen's middle. Very large when that line
    // of sight never comes down to that height.
    static float FieldTopZ(Vec3 position, Quat rotation, float fieldOfView, float height);
};
