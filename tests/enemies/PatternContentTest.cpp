// The shipped shot patterns and the built-in fallback read; a broken bullet or pattern
// names its file, field and reason; and the real scene fills the bullet pools the
// emitter fires from.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "enemies/BulletEnemy.h"
#include "platform/Application.h"
#include "platform/Content.h"
#include "platform/emitter/BulletEmitter.h"
#include "scene/BossScene.h"
#include "support/World.h"

namespace {

// Feeds pattern text to the content checker and compares the outcome as a string: either the error
// message or a fixed word for accepted text. The shipped file serves twice, once as it is and once
// as the base for deliberately broken copies. A last test runs the real scene and takes a bullet
// from the supply that the emitter uses.
std::string Shipped() {
    std::ifstream in(Application::contentPath() + "/patterns.json");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string ErrorOf(const std::string& text) {
    try {
        CheckPatternContent(ContentFile::FromText("content/patterns.json", text));
    } catch (const ContentError& e) {
        return e.what();
    }
    return "(accepted)";
}

TEST(PatternContentTest, ShippedAndBuiltInPatternsRead) {
    EXPECT_EQ(ErrorOf(Shipped()), "(accepted)");
    EXPECT_NO_THROW(CheckBuiltInPatternContent());
}

TEST(PatternContentTest, BrokenValuesNameFileFieldAndReason) {
    struct Case {
        const char* from;
        const char* to;
        const char* message;
    };
    const Case cases[] = {
        {R"("baseDamage": 500)", R"("baseDamage": -5)", "content/patterns.json: bullets.orb.baseDamage"},
        {R"("bullet": "big")", R"("bullet": "boulder")", "unknown bullet \"boulder\""},
        {R"("Ring10": { "origin": [0, 1, -1.5], "fire")", R"("Ring10": { "origin": [0, 1, -1.5], "fyre")",
         "patterns.Ring10"},
    };
    const std::string shipped = Shipped();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        // A fresh copy for each case, so every text carries a single fault.
        std::string text = shipped;
        const size_t at = text.find(c.from);
        // If the shipped file is reworded and the search text is gone, this stops the test here
        // instead of letting replace fail on a position that does not exist.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(c.from).size(), c.to);
        const std::string error = ErrorOf(text);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(PatternContentTest, TheSceneSuppliesEnemyBulletsToTheEmitter) {
    World w;
    w.Step(0.1f);
    BulletSupply* supply = BulletEmitter::Get().supply();
    ASSERT_NE(supply, nullptr);
    GameObject* bullet = supply->TakeBullet(0);
    ASSERT_NE(bullet, nullptr);
    // The bullet is handed out switched off; whoever takes it has to activate it.
    EXPECT_FALSE(bullet->activeSelf());
    EXPECT_NE(bullet->GetComponent<BulletEnemy>(), nullptr);
    EXPECT_FALSE(ShotPatterns().empty());
}

}  // namespace
