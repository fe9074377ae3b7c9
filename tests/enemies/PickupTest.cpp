// Coin and bolt pickups in the field: the drop animation and its expiry, collection by the
// player, the magnet pull, bolts, and contacts outside play.
#include <gtest/gtest.h>

#include "enemies/CoinController.h"
#include "enemies/ExtraScoreController.h"
#include "enemies/GemController.h"
#include "support/EnemyFixture.h"

namespace {

// Drops coins, big coins and bolts into a small world and brings them into contact with player and
// magnet volumes. The fixture sets the play state, because contacts count only then, and a coin
// multiplier of 3, so that a payout cannot be mistaken for the plain value. Results are read from
// the saved totals, the totals of this game, the popups and two event counters. A dropped pickup
// runs its own animation until it is taken, pulled or missed.
struct Pickups : ::testing::Test {
    EnemyWorld w;
    int magnetEvents = 0, boltEvents = 0;
    void SetUp() override {
        w.Frames(1);
        GameManager::SetCurrentState(GameState::PlayState);
        w.game().coinMultiplier = 3;
        EventManager::StartListening(CONSTANTS::M_COLLECT_COIN_MAGNET_POWER_UP,
                                     EventListener(&magnetEvents, "n", [this] { ++magnetEvents; }));
        EventManager::StartListening(CONSTANTS::M_COLLECT_BOLTS,
                                     EventListener(&boltEvents, "n", [this] { ++boltEvents; }));
    }
    // A pickup of one kind (0 coin, 1 big coin, 2 bolt) dropped as the game controller does.
    CoinController* Drop(int kind, Vec3 at) {
        auto& lists = w.game();
        std::vector<Handle<GameObject>>* list[3] = {&lists.coinList, &lists.coinBigList, &lists.boltList};
        GameObject* g = nullptr;
        // There is no early exit, so the last inactive pickup in the list is the one reused. A new
        // one is made and added to the list only when all are active.
        for (const auto& h : *list[kind])
            if (!h->activeSelf()) g = h.Get();
        if (!g) {
            g = Instantiate(lists.coinTemplates[static_cast<size_t>(kind)]);
            list[kind]->emplace_back(g);
        }
        g->transform().SetPosition(at);
        g->SetActive(true);
        CoinController* c = g->GetComponent<CoinController>();
        // Called after placing and activating, since the drop animation moves the pickup from
        // where it stands.
        c->Spawned();
        return c;
    }
    // Returns the first active popup, or null when none is showing, which the bolt test relies on.
    const ExtraScoreController* ShownPopup() {
        for (const auto& p : w.game().extraScoreList)
            if (p->gameObject().activeSelf()) return p.Get();
        return nullptr;
    }
};

TEST_F(Pickups, AnUntouchedPickupPopsSlidesAndIsMissedAfterTwoAndAHalfToThreeAndAHalfSeconds) {
    std::vector<CoinController*> coins;
    // Twelve pickups, four of each kind, give the varying pop height and lifetime several chances
    // to leave their range.
    for (int i = 0; i < 12; ++i) coins.push_back(Drop(i % 3, Vec3(0, 0.4f, 10)));
    // A value of −1 marks a pickup still in play. One that did not go within the 4 s loop would
    // keep it and fail the lower bound below.
    std::vector<float> gone(coins.size(), -1.0f);
    float t = 0.0f;
    bool sawPop = false;
    while (t < 4.0f) {
        w.Frames(1);
        t += World::kFrame;
        for (size_t i = 0; i < coins.size(); ++i) {
            if (gone[i] < 0 && !coins[i]->gameObject().activeSelf()) gone[i] = t;
            // From z = 10 a pop of 2 units reaches 12, so 11.9 leaves a little slack. One pickup
            // seen that high in this short window is enough.
            if (t > 0.45f && t < 0.5f && coins[i]->transform().position().z >= 11.9f) sawPop = true;
        }
    }
    EXPECT_TRUE(sawPop);  // it pops 2 or 3 units up the screen first
    for (size_t i = 0; i < coins.size(); ++i) {
        EXPECT_GE(gone[i], 2.5f) << i;
        // Two frames of slack cover the delay between the end of the animation and the frame in
        // which it is noticed.
        EXPECT_LE(gone[i], 3.5f + 2 * World::kFrame) << i;
    }
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), 0);
}

