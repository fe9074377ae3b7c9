// The screens around play, driven through the real scene: resume countdown, continue and
// result screens, boss warning, and the HUD's charge bar, flash and bursts.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "audio/SoundManager.h"
#include "core/GameManager.h"
#include "core/GameSingleton.h"
#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/input/Input.h"
#include "platform/localization/Localization.h"
#include "platform/ui/RectTransform.h"
#include "player/PlayerController.h"
#include "support/World.h"
#include "ui/CanvasManager.h"
#include "ui/CountdownController.h"
#include "ui/LocalizedText.h"

namespace {

// A clip long enough to hold its pooled source for the whole test, so plays can be counted.
AudioClipPtr LongClip(const char* name) {
    return std::make_shared<AudioClip>(name, 1, 44100, std::vector<float>(44100 * 20, 0.1f));
}

int SourcesPlaying(const AudioClipPtr& clip) {
    int n = 0;
    for (const Handle<AudioSource>& h : SoundManager::instance->audioSourceArray)
        if (h && h->isPlaying() && h->clip == clip) ++n;
    return n;
}

struct InPlay : World {
    InPlay() {
        Step(3.8f);  // splash over
        GameManager::StartGame();
        Step(0.6f);
    }
    CanvasManager& canvas() { return *gm().canvasInstance; }
    HUDMenuController& hud() { return *canvas().hudMenuInstance; }
    ContinueMenuManager& cont() { return *canvas().continueMenuInstance; }
    ResultManager& result() { return *canvas().resultManagerInstance; }
    // Game over and wait until the continue screen has slid in.
    void ToContinue() {
        GameManager::SetGameOver();
        while (!cont().gameObject().activeSelf()) Frames(1);
        Step(0.3f);
    }
    // A tap on empty screen, away from every button.
    void TapEmpty() { Tap(Vec2(540.0f, 1750.0f)); }
    // A tap on the centre of a UI element.
    void TapOn(GameObject& g) { Tap(g.GetComponent<RectTransform>()->ScreenRect().center()); }
};

TEST(ResumeCountdown, TakesTwoPointOneSecondsOfRealTimeAtAnyTimeScale) {
    InPlay w;
    CountdownController& countdown = *w.gm().countdownInstance;
    for (float scale : {0.0f, 0.25f, 1.0f}) {
        SCOPED_TRACE(scale);
        GameManager::PauseGame();
        Time::SetTimeScale(scale);
        GameManager::ResumeGame();
        Text& label = *countdown.countdownText;
        w.Frames(1);
        EXPECT_EQ(label.GetText(), "3");
        w.Step(0.72f);
        EXPECT_EQ(label.GetText(), "2");
        w.Step(0.7f);
        EXPECT_EQ(label.GetText(), "1");
        w.Step(0.62f);  // 2.06 s
        EXPECT_TRUE(countdown.gameObject().activeSelf());
        EXPECT_EQ(GameManager::CurrentState(), GameState::PauseState);
        w.Step(0.08f);
        EXPECT_FALSE(countdown.gameObject().activeSelf());
        EXPECT_EQ(GameManager::CurrentState(), GameState::PlayState);
        EXPECT_EQ(Time::timeScale(), 1.0f);
    }
}

TEST(ContinueScreen, ClosesByItselfAboutEightSecondsAfterItAppearedAndTheResultFollows) {
    InPlay w;
    GameManager::SetGameOver();
    while (!w.cont().gameObject().activeSelf()) w.Frames(1);
    Text& label = *w.cont().countdownText;
    w.Frames(2);
    EXPECT_EQ(label.GetText(), "7");
    w.Step(7.5f);
    EXPECT_EQ(label.GetText(), "0");
    EXPECT_EQ(w.canvas().resultShownCount, 0);
    w.Step(0.6f);  // 8.1 s after it appeared
    EXPECT_TRUE(w.cont().timeIsUp);
    EXPECT_EQ(w.canvas().resultShownCount, 1);
    w.Step(0.3f);
    EXPECT_FALSE(w.cont().gameObject().activeSelf());
}

TEST(ContinueScreen, EveryTapTakesASecondOff) {
    InPlay w;
    w.ToContinue();
    const float before = w.cont().timer;
    for (int i = 0; i < 4; ++i) w.TapEmpty();
    EXPECT_NEAR(w.cont().timer, before - 4.0f - 8 * World::kFrame, 1e-3f);
    // Closes about 4 s earlier than it would have.
    w.Step(w.cont().timer - 0.1f);
    EXPECT_EQ(w.canvas().resultShownCount, 0);
    w.Step(0.2f);
    EXPECT_EQ(w.canvas().resultShownCount, 1);
}

TEST(ContinueScreen, ContinuePressedInTheLastFractionDoesNotAlsoEndTheRun) {
    InPlay w;
    w.ToContinue();
    while (w.cont().timer > 0.25f) w.Frames(1);
    w.TapOn(*w.cont().continueButtonList[2]);
    EXPECT_TRUE(w.cont().shouldStopCountDown);
    EXPECT_FALSE(w.cont().timeIsUp);
    w.Step(2.0f);
    EXPECT_EQ(w.canvas().resultShownCount, 0);
    EXPECT_EQ(GameManager::CurrentState(), GameState::PlayState);
    EXPECT_FALSE(w.cont().gameObject().activeSelf());
}

TEST(ContinueScreen, RejectingEndsTheRunOnceEvenIfTheCountdownRunsOutMeanwhile) {
    InPlay w;
    w.ToContinue();
    while (w.cont().timer > 0.1f) w.Frames(1);
    w.cont().OnPressRejectButton();
    w.cont().OnPressRejectButton();
    w.Step(1.0f);
    EXPECT_EQ(w.canvas().resultShownCount, 1);
}

TEST(ContinueScreen, ShowsOnlyTheFreeContinueAndIsReArmedEachTime) {
    InPlay w;
    w.ToContinue();
    EXPECT_FALSE(w.cont().continueButtonList[0]->activeSelf());
    EXPECT_FALSE(w.cont().continueButtonList[1]->activeSelf());
    EXPECT_TRUE(w.cont().continueButtonList[2]->activeSelf());
    w.TapOn(*w.cont().continueButtonList[2]);
    w.Step(1.5f);
    w.ToContinue();
    EXPECT_FALSE(w.cont().shouldStopCountDown);
    EXPECT_GT(w.cont().timer, 7.0f);
}

TEST(ContinueScreen, HidingWithThePauseButtonFadesItInWhileThePanelSlides) {
    InPlay w;
    w.ToContinue();
    Image& pauseImage = *w.hud().pauseButton->GetComponent<Image>();
    EXPECT_LT(pauseImage.color.a, 0.01f);
    GameManager::ContinueGame();
    w.Step(0.1f);
    EXPECT_TRUE(w.cont().gameObject().activeSelf());  // still sliding out
    EXPECT_GT(pauseImage.color.a, 0.2f);
    w.Step(0.15f);
    EXPECT_FALSE(w.cont().gameObject().activeSelf());
    EXPECT_NEAR(pauseImage.color.a, 1.0f, 1e-3f);
}

TEST(ResultScreen, GameOverTextGivesWayToTheNextStepsAfterOneSecond) {
    InPlay w;
    w.ToContinue();
    w.cont().OnPressRejectButton();
    ResultManager& result = w.result();
    Text& info = *result.resultInfoText;
    EXPECT_TRUE(result.gameObject().activeSelf());
    EXPECT_EQ(info.GetText(), "GAME OVER");
    EXPECT_FALSE(result.tabButtons->gameObject().activeSelf());
    w.Step(0.25f);
    EXPECT_NEAR(info.color.a, 1.0f, 1e-3f);
    EXPECT_NEAR(result.overlayImage->color.a, 0.7f, 1e-3f);
    w.Step(0.7f);
    EXPECT_NEAR(info.color.a, 1.0f, 1e-3f);
    w.Step(0.3f);
    EXPECT_LT(info.color.a, 0.01f);
    EXPECT_TRUE(result.nextStepManagerInstance->gameObject().activeSelf());
    EXPECT_TRUE(result.tabButtons->gameObject().activeSelf());
    w.Step(0.5f);
    EXPECT_NEAR(result.tabButtons->buttonList[0]->transform().localScale().x, 1.0f, 1e-3f);

    // Hiding: the panel goes 1 s later.
    result.HideResultScreen();
    w.Step(0.9f);
    EXPECT_TRUE(result.gameObject().activeSelf());
    w.Step(0.2f);
    EXPECT_FALSE(result.gameObject().activeSelf());
}

TEST(BossWarning, SirenSoundsExactlyThreeTimesAndTheOverlayGoesAway) {
    InPlay w;
    BossIncomingOverlayController& boss = *w.canvas().bossIncomingInstance;
    boss.warningSFX = LongClip("siren");
    GameManager::WarnBossWave();
    EXPECT_TRUE(boss.gameObject().activeSelf());
    w.Frames(1);
    EXPECT_EQ(SourcesPlaying(boss.warningSFX), 1);
    w.Step(0.8f);
    EXPECT_EQ(SourcesPlaying(boss.warningSFX), 2);
    w.Step(0.8f);
    EXPECT_EQ(SourcesPlaying(boss.warningSFX), 3);
    EXPECT_EQ(boss.levelText->GetText(), "LEVEL " + std::to_string(GameManager::CurrentLevel()));
    w.Step(1.2f);  // about 2.6 s in
    EXPECT_FALSE(boss.gameObject().activeSelf());
    EXPECT_EQ(SourcesPlaying(boss.warningSFX), 3);
}

// The red tint pulses at every warning: five yoyo loops end on the peak, and the next
// warning starts from the resting tint again instead of holding that peak.
TEST(BossWarning, TheTintPulsesAgainAtEveryWarning) {
    InPlay w;
    BossIncomingOverlayController& boss = *w.canvas().bossIncomingInstance;
    Image& tint = *boss.overlayImage;
    const float rest = tint.color.a;
    for (int warning = 1; warning <= 2; ++warning) {
        SCOPED_TRACE(warning);
        GameManager::WarnBossWave();
        w.Step(1.0f);  // the overlay is in (0.5 s) and the tint half a pulse on: its peak
        EXPECT_NEAR(tint.color.a, 0.15f, 0.01f);
        w.Step(0.5f);  // back to rest: it pulses, it does not hold
        EXPECT_NEAR(tint.color.a, rest, 0.01f);
        w.Step(3.0f);
        EXPECT_FALSE(boss.gameObject().activeSelf());
    }
}

TEST(BossWarning, TopStripesSitLowerOnATallScreen) {
    InPlay w;
    Input::SetScreenSize(1125, 2436);
    GameSingleton::instance->UpdateIsiPhoneX();
    ASSERT_TRUE(GameSingleton::IsiPhoneX());
    BossIncomingOverlayController& boss = *w.canvas().bossIncomingInstance;
    const float x = boss.topLines->anchoredPosition().x;
    GameManager::WarnBossWave();
    w.Frames(1);
    EXPECT_FLOAT_EQ(boss.topLines->anchoredPosition().y, -80.0f);
    EXPECT_FLOAT_EQ(boss.topLines->anchoredPosition().x, x);
}

TEST(Hud, FullBarSoundAndGlowComeOncePerFill) {
    InPlay w;
    // Gun shots would take the one-shot sources this test counts on.
    if (PlayerController* p = w.gm().playerInstance.Get()) p->gameObject().SetActive(false);
    HUDMenuController& hud = w.hud();
    hud.chargeBarFullSFX = LongClip("full");
    GameObject& glow = hud.chargeBarGlowImage->gameObject();
    for (float p : {0.4f, 0.8f, 0.9f}) {  // 0.9 itself does not release yet
        hud.UpdateChargeBar(p, 0.2f);
        w.Step(0.1f);
    }
    EXPECT_EQ(SourcesPlaying(hud.chargeBarFullSFX), 0);
    EXPECT_FALSE(glow.activeSelf());
    // Past 0.9 the charge releases, so the bar is full: chime and glow at once.
    hud.UpdateChargeBar(0.92f, 0.2f);
    w.Frames(1);
    EXPECT_EQ(SourcesPlaying(hud.chargeBarFullSFX), 1);
    EXPECT_TRUE(glow.activeSelf());
    hud.UpdateChargeBar(1.0f, 0.2f);
    w.Step(0.5f);
    EXPECT_EQ(SourcesPlaying(hud.chargeBarFullSFX), 1);

    // A release empties the bar at once, fades the glow out and re-arms the sound.
    hud.UpdateChargeBar(0.0f, 0.0f);
    w.Frames(1);
    EXPECT_EQ(hud.chargeBarImage->fillAmount, 0.0f);
    EXPECT_TRUE(glow.activeSelf());
    w.Step(0.4f);
    EXPECT_FALSE(glow.activeSelf());
    hud.UpdateChargeBar(1.0f, 0.2f);
    w.Frames(1);
    EXPECT_EQ(SourcesPlaying(hud.chargeBarFullSFX), 2);
    EXPECT_TRUE(glow.activeSelf());
}

// In play the release follows the next frame; the chime and glow still come with it.
TEST(Hud, AChargeThatReleasesShowsTheFullBarFirst) {
    InPlay w;
    HUDMenuController& hud = w.hud();
    hud.chargeBarFullSFX = LongClip("full");
    GameObject& glow = hud.chargeBarGlowImage->gameObject();
    GameManager::ExtraCharge(w.gm().maxCharge * 95 / 100);
    w.Frames(2);  // the player releases it
    EXPECT_EQ(GameManager::GetCurrentCharge(), 0.0f);
    EXPECT_GE(SourcesPlaying(hud.chargeBarFullSFX), 1);
    EXPECT_TRUE(glow.activeSelf());
}

TEST(Hud, HurtFlashCompletesInRealTimeDuringTheGameOverFreeze) {
    InPlay w;
    GameManager::SetGameOver();
    GameObject& hurt = w.hud().hurtImage->gameObject();
    EXPECT_TRUE(hurt.activeSelf());
    w.Step(0.12f);
    EXPECT_NEAR(w.hud().hurtImage->color.a, 0.5f, 1e-3f);
    w.Step(0.2f);
    EXPECT_FALSE(hurt.activeSelf());
}

TEST(Hud, RewardBurstsShowTheAmountWithAtMostAHundredParticles) {
    InPlay w;
    HUDMenuController& hud = w.hud();
    struct Case {
        int amount;
        const char* text;
        int particles;
    };
    for (const Case& c : {Case{250, "250", 100}, Case{50, "50", 50}, Case{100, "100", 100}}) {
        SCOPED_TRACE(c.amount);
        hud.ShowCoinBurstParticle(c.amount);
        EXPECT_EQ(hud.coinBurstText->GetText(), c.text);
        w.Frames(2);
        EXPECT_EQ(hud.coinBurstParticle->particleCount(), c.particles);
        EXPECT_GT(hud.coinBurstObject->transform().localScale().x, 0.0f);
        w.Step(1.3f);
        EXPECT_NEAR(hud.coinBurstObject->transform().localScale().x, 0.0f, 1e-3f);
    }
    hud.ShowBoltBurstParticle(7);
    w.Frames(2);
    EXPECT_EQ(hud.boltBurstText->GetText(), "7");
    EXPECT_EQ(hud.boltBurstParticle->particleCount(), 7);
}

TEST(Hud, LevelLabelAndPauseButtonFollowThePlay) {
    InPlay w;
    HUDMenuController& hud = w.hud();
    hud.UpdateLevelTo("12");
    EXPECT_EQ(hud.levelText->GetText(), "LEVEL 12");
    Image& pauseImage = *hud.pauseButton->GetComponent<Image>();
    EXPECT_NEAR(pauseImage.color.a, 1.0f, 1e-3f);
    // Pausing freezes time; the button still fades out.
    GameManager::PauseGame();
    w.Step(0.25f);
    EXPECT_LT(pauseImage.color.a, 0.01f);
    EXPECT_TRUE(w.canvas().pauseMenuInstance->gameObject().activeSelf());
}

// Screen texts are the player's language and follow a change of it, also on screens that
// are hidden at the time.
TEST(ScreenTexts, FollowThePlayersLanguage) {
    InPlay w;
    PauseMenuController& pause = *w.canvas().pauseMenuInstance;
    auto label = [&](const char* term) -> Text* {
        for (LocalizedText* t : pause.gameObject().GetComponentsInChildren<LocalizedText>(true))
            if (t->term == term) return t->label.Get();
        return nullptr;
    };
    ASSERT_TRUE(label("PAUSED"));
    EXPECT_EQ(label("PAUSED")->GetText(), "PAUSED");
    ASSERT_TRUE(w.engine().Module<Localization>().SetCurrentLanguage("de"));
    GameManager::PauseGame();
    w.Frames(1);
    EXPECT_EQ(label("PAUSED")->GetText(), "PAUSIERT");
    EXPECT_EQ(label("RESUME")->GetText(), "FORTSETZEN");
    GameManager::ResumeGame();
    w.Step(2.5f);
    w.ToContinue();
    w.cont().OnPressRejectButton();
    EXPECT_EQ(w.result().resultInfoText->GetText(), "SPIEL VORBEI");
}

}  // namespace
