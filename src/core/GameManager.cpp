/*
 * Runs a session from loading through menu, play, pause, game over and restart, and holds its
 * score, charge, currency totals and drop pools. Awake registers the live instance, which the
 * static methods look up through GM(); scene references may be missing too and are tested before
 * use. The state field decides which transitions are allowed, and the time scale is changed beside
 * it for pause and game over. Delayed steps go through Invoke or a routine: game over leads to a
 * continue offer or to mission rewards, then to the results. A restart reloads the scene, so Awake
 * sets the run's values anew.
 */
#include "core/GameManager.h"
#include "platform/Log.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundManager.h"
#include "core/CONSTANTS.h"
#include "core/EventManager.h"
#include "core/GameEvents.h"
#include "core/GameSingleton.h"
#include "core/MyExtensions.h"
#include "enemies/CoinController.h"
#include "enemies/ExtraScoreController.h"
#include "meta/IdleIncomeManager.h"
#include "meta/ShopPageManager.h"
#include "meta/MissionManager.h"
#include "persistence/DataSaved.h"
#include "persistence/PrefsX.h"
#include "persistence/SaveTimeStamp.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/input/Input.h"
#include "platform/localization/Localization.h"
#include "platform/store/Prefs.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerController.h"
#include "player/PowerUp.h"
#include "player/PowerUpManager.h"
#include "player/PowerUpSidekickFXController.h"
#include "player/SidekickManager.h"
#include "player/VehicleManager.h"
#include "ui/Base_UI.h"
#include "ui/CanvasManager.h"
#include "ui/CountdownController.h"
#include "ui/HUDMenuController.h"
#include "ui/MasterMenuManager.h"
#include "ui/SplashScreenController.h"
#include "ui/TransitionScreenController.h"
#include "world/CameraController.h"
#include "world/GroundManager.h"
#include "world/LevelManager.h"

