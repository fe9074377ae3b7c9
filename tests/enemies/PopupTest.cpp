// Value popups, the coin flight to a counter and the pop-up count.
#include <gtest/gtest.h>

#include <algorithm>

#include "enemies/CoinEffect.h"
#include "enemies/CoinUIAnimationController.h"
#include "enemies/ExtraScoreController.h"
#include "platform/ui/RectTransform.h"
#include "support/EnemyFixture.h"

namespace {

// Follows short screen effects through time by stepping the world and reading scale, position and
// text between steps. Value popups come from a list made ahead that grows under load. The coin
// flight takes images from a queue, sends them to a counter and calls back when the last amount is
// shown. The amount display grows, counts up, holds and shrinks away.
TEST(ValuePopups, GrowRiseAndAreGoneSevenTenthsOfASecondLater) {
    EnemyWorld w;
    w.Frames(1);
    GameManager::ShowValue("12", Vec3(1, 2, 3), ScoreType::Damage);
    ExtraScoreController* p = w.game().extraScoreList[0].Get();
    EXPECT_EQ(p->scoreText->text, "12");
    EXPECT_EQ(p->scoreText->color, p->colorList[0]);
    EXPECT_FLOAT_EQ(p->transform().localScale().x, 0.0f);
    w.Step(0.15f);
    EXPECT_FLOAT_EQ(p->transform().localScale().x, ExtraScoreController::kShownScale);
    const float y = p->transform().localPosition().y;
    EXPECT_GT(y, 2.0f);  // rising
    w.Step(0.4f);
    EXPECT_FLOAT_EQ(p->transform().localScale().x, ExtraScoreController::kShownScale);  // fully shown
    EXPECT_GT(p->transform().localPosition().y, y);
    w.Step(0.1f);
    EXPECT_TRUE(p->gameObject().activeSelf());
    w.Step(0.1f);
    EXPECT_FALSE(p->gameObject().activeSelf());
}

TEST(ValuePopups, AreMadeAheadAndTheListGrowsOnlyPastThoseAndReusesFreedOnes) {
    EnemyWorld w;
    w.Frames(1);
    const size_t ahead = static_cast<size_t>(GameManager::kPopupsMadeAhead);
    ASSERT_EQ(w.game().extraScoreList.size(), ahead);
    // Each hit on a fresh enemy shows one damage popup, so n hits in the same frame need n popups
    // at once.
    auto hitMany = [&](size_t n) {
        for (size_t i = 0; i < n; ++i)
            w.TakeEnemy(NormalType::Enemy03, Vec3(static_cast<float>(i % 10), 0, 10))->ApplyDamage(10, "0.1");
    };
    hitMany(8);
    EXPECT_EQ(w.game().extraScoreList.size(), ahead);  // taken from those made ahead
    // Longer than a popup's 0.7 s life, so all of them are free again before the next burst.
    w.Step(0.8f);
    hitMany(ahead + 3);
    EXPECT_EQ(w.game().extraScoreList.size(), ahead + 3);  // all busy at once: three more
    w.Step(0.8f);
    hitMany(3);
    EXPECT_EQ(w.game().extraScoreList.size(), ahead + 3);  // freed popups are reused
}

// Sets up a counter object with a label and an effect aimed at it. The effect keeps ten coin
// images in a queue; images in flight are missing from it, so its size tells how many are out.
struct CoinFlight : ::testing::Test {
    EnemyWorld w;
    CoinEffect* effect = nullptr;
    Text* label = nullptr;
    GameObject* counter = nullptr;
    void SetUp() override {
        w.Frames(1);
        counter = GameObject::Create("counter");
        counter->transform().SetPosition(Vec3(500, 1800, 0));
        label = counter->AddComponent<RectTransform>()->gameObject().AddComponent<Text>();
        // The template, target and label are assigned while this scope is open. The first test
        // relies on that: it finds ten queued images and the target position already read, without
        // running a frame.
        Scene::BuildScope scope(w.engine().scene());
        GameObject* g = w.engine().scene().CreateObject("CoinEffect");
        effect = g->AddComponent<CoinEffect>();
        effect->animatedCoinTemplate =
            Prefab("coinImage", [](Scene& s) { return s.CreateObject("coinImage"); });
        effect->target = &counter->transform();
        effect->coinUIText = label;
    }
    // Flies and returns how the counter climbed: every distinct value it showed.
    std::vector<int> Fly(int from, int to, int& doneCalls) {
        std::vector<int> shown;
        effect->AddCoins(Vec3(0, 0, 0), from, to, [&doneCalls] { ++doneCalls; });
        for (int f = 0; f < 90; ++f) {
            w.Frames(1);
            if (shown.empty() || shown.back() != effect->CoinNumber()) shown.push_back(effect->CoinNumber());
        }
        return shown;
    }
};

TEST_F(CoinFlight, TheCounterClimbsInEvenStepsAndEndsOnTheFinalAmount) {
    EXPECT_EQ(effect->coinQueue.size(), 10u);
    EXPECT_EQ(effect->targetPosition, Vec3(500, 1800, 0));
    struct {
        int from, to;
        std::vector<int> shown;
    } cases[] = {
        {120, 125, {120, 121, 122, 123, 124, 125}},
        {0, 1000, {0, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}},
        {0, 1003, {0, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1003}},
        {40, 40, {40}},
    };
    for (const auto& c : cases) {
        int done = 0;
        // Coins landing in the same frame skip a value between two looks; none is ever off the steps.
        const std::vector<int> shown = Fly(c.from, c.to, done);
        // std::includes needs both ranges sorted, which holds because the counter climbs.
        EXPECT_TRUE(std::includes(c.shown.begin(), c.shown.end(), shown.begin(), shown.end()))
            << c.from << " → " << c.to;
        EXPECT_EQ(shown.front(), c.from);
        EXPECT_EQ(shown.back(), c.to);
        EXPECT_EQ(done, 1);
        EXPECT_EQ(label->text, std::to_string(c.to));
        EXPECT_EQ(effect->coinQueue.size(), 10u);  // every image came back
    }
    int coins = 0, step = 0;
    // With nothing to add, the split gives ten coins with a step of 0, so the counter stays at 40
    // and the callback still comes once.
    CoinEffect::Split(10, 40, 40, coins, step);
    EXPECT_EQ(coins, 10);
    EXPECT_EQ(step, 0);
}

TEST_F(CoinFlight, OverlappingRequestsEachReachTheirEndAndCallBack) {
    int first = 0, second = 0;
    effect->AddCoins(Vec3(0), 0, 1000, [&first] { ++first; });
    w.Frames(5);  // the first flight holds every image
    // Asked for while the queue is empty, so this flight depends on images coming back from the
    // first one. Both callbacks must still come exactly once.
    effect->AddCoins(Vec3(0), 1000, 1500, [&second] { ++second; });
    w.Step(1.5f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(effect->coinQueue.size(), 10u);
}

TEST_F(CoinFlight, TheStartWaitIsRealTime) {
    effect->delayShowTime = 0.5f;
    Time::SetTimeScale(0.0f);
    int done = 0;
    effect->AddCoins(Vec3(0), 0, 5, [&done] { ++done; });
    w.Step(0.6f);
    // Five coins have left the queue, as the wait runs on real time, but their flight uses scaled
    // time. None has landed and the counter still shows 0.
    EXPECT_EQ(effect->CoinNumber(), 0);
    EXPECT_EQ(effect->coinQueue.size(), 5u);  // launched while time stands still
    Time::SetTimeScale(1.0f);
    w.Step(1.1f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(effect->CoinNumber(), 5);
}

// The steps add up to 0.3, 0.6, 1.9 and 2.4 s. By these times the amount has grown to scale 1.5,
// finished counting, is still being held, and has shrunk to nothing.
TEST(CoinCount, PopsUpCountsAndShrinksAway) {
    EnemyWorld w;
    w.Frames(1);
    GameObject* g = GameObject::Create("amount");
    auto* anim = g->AddComponent<CoinUIAnimationController>();
    anim->coinText = g->AddComponent<RectTransform>()->gameObject().AddComponent<Text>();
    anim->AnimateAmountWithScaleDown(15500, true);
    EXPECT_EQ(anim->coinText->text, "0");
    EXPECT_FLOAT_EQ(g->transform().localScale().x, 0.0f);
    w.Step(0.3f);
    EXPECT_FLOAT_EQ(g->transform().localScale().x, 1.5f);
    w.Step(0.3f);
    // Large amounts are shown shortened: 15500 becomes 15.5K.
    EXPECT_EQ(anim->coinText->text, "15.5K");
    w.Step(1.3f);
    EXPECT_FLOAT_EQ(g->transform().localScale().x, 1.5f);  // held 1.5 s after the count
    w.Step(0.5f);
    EXPECT_FLOAT_EQ(g->transform().localScale().x, 0.0f);
}

}  // namespace
