/*
 * Runs ten frames without a scene builder and expects frameCount to be exactly 10.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"

TEST(EngineSmoke, RunsEmptyScene) {
    Engine engine;
    engine.LoadScene();
    engine.RunFrames(10);
    EXPECT_EQ(engine.time().frameCount, 10u);
}
