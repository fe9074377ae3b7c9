/*
 * Checks which shadow settings each quality level brings, what happens to a level outside 0 to 5,
 * and which level a new engine has. The level is set and read through static calls with no engine
 * argument, so each test creates its own Engine first.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/render/QualitySettings.h"

namespace {

TEST(QualitySettings, ShadowsFollowTheLevel) {
    Engine engine;
    struct Case {
        int level;
        ShadowQuality shadows;
    } cases[] = {{0, ShadowQuality::Disable}, {1, ShadowQuality::Disable}, {2, ShadowQuality::HardOnly},
                 {3, ShadowQuality::All},     {4, ShadowQuality::All},     {5, ShadowQuality::All}};
    for (const Case& c : cases) {
        QualitySettings::SetQualityLevel(c.level, true);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.level);
        EXPECT_EQ(QualitySettings::shadows(), c.shadows) << "level " << c.level;
        EXPECT_EQ(QualitySettings::shadowsEnabled(), c.shadows != ShadowQuality::Disable);
        // The distance must be positive exactly when shadows are on, so levels 0 and 1 may not
        // report one.
        EXPECT_EQ(QualitySettings::shadowDistance() > 0, QualitySettings::shadowsEnabled());
    }
    // The settings page's two choices: shadows on = GOOD (3), off = FASTEST (0).
    QualitySettings::SetQualityLevel(3);
    EXPECT_TRUE(QualitySettings::shadowsEnabled());
    QualitySettings::SetQualityLevel(0);
    EXPECT_FALSE(QualitySettings::shadowsEnabled());
    EXPECT_STREQ(QualitySettings::LevelName(0), "Fastest");
    EXPECT_STREQ(QualitySettings::LevelName(5), "Fantastic");
}

TEST(QualitySettings, OutOfRangeLevelsAreClampedWithAWarning) {
    Engine engine;
    LogCapture capture;
    // 9 lands on the top level, 5, and -2 on the bottom one, 0; together the two calls log two
    // warnings.
    QualitySettings::SetQualityLevel(9);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
    QualitySettings::SetQualityLevel(-2);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(capture.Count("out of range"), 2);
}

TEST(QualitySettings, EachEngineStartsAtTheDefault) {
    {
        // The inner scope ends this engine before the next is built, so its level 0 must not carry
        // over.
        Engine engine;
        QualitySettings::SetQualityLevel(0);
    }
    Engine engine;
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
}

}  // namespace
