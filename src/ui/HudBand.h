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

    // The farthest ground z at which a point `height` above the ground still shows below the
    // band, for a camera at `position` with `rotation` (looking along its +z) and a vertical
    // field of view in degrees; taken along the screen's middle. Very large when that line
    // of sight never comes down to that height.
    static float FieldTopZ(Vec3 position, Quat rotation, float fieldOfView, float height);
};