TEST_F(Pickups, DrivingIntoACoinPaysItOnceWithItsPopup) {
    CoinController* coin = Drop(1, Vec3(0, 0.4f, 10));
    w.Volume("player", CONSTANTS::LAYER_PLAYER, Vec3(0, 0.4f, 10), 2.0f);
    w.FixedSteps(2);
    EXPECT_FALSE(coin->gameObject().activeSelf());
    EXPECT_TRUE(coin->isTaken);
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), coin->value * 3);
    EXPECT_EQ(GameManager::ThisGameCoin(), coin->value * 3);
    const ExtraScoreController* popup = ShownPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->text, "+" + std::to_string(coin->value * 3));
    EXPECT_EQ(popup->scoreText->text, popup->text);
    EXPECT_EQ(popup->color, popup->colorList[static_cast<size_t>(ScoreType::Coin)]);
    // Taking the coin must stop its tweens as well, or the slide would go on running on a pooled
    // object.
    EXPECT_FALSE(Tweens::IsTweening(&coin->gameObject()));

    // isTaken is already set, so a repeated call must leave the total unchanged.
    coin->Taken();  // a second contact in the same life
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), coin->value * 3);
    EXPECT_EQ(magnetEvents, 0);
}

TEST_F(Pickups, ABoltPaysBoltsAndShowsNoCoinPopup) {
    CoinController* bolt = Drop(2, Vec3(2, 0.4f, 8));
    ASSERT_NE(dynamic_cast<GemController*>(bolt), nullptr);
    w.Volume("player", CONSTANTS::LAYER_PLAYER, Vec3(2, 0.4f, 8), 2.0f);
    w.FixedSteps(2);
    // Bolts pay their plain value: the coin multiplier of 3 set by the fixture does not apply.
    EXPECT_EQ(DataSaved::Get_Sum_Gem(), bolt->value);
    EXPECT_EQ(GameManager::ThisGameGem(), bolt->value);
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), 0);
    EXPECT_EQ(boltEvents, 1);
    EXPECT_EQ(ShownPopup(), nullptr);
}

TEST_F(Pickups, TheMagnetPullsAtFortyFiveUnitsASecondAndTheCoinNeverExpires) {
    CoinController* coin = Drop(0, Vec3(0, 0.4f, 10));
    // The radar's centre is 60 units from the coin, about 1.33 s at 45 units a second. The 30
    // frames measured below therefore end while the coin is still on its way.
    GameObject* radar = w.Volume("radar", CONSTANTS::LAYER_MAGNET_RADAR, Vec3(0, 0.4f, -50), 124.0f);
    w.FixedSteps(1);
    ASSERT_EQ(coin->magnetInstance.Get(), radar);
    EXPECT_FALSE(Tweens::IsTweening(&coin->gameObject()));  // spin and slide stopped
    const Vec3 start = coin->transform().position();
    w.Frames(30);
    const float moved = glm::length(coin->transform().position() - start);
    EXPECT_NEAR(moved, 45.0f * 30 * World::kFrame, 0.05f);
    w.Step(5.0f);  // long past any slide: it stays in play, resting on the radar
    EXPECT_TRUE(coin->gameObject().activeSelf());
    EXPECT_LT(glm::length(coin->transform().position() - radar->transform().position()), 1e-3f);

    w.Volume("player", CONSTANTS::LAYER_PLAYER, radar->transform().position(), 2.0f);
    w.FixedSteps(2);
    EXPECT_FALSE(coin->gameObject().activeSelf());
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), coin->value * 3);
    // The magnet event is raised when the pulled coin is collected, not when the pull begins. The
    // coin taken without a magnet in the earlier test raised none.
    EXPECT_EQ(magnetEvents, 1);
    // The magnet must be forgotten on collection, so the next life of this pooled coin does not
    // start out being pulled.
    EXPECT_FALSE(coin->magnetInstance.WasSet());
}

TEST_F(Pickups, ContactsOutsidePlayAreIgnored) {
    GameManager::SetCurrentState(GameState::GameOverState);
    CoinController* coin = Drop(0, Vec3(0, 0.4f, 10));
    w.Volume("player", CONSTANTS::LAYER_PLAYER, Vec3(0, 0.4f, 10), 2.0f);
    // Both volumes sit right on the coin, so the contacts do happen and it is the game state that
    // makes them count for nothing.
    w.Volume("radar", CONSTANTS::LAYER_MAGNET_RADAR, Vec3(0, 0.4f, 10), 30.0f);
    w.FixedSteps(3);
    EXPECT_TRUE(coin->gameObject().activeSelf());
    EXPECT_FALSE(coin->isTaken);
    EXPECT_FALSE(coin->magnetInstance.WasSet());
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), 0);
}

TEST_F(Pickups, ShowUpWithDelayGrowsToFullSize) {
    CoinController* coin = Drop(0, Vec3(0, 0.4f, 10));
    // Stops the drop animation first, so that nothing but the delayed growth changes the scale set
    // to zero on the next line.
    Tweens::Kill(&coin->gameObject());
    coin->transform().SetLocalScale(Vec3(0));
    coin->ShowUpWithDelay(0.5f);
    w.Step(0.45f);
    EXPECT_FLOAT_EQ(coin->transform().localScale().x, 0.0f);
    // The coin is still at zero size 0.45 s in, just before the delay ends, and has to be full
    // size by 0.85 s.
    w.Step(0.4f);
    EXPECT_FLOAT_EQ(coin->transform().localScale().x, 1.0f);
}

}  // namespace
