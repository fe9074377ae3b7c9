#pragma once
// Graphics quality levels, 0 (fastest) to 5 (fantastic), as the settings page switches
// them. Shadows follow the level: none at 0 and 1, hard shadows at 2, all shadows from 3.
// The level lives in the running engine's RenderWorld; the renderer reads it every frame,
// so a change shows from the next frame drawn.
#include <string>

#include "platform/render/RenderWorld.h"

class QualitySettings {
public:
    static constexpr int kLevelCount = 6;

    static int GetQualityLevel();
    // Out-of-range levels are clamped (with a warning). applyExpensiveChanges is accepted
    // for the game's call shape; every change here is cheap and always applied.
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    static const char* LevelName(int level);

    // What the current level allows.
    static ShadowQuality shadows();
    static bool shadowsEnabled() { return shadows() != ShadowQuality::Disable; }
    // Casters farther than this from the camera cast no shadow.
    static float shadowDistance();
    // Multisample count the window may ask for at this level (0 = none).
    static int antiAliasing();

    // The same for any level (tables, settings previews).
    static ShadowQuality ShadowsAt(int level);
    static float ShadowDistanceAt(int level);
    static int AntiAliasingAt(int level);
};
