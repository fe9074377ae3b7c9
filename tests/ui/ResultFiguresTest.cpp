// The result screen tells the run: its figures count in, the best level is kept, and PLAY
// AGAIN goes straight into the next run.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "player/PlayerController.h"
#include "platform/store/Prefs.h"
#include "support/World.h"
#include "ui/CanvasManager.h"
#include "ui/ResultManager.h"
#include "ui/ResultRunFigures.h"
#include "world/LevelManager.h"

namespace {

struct InPlay : World {
    InPlay() {
        Step(3.8f);
        GameManager::StartGame();
        gm().levelManagerInstance->stopAutoSpawning = true;
    }
    ResultManager& result() { return *gm().canvasInstance->resultManagerInstance; }
};

TEST(ResultFigures, CountInTheRunAndKeepTheBestLevel) {
    InPlay w;
    Prefs::SetInt(ResultRunFigures::kBestLevelKey, 5);
    w.gm().currentScore = 2047;
    GameManager::ExtraCoin(155);
    GameManager::ExtraGems(2);
    GameManager::ShowResult(false);
    ResultRunFigures& f = *w.result().runFigures;
    w.Frames(2);
    EXPECT_TRUE(f.gameObject().activeInHierarchy());
    EXPECT_EQ(f.scoreValue->GetText(), "0");  // counting starts from zero
    w.Step(1.2f);
    EXPECT_EQ(f.scoreValue->GetText(), "2047");
    EXPECT_EQ(f.levelValue->GetText(), "1   BEST 5");
    EXPECT_EQ(f.coinValue->GetText(), "+155");
    EXPECT_EQ(f.boltValue->GetText(), "+2");

    // A level beyond the best becomes the best.
    w.gm().levelManagerInstance->currentLevel = 7;
    GameManager::ShowResult(false);
    EXPECT_EQ(f.bestLevel(), 7);
    EXPECT_EQ(Prefs::GetInt(ResultRunFigures::kBestLevelKey, 1), 7);
}

TEST(ResultFigures, PlayAgainStartsTheNextRunWithoutAnotherTap) {
    InPlay w;
    GameManager::ShowResult(false);
    w.Step(1.5f);
    w.result().OnPressRestartButton();
    for (int i = 0; i < 600 && GameManager::CurrentState() != GameState::PlayState; ++i) w.Frames(1);
    EXPECT_EQ(GameManager::CurrentState(), GameState::PlayState);
    w.Step(2.0f);
    EXPECT_NEAR(GameManager::Player()->transform().position().z, 0.0f, 0.01f);  // at its row
}

}  // namespace
