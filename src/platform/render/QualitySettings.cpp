/*
 * Holds a fixed table of shadow and anti-aliasing limits, one row per quality level, and answers
 * lookups from it. The current level is kept in RenderWorld: getters without an argument read it
 * there and then use the same lookups that take a level, so both agree for the same level. Nothing
 * is cached here, so a changed level counts from the next call.
 */
#include "platform/render/QualitySettings.h"

#include "platform/Log.h"
#include "platform/Math.h"

namespace {
struct Level {
    const char* name;
    ShadowQuality shadows;
    float shadowDistance;
    int antiAliasing;
};
// Shadow distances are measured from the camera, which sits about 20 units above the
// playfield in play; the far edge of the field is some 45 units away.
constexpr Level kLevels[QualitySettings::kLevelCount] = {
    {"Fastest", ShadowQuality::Disable, 0.0f, 0},  {"Fast", ShadowQuality::Disable, 0.0f, 0},
    {"Simple", ShadowQuality::HardOnly, 40.0f, 0}, {"Good", ShadowQuality::All, 60.0f, 0},
    {"Beautiful", ShadowQuality::All, 90.0f, 2},   {"Fantastic", ShadowQuality::All, 150.0f, 4},
};
// Clamps before indexing, so an out-of-range level quietly reads an end row: -1 gives "Fastest"
// and 9 gives "Fantastic".
const Level& At(int level) {
    return kLevels[Mathf::Clamp(level, 0, QualitySettings::kLevelCount - 1)];
}
}  // namespace

int QualitySettings::GetQualityLevel() {
    return RenderWorld::Get().qualityLevel();
}

void QualitySettings::SetQualityLevel(int level, bool /*applyExpensiveChanges*/) {
    RenderWorld::Get().SetQualityLevel(level);
}

const char* QualitySettings::LevelName(int level) {
    return At(level).name;
}
ShadowQuality QualitySettings::shadows() {
    return ShadowsAt(GetQualityLevel());
}
float QualitySettings::shadowDistance() {
    return ShadowDistanceAt(GetQualityLevel());
}
int QualitySettings::antiAliasing() {
    return AntiAliasingAt(GetQualityLevel());
}
ShadowQuality QualitySettings::ShadowsAt(int level) {
    return At(level).shadows;
}
float QualitySettings::ShadowDistanceAt(int level) {
    return At(level).shadowDistance;
}
int QualitySettings::AntiAliasingAt(int level) {
    return At(level).antiAliasing;
}