namespace {

// Null before Awake has run and after OnDestroy has cleared the handle, so callers must test the
// result.
GameManager* GM() {
    return GameManager::instance.Get();
}
SoundManager* Sound() {
    return SoundManager::instance.Get();
}

// A scene reference, or null when the scene left it unset or its object is gone.
template <class T>
T* Ref(const Handle<T>& h) {
    return h.Get();
}

// Two handles are followed, canvas then HUD, and either may be empty; null covers both cases.
HUDMenuController* Hud(GameManager& gm) {
    CanvasManager* canvas = gm.canvasInstance.Get();
    return canvas ? canvas->hudMenuInstance.Get() : nullptr;
}

// Turns separate weights into running sums in place: {0.5, 0.3, 0.2} becomes {0.5, 0.8, 1.0}. Run
// it once per table, since a second pass would sum the sums. The i + 1 bound also keeps an empty
// table from being touched.
void MakeCumulative(std::vector<float>& weights) {
    for (size_t i = 0; i + 1 < weights.size(); ++i) weights[i + 1] += weights[i];
}

// Entry i of a cumulative table; a missing entry adds no chance.
float Cumulative(const std::vector<float>& table, size_t i) {
    if (table.empty()) return 0.0f;
    // Past the end the last sum is repeated, so the range between the two thresholds is empty.
    // With the single entry 0.7, thresholds 0 and 1 are both 0.7.
    return i < table.size() ? table[i] : table.back();
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void GameManager::Awake() {
    // Set first, because the static methods find the manager through this handle and the calls
    // below may lead back to them.
    instance = this;
    // A restart from the pause menu reloads with the time scale still at 0.
    Time::SetTargetFrameRate(CONSTANTS::FRAMERATE);
    Time::SetTimeScale(1.0f);
    currentScore = 0;
    continueAmount = 0;
    state = GameState::LoadingState;
    if (MissionManager* missions = Ref(missionManagerInstance)) missions->EnableMission();
    if (MasterMenuManager* menu = Ref(masterMenuManagerInstance)) menu->gameObject().SetActive(false);
    // The drop tables must be cumulative before the first drop, because CoinKindFor and
    // PowerUpSlotFor compare a random value with running sums.
    MakeCumulative(coinDropProbability);
    MakeCumulative(powerUpDropProbability);
    if (CanvasManager* canvas = Ref(canvasInstance)) canvas->ShowMainMenu(true);
    StartPoolingPickUpObjects();
    // In range: the scene's build checked every saved value first (SaveValueCheck).
    numberOfPrestige = Prefs::GetInt(CONSTANTS::NUMBER_OF_PLAYER_PRESTIGE, 0);
    // Half as much again for each prestige: 0 gives 1.0, 1 gives 1.5 and 3 gives 2.5. It is
    // computed here alone, so a changed count takes effect at the next scene load.
    strengthMultiplier = static_cast<float>(numberOfPrestige) * 0.5f + 1.0f;
}

void GameManager::Start() {
    // A reload goes straight to the menu behind the opening transition, while a first launch shows
    // the splash screen and leaves the state at LoadingState.
    if (GameSingleton::IsRestarted()) {
        state = GameState::MenuState;
        if (TransitionScreenController* t = Ref(transitionScreenInstance)) {
            t->gameObject().SetActive(true);
            t->TransitionIn();
        }
        if (GameSingleton* g = GameSingleton::instance.Get(); g && g->playAgainRequested) {
            // Cleared before the delayed start, so one request starts one run and a later reload
            // does not repeat it.
            g->playAgainRequested = false;
            // As the transition opens, as if the player had tapped the playfield.
            Invoke("PlayAgain", 0.6f, [this] {
                // The state is tested again after the 0.6 s wait, because the player may have
                // opened a page or begun a run meanwhile.
                if (state != GameState::MenuState) return;
                if (PlayerController* p = Ref(playerInstance)) p->StartRun();
            });
        }
    } else {
        UpdateAllLocalNotification();
        if (SplashScreenController* splash = Ref(splashScreenInstance)) {
            splash->gameObject().SetActive(true);
            splash->TransitionIn();
        }
    }
    if (SoundManager* s = Sound()) s->PlayMusic(Music::MainMusic, 0.5f);
    // Coin awards read the coinMultiplier field directly, so it is filled here before play can
    // start.
    UpdateCoinMultiplier();
    // A launch after an absence is a return too (the focus callback does not come at start).
    if (!GameSingleton::IsRestarted()) CheckIdleIncome();
}

void GameManager::Update() {
    if (!Input::BackKeyReleased()) return;
    // A page over the menu (settings, vehicles, power-ups, shop …) takes the back key
    // first, as its own back button would: only the bare menu quits.
    if (Base_UI* page = Base_UI::TopOpenPage()) {
        // The page handles the key alone. Without the return below, the same press would also quit
        // from the menu or act on a pause.
        page->OnBackKey();
        return;
    }
    switch (state) {
        case GameState::MenuState:
            Application::Quit();
            break;
        case GameState::PlayState:
            PauseGame();
            break;
        case GameState::PauseState:
            // Goes through the countdown like the resume button would, so play does not restart on
            // the key press itself.
            ResumeGame();
            break;
        default:
            break;  // the continue and result screens handle their own back button
    }
}

void GameManager::OnDestroy() {
    // Cleared only when it still points to this object: during a reload a new manager may already
    // have registered itself, and its handle must stay.
    if (instance.Get() == this) instance.Reset();
}

void GameManager::OnApplicationFocus(bool focus) {
    if (focus) CheckIdleIncome();
}

void GameManager::OnApplicationPause(bool pause) {
    // The time stamp is written on the way to the background, because the system may end a
    // suspended application without calling the quit handler. CheckIdleIncome later measures the
    // absence from it.
    if (pause) UpdateIdleTimeStamp();
    // Only acts in play: a game sent to the background comes back paused.
    PauseGame();
}

void GameManager::OnApplicationQuit() {
    // Adds this session to the saved total: 100 s stored and 50 s running give 150 s. The clock
    // counts from process start, so adding it more than once per process would count the same time
    // again.
    Prefs::SetFloat(CONSTANTS::PLAY_TIME_IN_SECONDS,
                    Prefs::GetFloat(CONSTANTS::PLAY_TIME_IN_SECONDS, 0.0f) + Time::realtimeSinceStartup());
    UpdateAllLocalNotification();
    UpdateIdleTimeStamp();
}

// ---------------------------------------------------------------- views

GameState GameManager::CurrentState() {
    // These views return a neutral value when there is no manager (LoadingState, level 1,
    // multiplier 1, zero totals), so callers can read them during load and teardown. The ones that
    // return pointers give null and must be tested.
    return GM() ? GM()->state : GameState::LoadingState;
}
void GameManager::SetCurrentState(GameState s) {
    if (GameManager* gm = GM()) gm->state = s;
}
PlayerController* GameManager::Player() {
    return GM() ? GM()->playerInstance.Get() : nullptr;
}
Camera* GameManager::MainCamera() {
    // Two steps can fail, the manager and its camera controller, and both end in null.
    CameraController* c = GM() ? GM()->mainCamera.Get() : nullptr;
    return c ? c->camera() : nullptr;
}
GameObject* GameManager::WorldCanvas() {
    return GM() ? GM()->worldCanvasInstance.Get() : nullptr;
}
int GameManager::CurrentLevel() {
    LevelManager* level = GM() ? GM()->levelManagerInstance.Get() : nullptr;
    return level ? level->currentLevel : 1;
}
int GameManager::NumberOfPrestige() {
    return GM() ? GM()->numberOfPrestige : 0;
}
int GameManager::ContinueAmount() {
    return GM() ? GM()->continueAmount : 0;
}
int GameManager::CoinMultiplier() {
    GameManager* gm = GM();
    if (!gm) return 1;
    // Zero means not computed yet. CoinMultiplierFor gives at least 1, so the computation is not
    // repeated once it has been done.
    if (gm->coinMultiplier == 0) gm->UpdateCoinMultiplier();
    return gm->coinMultiplier;
}
float GameManager::StrengthMultiplier() {
    return GM() ? GM()->strengthMultiplier : 1.0f;
}
int GameManager::ThisGameCoin() {
    return GM() ? GM()->thisGameCoin : 0;
}
int GameManager::ThisGameGem() {
    return GM() ? GM()->thisGameBolt : 0;
}

// ---------------------------------------------------------------- flow

void GameManager::StartGame() {
    GameManager* gm = GM();
    if (!gm) return;
    if (SoundManager* s = Sound()) s->FadeMusicTo(1.0f, 0.1f, 0.0f);
    // The former state is not checked, so the caller decides when a run may begin.
    gm->state = GameState::PlayState;
    if (CanvasManager* canvas = Ref(gm->canvasInstance)) canvas->ShowGamePlayHUD();
    if (CameraController* cam = Ref(gm->mainCamera)) cam->StartGameMode();
    if (CanvasManager* canvas = Ref(gm->canvasInstance)) canvas->ShowMainMenu(false);
    if (MissionManager* missions = Ref(gm->missionManagerInstance))
        missions->ShowMissionBannerIfAnyActiveForDuration(1.5f);
}

void GameManager::PauseGame() {
    GameManager* gm = GM();
    // Pausing is accepted in play alone. That makes repeated calls harmless, and keeps the menu,
    // the continue offer and the result screen from being frozen by a focus change.
    if (!gm || gm->state != GameState::PlayState) return;
    if (SoundManager* s = Sound()) {
        s->PlayTapSFX();
        s->PauseLoopSFX();
    }
    gm->state = GameState::PauseState;
    if (CanvasManager* canvas = Ref(gm->canvasInstance)) canvas->ShowPauseMenu();
    if (MissionManager* missions = Ref(gm->missionManagerInstance)) missions->ShowMissionBanner();
    Time::SetTimeScale(0.0f);
}

void GameManager::OnPressPauseGame() {
    if (SoundManager* s = Sound()) s->PlayTapSFX();
    PauseGame();
}

// Starts the way back from a pause but does not finish it: the state stays PauseState and the time
// scale stays 0 until CountdownResumeCompleted runs.
void GameManager::ResumeGame() {
    GameManager* gm = GM();
    if (!gm) return;
    if (SoundManager* s = Sound()) s->UnPauseLoopSFX();
    if (CountdownController* countdown = Ref(gm->countdownInstance)) {
        // The countdown object is activated before it is started, as a sleeping object would not
        // be updated.
        countdown->gameObject().SetActive(true);
        countdown->StartCountingDown();
    }
    if (CanvasManager* canvas = Ref(gm->canvasInstance)) canvas->HidePauseMenu();
    if (MissionManager* missions = Ref(gm->missionManagerInstance)) missions->HideMissionBanner();
}

void GameManager::CountdownResumeCompleted() {
    GameManager* gm = GM();
    if (!gm) return;
    // Reset before the state and the clock move on, so the first running frame already finds the
    // joystick in its starting condition.
    if (PlayerController* p = Ref(gm->playerInstance)) p->ResetJoystickStarted();
    gm->state = GameState::PlayState;
    Time::SetTimeScale(1.0f);
}

void GameManager::ChangeToPlayState() {
    GameManager* gm = GM();
    if (!gm) return;
    gm->state = GameState::PlayState;
    // Counterpart of the StopShooting call in SetGameOver. The time scale is left alone here.
    if (SidekickManager* s = Ref(gm->sidekickManagerInstance)) s->StartShooting();
}

void GameManager::SetGameOver() {
    GameManager* gm = GM();
    // Several hits can arrive for one death. Without this test each would count another continue
    // and schedule another screen.
    if (!gm || gm->state == GameState::GameOverState) return;
    if (CameraController* cam = Ref(gm->mainCamera)) cam->ShakeCamera(0.5f);
    // The freeze comes before ApplyGameOverRamp, which holds it for a moment and then brings the
    // scale back up to 1.
    Time::SetTimeScale(0.0f);
    if (HUDMenuController* hud = Hud(*gm)) hud->HurtEffects();
    gm->ApplyGameOverRamp();
    gm->state = GameState::GameOverState;
    if (SidekickManager* s = Ref(gm->sidekickManagerInstance)) s->StopShooting();
    // Two continue offers per scene load: the first death raises the count to 1, the second to 2,
    // and the third goes on to missions and results. An offer counts when it is made, whether or
    // not the player accepts.
    if (gm->continueAmount >= 2) {
        gm->Invoke("CheckMissions", 1.0f, [gm] { gm->CheckMissions(); });
    } else {
        ++gm->continueAmount;
        gm->Invoke("ShowContinue", 1.0f, [gm] { gm->ShowContinue(); });
    }
    if (CanvasManager* canvas = Ref(gm->canvasInstance)) canvas->HidePauseButton();
}

void GameManager::ApplyGameOverRamp() {
    // Frozen for 0.1 s of real time, then back to normal speed over one second; unscaled,
    // since scaled time does not move while the scale is 0.
    Tweens::To([] { return 0.0f; }, [](float v) { Time::SetTimeScale(v); }, 1.0f, 1.0f)
        .SetDelay(0.1f)
        .SetUnscaled(true)
        .SetTarget(this);
}

void GameManager::ShowContinue() {
    if (CanvasManager* canvas = Ref(canvasInstance)) canvas->ShowContinue();
}

void GameManager::ContinueGame() {
    GameManager* gm = GM();
    if (!gm) return;
    if (CanvasManager* canvas = Ref(gm->canvasInstance)) canvas->HideContinueWithPauseButton(true);
    // ContinueGameSequence
    gm->StartRoutine(Routine().Wait(1.0f).Do([gm] {
        if (PlayerController* p = Ref(gm->playerInstance)) p->PrepareToContinueGame();
        gm->state = GameState::PlayState;
    }));
}

void GameManager::RejectOrContinueCountdownFinish() {
    GameManager* gm = GM();
    if (!gm) return;
    if (CanvasManager* canvas = Ref(gm->canvasInstance)) canvas->HideContinueWithPauseButton(false);
    gm->CheckMissions();
}

// Completed missions are paid before the results appear. The burst reward methods then schedule
// FinishedRewardingMission, which calls ShowResult; with nothing to pay, ShowResult is called at
// once.
void GameManager::CheckMissions() {
    MissionManager* missions = Ref(missionManagerInstance);
    if (missions && missions->IsAnyMissionCompleted()) {
        missions->StartMissionToReward();
        return;
    }
    ShowResult(false);
}

void GameManager::ShowResult(bool isStageCleared) {
    GameManager* gm = GM();
    if (!gm) return;
    // The result screen appears now and its next steps one second later, through the Invoke timer.
    gm->Invoke("ShowNextSteps", 1.0f, [gm] { gm->ShowNextSteps(); });
    if (SoundManager* s = Sound()) s->PlayMusic(Music::MainMusic, 0.5f);
    if (CanvasManager* canvas = Ref(gm->canvasInstance)) canvas->ShowResultWithStageClear(isStageCleared);
    if (MissionManager* missions = Ref(gm->missionManagerInstance)) missions->ShowMissionBanner();
}

void GameManager::ShowNextSteps() {
    if (CanvasManager* canvas = Ref(canvasInstance)) canvas->ShowNextSteps();
}

void GameManager::WarnBossWave() {
    if (GameManager* gm = GM())
        if (CanvasManager* canvas = Ref(gm->canvasInstance)) canvas->WarnBossWave();
}

void GameManager::BossDestroyed() {
    GameManager* gm = GM();
    if (!gm) return;
    // Raised before the level moves on. Listeners run synchronously, so they finish while the
    // beaten boss's level is still the current one.
    EventManager::TriggerEvent(GameEvents::ShootBoss);
    // False leaves the result screen, the mission banner and the player's entry untouched, because
    // play goes on without a break after a boss.
    NextLevelShouldHideBanner(false);
    if (CameraController* cam = Ref(gm->mainCamera)) cam->ShakeCamera(1.0f);
    if (SoundManager* s = Sound()) s->PlayMusic(Music::MainMusic, 1.0f);
}

void GameManager::BossSlimeDestroyed(int requiredAmountToDestroy) {
    GameManager* gm = GM();
    if (!gm) return;
    // Counts the parts of a boss that dies in pieces. With 3 required, the first two calls only
    // count and the third ends the fight.
    if (++gm->slimeBossDestroyedCounter >= requiredAmountToDestroy) {
        // Reset before the events go out, so a new fight counts from zero even if a listener leads
        // back here.
        gm->slimeBossDestroyedCounter = 0;
        BossDestroyed();
        EventManager::TriggerEvent(GameEvents::BossSlimeDestroyed);
    }
}

// Moves the game to the next level, either straight from a boss fight (false) or from the result
// screen (true). In the second case the screen and banner are put away and the player enters again
// before the level changes.
void GameManager::NextLevelShouldHideBanner(bool hideBanner) {
    GameManager* gm = GM();
    if (!gm) return;
    if (hideBanner) {
        // This and the steps below skip a missing reference one by one, so a scene without a
        // banner still advances.
        if (CanvasManager* canvas = Ref(gm->canvasInstance)) canvas->HideResultScreen();
        if (MissionManager* missions = Ref(gm->missionManagerInstance)) missions->HideMissionBanner();
        if (PlayerController* p = Ref(gm->playerInstance)) p->PlayerEnter();
    }
    if (LevelManager* level = Ref(gm->levelManagerInstance)) level->NextLevel();
    // The ground is checked after NextLevel, so it sees the new level, and before scrolling
    // starts.
    if (GroundManager* ground = Ref(gm->groundManagerInstance)) ground->CheckChunks();
    gm->state = GameState::PlayState;
    if (GroundManager* ground = Ref(gm->groundManagerInstance)) ground->StartScrolling();
    // The next level's first wave comes 4 s after the boss: 3 s, then 1 s more.
    gm->Invoke("Delay_Next_Level", 3.0f,
               [gm] { gm->Invoke("SpawnNextWavePrivate", 1.0f, [] { SpawnNextWave(); }); });
}

void GameManager::SpawnNextWave() {
    if (GameManager* gm = GM())
        if (LevelManager* level = Ref(gm->levelManagerInstance)) level->SpawnNextWave();
}

void GameManager::RestartGame() {
    // The singleton is told before the load is requested, because Start asks it whether the scene
    // was restarted.
    GameSingleton::RestartLevel();
    // Scene 0 is loaded anew at the end of this frame.
    if (Engine* engine = Engine::CurrentOrNull()) engine->scene().RequestLoad();
}

void GameManager::TransitionOutThenRestart() {
    GameManager* gm = GM();
    TransitionScreenController* t = gm ? Ref(gm->transitionScreenInstance) : nullptr;
    // With no transition screen to play, the reload is requested directly, so the restart still
    // happens.
    if (!t) {
        RestartGame();
        return;
    }
    t->gameObject().SetActive(true);
    t->TransitionOutWithRestart(true);
}

void GameManager::OnPressRestart() {
    if (SoundManager* s = Sound()) s->PlayTapSFX();
    TransitionOutThenRestart();
}

void GameManager::StartTutorialMode() {
    Prefs::SetInt(CONSTANTS::HAS_COMPLETED_TUTORIAL, 1);
    RestartGame();
}

void GameManager::PlayerPrestige() {
    if (!GM()) return;
    // All prestige changes are made before the reload is requested, so the new scene reads the
    // saved values.
    ApplyPrestige();
    RestartGame();
}

void GameManager::ApplyPrestige() {
    GameManager* gm = GM();
    if (!gm) return;
    // strengthMultiplier is not touched here; Awake derives it from the saved count, so the new
    // value applies after the reload that PlayerPrestige requests.
    ++gm->numberOfPrestige;
    DataSaved::Set_Sum_Coin(0, true);
    if (VehicleManager* v = Ref(gm->vehicleManagerInstance)) v->PlayerPrestige();
    if (PowerUpManager* p = Ref(gm->powerUpManagerInstance)) p->PlayerPrestige();
    if (LevelManager* level = Ref(gm->levelManagerInstance)) level->PlayerPrestige();
    // The count is stored under the same key that Awake reads, which is how it survives the scene
    // load.
    Prefs::SetInt(CONSTANTS::NUMBER_OF_PLAYER_PRESTIGE, gm->numberOfPrestige);
}

// ---------------------------------------------------------------- pages

void GameManager::ShowPage(Page page) {
    GameManager* gm = GM();
    if (!gm) return;
    // Only the bare menu changes to UpgradeScreenState. A page opened from another state, such as
    // after a run, keeps that state, and HidePage then has nothing to restore.
    if (gm->state == GameState::MenuState) {
        gm->state = GameState::UpgradeScreenState;
        if (SoundManager* s = Sound()) s->MutePlayerLoopSFX();
    }
    // The world camera is switched off while a page covers the screen; the hide methods switch it
    // on again, so each show needs its hide.
    if (CameraController* cam = Ref(gm->mainCamera)) cam->gameObject().SetActive(false);
    MasterMenuManager* menu = Ref(gm->masterMenuManagerInstance);
    if (!menu) return;
    menu->gameObject().SetActive(true);
    Handle<Base_UI>& ui = page == Page::Vehicle    ? menu->m_UI_Verhicle
                          : page == Page::Prestige ? menu->m_UI_Prestige
                                                   : menu->m_UI_Idle_Income;
    if (Base_UI* p = ui.Get()) p->Open_UI();
}

// Same steps as ShowPage, for a page handed in by pointer. A null page returns before the state,
// sound or camera change, so the player is not left with a blank menu.
void GameManager::ShowMenuPage(Base_UI* page) {
    GameManager* gm = GM();
    if (!gm || !page) return;
    if (gm->state == GameState::MenuState) {
        gm->state = GameState::UpgradeScreenState;
        if (SoundManager* s = Sound()) s->MutePlayerLoopSFX();
    }
    if (CameraController* cam = Ref(gm->mainCamera)) cam->gameObject().SetActive(false);
    if (MasterMenuManager* menu = Ref(gm->masterMenuManagerInstance)) menu->gameObject().SetActive(true);
    page->Open_UI();
}

void GameManager::HideMenuPage(Base_UI* page) {
    GameManager* gm = GM();
    if (!gm) return;
    // Restores the menu only when a page took it away; in another state the sound and state are
    // left alone.
    if (gm->state == GameState::UpgradeScreenState) {
        gm->state = GameState::MenuState;
        if (SoundManager* s = Sound()) s->UnMutePlayerLoopSFX();
    }
    if (CameraController* cam = Ref(gm->mainCamera)) cam->gameObject().SetActive(true);
    // The page is closed while its menu is still active, and the menu object is put to sleep last.
    if (page) page->Close_UI();
    if (MasterMenuManager* menu = Ref(gm->masterMenuManagerInstance)) menu->gameObject().SetActive(false);
}

void GameManager::ShowShopPageWithNotEnoughCoinOrBolt(bool notEnoughCoins, bool notEnoughBolts) {
    GameManager* gm = GM();
    ShopPageManager* shop = gm ? Ref(gm->shopPageManagerInstance) : nullptr;
    if (!shop) return;
    // Over every other page of the master menu (the one that sent the player here included).
    shop->transform().SetAsLastSibling();
    ShowMenuPage(shop);
    // With both flags false the shop opens plainly, without pointing at a currency.
    if (notEnoughCoins || notEnoughBolts) shop->AnimateNotEnoughCoinsOrBolts(notEnoughCoins, notEnoughBolts);
}

void GameManager::HideShopPage() {
    GameManager* gm = GM();
    if (ShopPageManager* shop = gm ? Ref(gm->shopPageManagerInstance) : nullptr) HideMenuPage(shop);
}

void GameManager::HidePage(Page page) {
    GameManager* gm = GM();
    if (!gm) return;
    if (gm->state == GameState::UpgradeScreenState) {
        gm->state = GameState::MenuState;
        if (SoundManager* s = Sound()) s->UnMutePlayerLoopSFX();
    }
    if (CameraController* cam = Ref(gm->mainCamera)) cam->gameObject().SetActive(true);
    MasterMenuManager* menu = Ref(gm->masterMenuManagerInstance);
    if (!menu) return;
    Handle<Base_UI>& ui = page == Page::Vehicle ? menu->m_UI_Verhicle : menu->m_UI_Idle_Income;
    if (Base_UI* p = ui.Get()) p->Close_UI();
    menu->gameObject().SetActive(false);
}

void GameManager::ShowVehiclePage() {
    ShowPage(Page::Vehicle);
}
void GameManager::HideVehiclePage() {
    HidePage(Page::Vehicle);
}
void GameManager::ShowPrestigePage() {
    ShowPage(Page::Prestige);
}
void GameManager::ShowIdleIncomePage() {
    ShowPage(Page::IdleIncome);
}
void GameManager::HideIdleIncomePage() {
    HidePage(Page::IdleIncome);
}

void GameManager::HurtEffects() {
    GameManager* gm = GM();
    if (!gm) return;
    if (HUDMenuController* hud = Hud(*gm)) hud->HurtEffects();
    if (CameraController* cam = Ref(gm->mainCamera)) cam->ShakeCameraForHurt();
}

// ---------------------------------------------------------------- idle time and notifications

void GameManager::CheckIdleIncome() {
    int64_t seconds = 0;
    // A missing (or unreadable) stamp means no idle income.
    if (!Prefs::HasKey(CONSTANTS::QUIT_TIME_STAMP_FOR_IDLE_INCOME)) return;
    if (!SaveTimeStamp::SecondsSince(CONSTANTS::QUIT_TIME_STAMP_FOR_IDLE_INCOME, seconds)) return;
    // Absences under 300 s (5 minutes) are ignored: 299 s shows nothing, 300 s opens the page.
    if (seconds < 300) return;
    // The page is opened first, then filled with the time away, so the figures go to a screen that
    // is already up.
    ShowIdleIncomePage();
    if (IdleIncomeManager* idle = Ref(idleIncomeManagerInstance))
        idle->ShowIdleScreenWithAway(static_cast<float>(seconds));
}

void GameManager::UpdateIdleTimeStamp() {
    SaveTimeStamp::WriteNow(CONSTANTS::QUIT_TIME_STAMP_FOR_IDLE_INCOME);
    UpdateAllLocalNotification();
}

void GameManager::UpdateAllLocalNotification() {
    GameManager* gm = GM();
    if (!gm) return;
    MissionManager* missions = Ref(gm->missionManagerInstance);
    if (missions) {
        const float t = missions->GetTheEarliestTimeCountdown();
        // Zero or a negative countdown means there is no future moment to announce.
        if (t > 0.0f)
            RegisterForLocalNotification(t, "Treadfire", Localization::Term("New missions available"));
    }
    if (PrefsX::GetBool(CONSTANTS::SHOULD_SEND_IDLE_LOCAL_NOTIFICATION)) {
        IdleIncomeManager* idle = Ref(gm->idleIncomeManagerInstance);
        // The estimate uses the same 14400 s (4 hours) as the delay passed below, so the amount in
        // the message matches the time it is meant for. A missing idle manager gives an estimate
        // of 0.
        const float estimate = idle ? idle->GetEarningEstimateForTime(14400.0f) : 0.0f;
        std::string message = "You have earned ";
        message += CurrencyToString(estimate);
        message += " while you were away. Collect now";
        RegisterForLocalNotification(14400.0f, "Treadfire", message);
    }
}

// No platform notification is scheduled in this version.
void GameManager::RegisterForLocalNotification(float, const std::string&, const std::string&) {}

// ---------------------------------------------------------------- power-up forwards

void GameManager::HealHP(float amount) {
    if (PlayerController* p = Player()) p->HealHP(amount);
}
void GameManager::ActivateMagnetMode(float duration) {
    if (PlayerController* p = Player()) p->ActivateMagnetMode(duration);
}
void GameManager::ActivateShieldMode(float duration) {
    if (PlayerController* p = Player()) p->ActivateShieldMode(duration);
}
void GameManager::ActivateRapidFire(float duration) {
    if (PlayerController* p = Player()) p->ActivateRapidMode(duration);
}
void GameManager::UpdateSensitivity() {
    if (PlayerController* p = Player()) p->UpdateSensitivity();
}
void GameManager::ActivateSidekick(ID vehicleID, float duration) {
    if (GameManager* gm = GM())
        if (SidekickManager* s = Ref(gm->sidekickManagerInstance)) s->ActivateSidekick(vehicleID, duration);
}
void GameManager::PlaySidekickFX(ID vehicleID) {
    GameManager* gm = GM();
    PowerUpSidekickFXController* fx = gm ? Ref(gm->powerUpSidekickFXInstance) : nullptr;
    if (!fx) return;
    // The effect object may be asleep after an earlier use, so it is activated before being told
    // which vehicle to show.
    fx->gameObject().SetActive(true);
    fx->ActivateSidekickForVehicle(vehicleID);
}

void GameManager::SetLayerOnAllRecursive(GameObject* obj, int layer) {
    if (!obj) return;
    obj->SetLayer(layer);
    // Goes down the whole hierarchy, the parent before its children, because a layer set on an
    // object does not pass to its children.
    for (Transform* child : obj->transform().children()) SetLayerOnAllRecursive(&child->gameObject(), layer);
}

// ---------------------------------------------------------------- charge

void GameManager::ExtraCharge(int extraCharge) {
    GameManager* gm = GM();
    // Charge gained while the bar is being released is dropped rather than kept for later.
    if (!gm || gm->isReleasingCharge) return;
    // Capped at the maximum, so a gain of 20 on 90 of 100 stops at 100 and the surplus is lost.
    gm->currentCharge = std::min(gm->currentCharge + extraCharge, gm->maxCharge);
    if (CanvasManager* canvas = Ref(gm->canvasInstance)) canvas->UpdateChargeBar(GetCurrentCharge(), 0.2f);
}

float GameManager::GetCurrentCharge() {
    GameManager* gm = GM();
    // A bar of no size is never charged.
    if (!gm || gm->maxCharge <= 0) return 0.0f;
    // Both values are cast before dividing: 30 of 100 gives 0.3, where integer division would give
    // 0.
    return static_cast<float>(gm->currentCharge) / static_cast<float>(gm->maxCharge);
}

void GameManager::ResetCharge() {
    GameManager* gm = GM();
    if (!gm) return;
    // The flag is up while the bar is emptied, so an ExtraCharge call made from inside that update
    // cannot refill it. ReleasingChargeCompleted lowers it again before this method returns.
    gm->isReleasingCharge = true;
    gm->currentCharge = 0;
    if (CanvasManager* canvas = Ref(gm->canvasInstance)) canvas->UpdateChargeBar(0.0f, 0.0f);
    gm->ReleasingChargeCompleted();
}

void GameManager::ReleasingChargeCompleted() {
    isReleasingCharge = false;
}

void GameManager::ResetChargeBar() {
    GameManager* gm = GM();
    if (!gm) return;
    gm->currentCharge = 0;
    // Unlike ResetCharge, this passes 0.2 instead of 0 as the bar's second argument and does not
    // raise the releasing flag.
    if (CanvasManager* canvas = Ref(gm->canvasInstance)) canvas->UpdateChargeBar(0.0f, 0.2f);
}

// ---------------------------------------------------------------- currencies

int GameManager::CoinMultiplierFor(int n) {
    if (n <= 1) return 1;
    if (n <= 3) return 2;
    // Integer division adds one step for every three upgrades beyond 3: 4 and 5 still give 2, 6
    // gives 3 and 9 gives 4.
    return (n - 3) / 3 + 2;
}

void GameManager::UpdateCoinMultiplier() {
    VehicleManager* v = Ref(vehicleManagerInstance);
    // A missing vehicle manager counts as no upgrades, which gives a multiplier of 1. Call this
    // again after the number of upgrades changes, since the result is kept in a field.
    coinMultiplier = CoinMultiplierFor(v ? v->GetNumberOfVehicleUpgrades() : 0);
}

void GameManager::ExtraCoin(int extraCoins) {
    GameManager* gm = GM();
    if (!gm) return;
    // The multiplier is applied here, so callers pass the plain amount: 5 coins at multiplier 3
    // add 15 to both the saved sum and this run's total.
    const int m = extraCoins * gm->coinMultiplier;
    DataSaved::Increase_Coin(m, true);
    gm->thisGameCoin += m;
}

void GameManager::ExtraCoinFromGameplay(int extraCoins, Vec3 position) {
    GameManager* gm = GM();
    if (!gm) return;
    std::string text = "+";
    text += std::to_string(extraCoins * gm->coinMultiplier);
    ShowValue(text, position, ScoreType::Coin);
    // The plain amount is passed on because ExtraCoin multiplies it itself; handing over the
    // product shown in the popup would multiply twice.
    ExtraCoin(extraCoins);
}

void GameManager::ExtraCoinExcludeThisGameCoin(int extraCoins) {
    // Adds exactly the given amount: no multiplier, and nothing goes into this run's total. It
    // also works when no manager is alive.
    DataSaved::Increase_Coin(extraCoins, true);
}

void GameManager::ExtraGems(int extraBolts) {
    DataSaved::Increase_Gem(extraBolts, true);
    // The saved sum grows even without a manager; only the run's total needs one.
    if (GameManager* gm = GM()) gm->thisGameBolt += extraBolts;
}

void GameManager::ExtraBoltExcludeThisGameBolt(int extraGems) {
    DataSaved::Increase_Gem(extraGems, true);
}

void GameManager::ExtraCoinWithCoinBurstMissionReward(int extraCoins) {
    GameManager* gm = GM();
    if (!gm) return;
    // The mission's reward already carries the multiplier.
    DataSaved::Increase_Coin(extraCoins, true);
    gm->thisGameCoin += extraCoins;
    if (HUDMenuController* hud = Hud(*gm)) hud->ShowCoinBurstParticle(extraCoins);
    // Several missions paid in one pass bring the result screen up once, after the last.
    gm->CancelInvoke("FinishedRewardingMissionWithCoins");
    gm->Invoke("FinishedRewardingMissionWithCoins", 2.5f, [gm] { gm->FinishedRewardingMission(); });
}

void GameManager::ExtraBoltWithBoltBurstMissionReward(int extraBolts) {
    GameManager* gm = GM();
    if (!gm) return;
    ExtraGems(extraBolts);
    if (HUDMenuController* hud = Hud(*gm)) hud->ShowBoltBurstParticle(extraBolts);
    // Shares its timer name with the coin reward on purpose of order: whichever kind is paid last
    // restarts the 2.5 s wait, so a mix of both still leads to one result screen.
    gm->CancelInvoke("FinishedRewardingMissionWithCoins");
    gm->Invoke("FinishedRewardingMissionWithCoins", 2.5f, [gm] { gm->FinishedRewardingMission(); });
}

void GameManager::FinishedRewardingMission() {
    ShowResult(false);
}

bool GameManager::ReduceCoinByShouldOfferShop(int amount, bool shouldOfferShop) {
    // A balance equal to the price is enough: 100 coins pay for 100 and leave 0. When it falls
    // short nothing is taken, and false tells the caller not to hand over the goods.
    if (DataSaved::Get_Sum_Coin() < amount) {
        if (shouldOfferShop) ShowShopPageWithNotEnoughCoinOrBolt(true, false);
        return false;
    }
    DataSaved::Decrease_Coin(amount, true);
    return true;
}

bool GameManager::ReduceGemByShouldOfferShop(int amount, bool shouldOfferShop) {
    // Same contract as the coin version; the shop is opened with the bolt flag set instead.
    if (DataSaved::Get_Sum_Gem() < amount) {
        if (shouldOfferShop) ShowShopPageWithNotEnoughCoinOrBolt(false, true);
        return false;
    }
    DataSaved::Decrease_Gem(amount, true);
    return true;
}

void GameManager::ResetCoin() {
    DataSaved::Set_Sum_Coin(0, true);
}

// ---------------------------------------------------------------- score and popups

void GameManager::ExtraScore(int extraScore, Vec3, const std::string&) {
    // The position and the text are accepted but not used; only the multiplied score is added, so
    // 10 points at multiplier 2 add 20.
    if (GameManager* gm = GM()) gm->currentScore += extraScore * gm->scoreMultiplier;
}

// Returns a sleeping popup from the pool, or makes one and adds it, so the pool grows to the
// largest number shown at once. Objects waiting to be destroyed are skipped, since their handles
// still resolve until they are gone.
ExtraScoreController* GameManager::TakePopup() {
    for (const auto& h : extraScoreList)
        if (ExtraScoreController* p = h.Get(); p && !p->gameObject().activeSelf() && !p->IsDestroyPending())
            return p;
    GameObject* obj = extraScoreTemplate.valid() ? Instantiate(extraScoreTemplate) : nullptr;
    ExtraScoreController* p = obj ? obj->GetComponent<ExtraScoreController>() : nullptr;
    if (!p) {
        // An object without the expected component is useless to the pool; it is destroyed here so
        // it does not stay in the scene.
        if (obj) Destroy(obj);
        return nullptr;
    }
    extraScoreList.emplace_back(p);
    return p;
}

void GameManager::ShowValue(const std::string& damageValue, Vec3 pos, ScoreType scoreType) {
    ShowValue(damageValue, pos, scoreType, 1.0f);
}

void GameManager::ShowValue(const std::string& damageValue, Vec3 pos, ScoreType scoreType, float emphasis) {
    GameManager* gm = GM();
    if (!gm) return;
    ExtraScoreController* popup = gm->TakePopup();
    if (!popup) return;
    // A NaN would pass through clamp unchanged, so values that are not finite become 1. Others are
    // held between 0.5 and 2: 3.0 becomes 2.0.
    popup->emphasis = std::isfinite(emphasis) ? std::clamp(emphasis, 0.5f, 2.0f) : 1.0f;
    // Emphasis and colour are set while a reused popup still sleeps, so they are in place when it
    // wakes.
    popup->SetColor(scoreType);
    popup->gameObject().SetActive(true);
    if (GameObject* canvas = gm->worldCanvasInstance.Get())
        popup->transform().SetParent(&canvas->transform(), false);
    // Placed after the parent is set, because a local position is relative to the parent. The
    // random shift of up to 0.5 to either side keeps popups from one spot from covering each
    // other.
    popup->transform().SetLocalPosition(
        ExtraScoreController::InField(Vec3(pos.x + Random::Range(-0.5f, 0.5f), pos.y, pos.z)));
    popup->SetText(damageValue);
}

std::string GameManager::CurrencyToString(float valueToConvert) {
    return MyExtensions::CurrencyToString(valueToConvert);
}

// ---------------------------------------------------------------- drops

GameObject* GameManager::TakeFromList(std::vector<Handle<GameObject>>& list, const Prefab& templ) {
    // Reuses a sleeping object and otherwise instantiates one and keeps its handle, so there is no
    // upper limit. The object is not activated here; the spawn methods do that, and until then it
    // still counts as free.
    for (const auto& h : list)
        if (GameObject* g = h.Get(); g && !g->IsDestroyPending() && !g->activeSelf()) return g;
    // A slot the scene left without a template drops nothing.
    GameObject* made = templ.valid() ? Instantiate(templ) : nullptr;
    if (made) list.emplace_back(made);
    return made;
}

void GameManager::StartPoolingPickUpObjects() {
    coinList.clear();
    coinBigList.clear();
    boltList.clear();
    for (auto& l : powerUpLists) l.clear();
    // The first copy of each wakes now; the rest sleep until their first drop, so they join
    // the contact order when a drop would have built them.
    auto fill = [](std::vector<Handle<GameObject>>& list, const Prefab& templ, int count) {
        // A slot without a template keeps an empty pool, and TakeFromList later returns null for
        // it.
        if (!templ.valid()) return;
        if (GameObject* g = Instantiate(templ)) {
            g->SetActive(false);
            list.emplace_back(g);
        }
        // Starts at 1 because the first copy was made above: a count of 4 means one woken copy and
        // three asleep.
        for (int n = 1; n < count; ++n)
            if (GameObject* g = InstantiateAsleep(templ)) list.emplace_back(g);
    };
    // The order of these lists must match coinTemplates, kCoinsMadeAhead and the kinds CoinKindFor
    // returns. There are three slots, so coinTemplates must not hold more than three entries.
    std::vector<Handle<GameObject>>* currency[3] = {&coinList, &coinBigList, &boltList};
    for (size_t i = 0; i < coinTemplates.size(); ++i) fill(*currency[i], coinTemplates[i], kCoinsMadeAhead[i]);
    for (size_t i = 0; i < powerUpTemplates.size(); ++i)
        fill(powerUpLists[i], powerUpTemplates[i], kPowerUpsMadeAhead);
    extraScoreList.clear();
    for (int n = 0; n < kPopupsMadeAhead && extraScoreTemplate.valid(); ++n) {
        GameObject* g = Instantiate(extraScoreTemplate);  // no collider: woken now, put away
        if (!g) break;
        g->SetActive(false);
        if (auto* p = g->GetComponent<ExtraScoreController>()) extraScoreList.emplace_back(p);
    }
}

// With sums {0.5, 0.8, 1.0}, 0.3 gives kind 0, 0.6 gives 1 and 0.9 gives 2. The last kind takes
// whatever is left, so an empty table always yields 2.
int GameManager::CoinKindFor(float r) const {
    if (r < Cumulative(coinDropProbability, 0)) return 0;
    if (r < Cumulative(coinDropProbability, 1)) return 1;
    return 2;
}

int GameManager::PowerUpSlotFor(float r) const {
    // The first running sum above r wins, and at most four are looked at; slot 4 takes the rest.
    // With {0.2, 0.4, 0.6, 0.8}, 0.5 gives slot 2 and 0.9 gives slot 4.
    for (size_t i = 0; i < 4 && i < powerUpDropProbability.size(); ++i)
        if (r < powerUpDropProbability[i]) return static_cast<int>(i);
    return 4;
}

GameObject* GameManager::GetPooledCoin() {
    // Same order as in StartPoolingPickUpObjects, so the drawn kind picks a list and its own
    // template.
    std::vector<Handle<GameObject>>* lists[3] = {&coinList, &coinBigList, &boltList};
    const int kind = CoinKindFor(Random::value());
    return TakeFromList(*lists[kind], coinTemplates[static_cast<size_t>(kind)]);
}

GameObject* GameManager::GetPooledPowerUp(int index) {
    // Checked before the cast to size_t, which would turn a negative index into a huge one.
    if (index < 0 || index >= static_cast<int>(powerUpLists.size())) return nullptr;
    return TakeFromList(powerUpLists[static_cast<size_t>(index)],
                        powerUpTemplates[static_cast<size_t>(index)]);
}

void GameManager::SpawnCoin(Vec3 coinPos) {
    GameManager* gm = GM();
    if (!gm) return;
    GameObject* item = gm->GetPooledCoin();
    if (!item) return;
    // Spread over up to 2 units forward along z, so coins dropped at one point do not stack.
    const float z = Random::Range(coinPos.z, coinPos.z + 2.0f);
    item->transform().SetPosition(Vec3(coinPos.x, coinPos.y, z));
    // A reused coin may still have a tween from its last use, which would pull it away from the
    // new position. It is stopped before the coin wakes.
    Tweens::Kill(&item->transform());
    item->SetActive(true);
    if (CoinController* coin = item->GetComponent<CoinController>()) coin->Spawned();
}

void GameManager::SpawnPowerUp(Vec3 powerUpPos) {
    GameManager* gm = GM();
    if (!gm) return;
    const int slot = gm->PowerUpSlotFor(Random::value());
    const float z = Random::Range(powerUpPos.z - 5.0f, powerUpPos.z + 5.0f);
    GameObject* item = gm->GetPooledPowerUp(slot);
    // An empty slot means no drop this time; another slot is not tried, so the odds of the others
    // stay as configured.
    if (!item) return;
    item->SetActive(true);
    item->transform().SetPosition(Vec3(powerUpPos.x, powerUpPos.y, z));
    // Called after the item is active and placed, so its own setup starts from the final position.
    if (PowerUp* p = item->GetComponent<PowerUp>()) p->Spawned();
}
