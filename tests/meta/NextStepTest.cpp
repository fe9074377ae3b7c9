// The result screen's next-step cards.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "meta/NextStep.h"
#include "meta/NextStepManager.h"
#include "persistence/DataSaved.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/World.h"
#include "ui/CanvasManager.h"
#include "ui/ResultManager.h"

namespace {

// A card that wants to be shown, or not.
class WantingCard : public NextStep {
public:
    bool wants = true;
    // Replaces the card's own condition with a plain flag, so a test decides which cards ask to be
    // shown. It is read when the manager decides, so it can still be changed after the card is
    // created.
    bool ShouldShow() override { return wants; }
};

TEST(NextSteps, OnlyTheFirstThreeWantedCardsInChildOrderAreShown) {
    World w(World::Options{1, false});
    GameObject* root = GameObject::Create("NextSteps");
    std::vector<WantingCard*> cards;
    for (int i = 0; i < 5; ++i) {
        GameObject* g = GameObject::Create("Card" + std::to_string(i), &root->transform());
        cards.push_back(g->AddComponent<WantingCard>());
    }
    // Card 1 refuses, which leaves 0, 2, 3 and 4 wanting a place. With three places in child order
    // the result has to be 0, 2, 3, and card 4 is never reached although it wants to be shown.
    cards[1]->wants = false;
    // The manager goes on last: its list is checked on the very next line with no frame run in
    // between, so the five cards must already hang under the root when it is added.
    auto* manager = root->AddComponent<NextStepManager>();
    ASSERT_EQ(manager->possibleNextSteps.size(), 5u);
    manager->DecideNextSteps();
    ASSERT_EQ(manager->activeNextSteps.size(), 3u);
    EXPECT_EQ(manager->activeNextSteps[0].Get(), cards[0]);
    EXPECT_EQ(manager->activeNextSteps[1].Get(), cards[2]);
    EXPECT_EQ(manager->activeNextSteps[2].Get(), cards[3]);
    EXPECT_FALSE(cards[1]->gameObject().activeSelf());
    EXPECT_TRUE(cards[4]->gameObject().activeSelf());  // not visited: left as it was
}

TEST(NextSteps, TheDoubleCoinsCardNeedsTwentyCoinsAndAVideo) {
    World w;
    w.Step(3.8f);
    NextStepDoubleEarnings* card = w.engine().scene().FindObjectOfType<NextStepDoubleEarnings>(true);
    ASSERT_NE(card, nullptr);
    // One below the limit, the limit itself and far above it. Coins alone do not bring the card
    // up.
    for (int coins : {19, 20, 500}) {
        w.gm().thisGameCoin = coins;
        EXPECT_FALSE(card->ShouldShow()) << coins;  // never a video in this version
    }
}

TEST(NextSteps, TwoWatchedVideosAddTheRunsCoinsTwiceThenTheOfferGoes) {
    World w;
    w.Step(3.8f);
    NextStepDoubleEarnings* card = w.engine().scene().FindObjectOfType<NextStepDoubleEarnings>(true);
    ASSERT_NE(card, nullptr);
    w.gm().thisGameCoin = 100;
    // The purse is compared as a difference, so the test does not depend on what a fresh save
    // starts with.
    const int before = DataSaved::Get_Sum_Coin();
    // Called directly, as if a video had just been watched to its end. The half second afterwards
    // gives the payout time to arrive.
    card->SuccessWatchAds();
    w.Step(0.5f);
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), before + 100);
    // The purse has now received the run's 100 coins a second time, so the next offer is for three
    // times the run: 100 more, 200 above the starting purse in all.
    EXPECT_EQ(card->doubleCoinText->text, "X3 Coins?");
    card->SuccessWatchAds();
    w.Step(0.5f);
    EXPECT_EQ(DataSaved::Get_Sum_Coin(), before + 200);
    EXPECT_EQ(GameManager::ThisGameCoin(), 100);  // not counted as the run's coins
    EXPECT_FALSE(card->doubleCoinsHolder->activeSelf());
}

TEST(NextSteps, TheResultScreenShowsThreeCardsSlidIn) {
    World w;
    w.Step(3.8f);
    GameManager::StartGame();
    GameManager::SetGameOver();
    w.Step(2.0f);
    // Ends the continue offer that follows a game over. The two seconds before it let that offer
    // come up, and the two after it let the cards slide to their resting place at x = 0.
    GameManager::RejectOrContinueCountdownFinish();
    w.Step(2.0f);
    NextStepManager& steps = *w.gm().canvasInstance->resultManagerInstance->nextStepManagerInstance;
    ASSERT_EQ(steps.activeNextSteps.size(), 3u);
    for (const auto& h : steps.activeNextSteps) {
        ASSERT_TRUE(h.Get());
        EXPECT_FLOAT_EQ(h->nextStepObj->anchoredPosition().x, 0.0f);
    }
    auto* tip = dynamic_cast<NextStepTip*>(steps.activeNextSteps[1].Get());
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(tip->tipText->text.empty());
}

}  // namespace
