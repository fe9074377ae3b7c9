#pragma once
// The game controller: the hub every other part calls for changes of flow, currency,
// charge, drops and pages. One instance per scene load, kept in `instance`; nearly every
// operation is static and acts on it (and does nothing when there is none).
//
// It owns the GameState machine (menu → play → pause / game over → continue or result),
// the game-over freeze and time-scale ramp, the continue limit, level changes after a boss,
// restarts (a scene reload), the application focus/pause/quit hooks with the idle-income
// time stamp, the run's score, charge and currency counters, the value popups and the
// pickup lists. Its creation (Awake) must run before any other gameplay component's: the
// scene builder creates it first.
#include <array>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "core/ScoreType.h"
#include "platform/GameObject.h"
#include "platform/Prefab.h"
#include "player/ID.h"

class CanvasManager;
class CameraController;
class GroundManager;
class MasterPoolManager;
class LevelManager;
class PlayerController;
class SidekickManager;
class PowerUpManager;
class MissionManager;
class IdleIncomeManager;
class ShopPageManager;
class VehicleManager;
class TransitionScreenController;
class SplashScreenController;
class MasterMenuManager;
class CountdownController;
class PowerUpSidekickFXController;
class ExtraScoreController;
class Camera;
class Base_UI;

class GameManager : public Component {
public:
    static inline Handle<GameManager> instance;

    // --- scene references ---
    Handle<CanvasManager> canvasInstance;
    Handle<CameraController> mainCamera;
    Handle<GroundManager> groundManagerInstance;
    Handle<MasterPoolManager> masterPoolManagerInstance;
    Handle<LevelManager> levelManagerInstance;
    Handle<PlayerController> playerInstance;
    Handle<SidekickManager> sidekickManagerInstance;
    Handle<PowerUpManager> powerUpManagerInstance;
    Handle<MissionManager> missionManagerInstance;
    Handle<IdleIncomeManager> idleIncomeManagerInstance;
    Handle<ShopPageManager> shopPageManagerInstance;
    Handle<VehicleManager> vehicleManagerInstance;
    Handle<TransitionScreenController> transitionScreenInstance;
    Handle<SplashScreenController> splashScreenInstance;
    Handle<MasterMenuManager> masterMenuManagerInstance;
    Handle<CountdownController> countdownInstance;
    Handle<PowerUpSidekickFXController> powerUpSidekickFXInstance;
    Handle<GameObject> worldCanvasInstance;

    // --- flow ---
    GameState state = GameState::LoadingState;
    int continueAmount = 0;
    int numberOfPrestige = 0;
    int slimeBossDestroyedCounter = 0;

    // --- score, charge and currencies ---
    int currentCharge = 0;
    int maxCharge = 50;
    bool isReleasingCharge = false;
    int coinMultiplier = 0;  // computed when the controller starts
    float strengthMultiplier = 1.0f;
    int thisGameCoin = 0;
    int thisGameBolt = 0;
    int currentScore = 0;
    int scoreMultiplier = 1;
    Prefab extraScoreTemplate;
    std::vector<Handle<ExtraScoreController>> extraScoreList;

    // --- drops ---
    std::array<Prefab, 3> coinTemplates;     // coin, big coin, bolt
    std::vector<float> coinDropProbability;  // 2 weights, cumulative after creation
    std::array<Prefab, 5> powerUpTemplates;
    std::vector<float> powerUpDropProbability;  // 4 weights, cumulative after creation
    std::vector<Handle<GameObject>> coinList, coinBigList, boltList;
    std::array<std::vector<Handle<GameObject>>, 5> powerUpLists;  // powerUpList0 … powerUpList4

    // --- lifecycle ---
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool focus) override;
    void OnApplicationPause(bool pause) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // --- read-only views ---
    static GameState CurrentState();
    static void SetCurrentState(GameState s);
    static PlayerController* Player();
    static Camera* MainCamera();
    static GameObject* WorldCanvas();
    static int CurrentLevel();
    static int NumberOfPrestige();
    static int ContinueAmount();
    static int CoinMultiplier();
    static float StrengthMultiplier();
    static int ThisGameCoin();
    static int ThisGameGem();

    // --- flow operations ---
    static void StartGame();
    static void PauseGame();
    void OnPressPauseGame();
    static void ResumeGame();
    static void CountdownResumeCompleted();
    static void ChangeToPlayState();
    static void SetGameOver();
    void ShowContinue();
    static void ContinueGame();
    static void RejectOrContinueCountdownFinish();
    void CheckMissions();
    static void ShowResult(bool isStageCleared);
    void ShowNextSteps();
    static void WarnBossWave();
    static void BossDestroyed();
    static void BossSlimeDestroyed(int requiredAmountToDestroy);
    static void NextLevelShouldHideBanner(bool hideBanner);
    static void SpawnNextWave();
    static void RestartGame();
    static void TransitionOutThenRestart();
    void OnPressRestart();
    static void StartTutorialMode();
    static void PlayerPrestige();
    // What PlayerPrestige changes in the save, without the restart: the count, coins 0,
    // the vehicle and power-up records, level 1.
    static void ApplyPrestige();
    static void ShowVehiclePage();
    static void HideVehiclePage();
    static void ShowPrestigePage();
    static void ShowIdleIncomePage();
    static void HideIdleIncomePage();
    // A page on the master menu that its own control opens and closes (the power-up page):
    // the same menu state, camera and holder changes as the pages above.
    static void ShowMenuPage(Base_UI* page);
    static void HideMenuPage(Base_UI* page);
    // The shop page over whatever is showing, flashing what the player lacks when a flag is
    // set; a payment that offers the shop and falls short opens it this way.
    static void ShowShopPageWithNotEnoughCoinOrBolt(bool notEnoughCoins, bool notEnoughBolts);
    static void HideShopPage();
    static void HurtEffects();
    static void UpdateIdleTimeStamp();
    static void UpdateAllLocalNotification();
    void CheckIdleIncome();
    static void RegisterForLocalNotification(float time, const std::string& title,
                                             const std::string& message);

    // --- power-up forwards ---
    static void HealHP(float amount);
    static void ActivateMagnetMode(float duration);
    static void ActivateShieldMode(float duration);
    static void ActivateRapidFire(float duration);
    static void UpdateSensitivity();
    static void ActivateSidekick(ID vehicleID, float duration);
    static void PlaySidekickFX(ID vehicleID);
    static void SetLayerOnAllRecursive(GameObject* obj, int layer);

    // --- empty in this version ---
    static void ShowPowerUpPage() {}
    static void HidePowerUpPage() {}
    static void ShowSettingMenu() {}
    static void HideSettingMenu() {}
    static void ResetBadgeNotification() {}
    static void BatterySaverMode() {}
    static void PlayerRotateToAngle(int) {}

    // --- charge, currencies, score ---
    static void ExtraCharge(int extraCharge);
    static float GetCurrentCharge();
    static void ResetCharge();
    void ReleasingChargeCompleted();
    static void ResetChargeBar();
    static void ExtraCoin(int extraCoins);
    static void ExtraCoinFromGameplay(int extraCoins, Vec3 position);
    static void ExtraCoinExcludeThisGameCoin(int extraCoins);
    static void ExtraGems(int extraBolts);
    static void ExtraBoltExcludeThisGameBolt(int extraGems);
    static void ExtraCoinWithCoinBurstMissionReward(int extraCoins);
    static void ExtraBoltWithBoltBurstMissionReward(int extraBolts);
    static bool ReduceCoinByShouldOfferShop(int amount, bool shouldOfferShop);
    static bool ReduceGemByShouldOfferShop(int amount, bool shouldOfferShop);
    static void ResetCoin();
    void UpdateCoinMultiplier();
    static void ExtraScore(int extraScore, Vec3 position, const std::string& extraText);
    static void ShowValue(const std::string& damageValue, Vec3 pos, ScoreType scoreType);
    // The same, at a size for how much the value means (1 = the usual size).
    static void ShowValue(const std::string& damageValue, Vec3 pos, ScoreType scoreType, float emphasis);
    static std::string CurrencyToString(float valueToConvert);
    // The coin multiplier for a number of vehicle upgrade levels.
    static int CoinMultiplierFor(int numberOfUpgrades);

    // --- drops ---
    static void SpawnCoin(Vec3 coinPos);
    static void SpawnPowerUp(Vec3 powerUpPos);
    GameObject* GetPooledCoin();
    // Which list a draw r in [0, 1] picks: 0 coin, 1 big coin, 2 bolt; power-up slot 0 … 4.
    int CoinKindFor(float r) const;
    int PowerUpSlotFor(float r) const;
    GameObject* GetPooledPowerUp(int index);
    void StartPoolingPickUpObjects();
    // Copies made when the scene loads, so that play takes pickups and popups instead of
    // building them (a list still grows past these if a moment needs more). The most long
    // autoplay runs and the benchmarks had out at once: 55 coins (a boss's shower over a
    // field's drops), 10 big coins, 5 bolts, 3 power-ups of one kind, 37 popups.
    static constexpr int kCoinsMadeAhead[3] = {72, 16, 8};  // coin, big coin, bolt
    static constexpr int kPowerUpsMadeAhead = 4;            // of each kind
    static constexpr int kPopupsMadeAhead = 48;

private:
    void ApplyGameOverRamp();
    GameObject* TakeFromList(std::vector<Handle<GameObject>>& list, const Prefab& templ);
    ExtraScoreController* TakePopup();
    void FinishedRewardingMission();
    enum class Page { Vehicle, Prestige, IdleIncome };
    static void ShowPage(Page page);
    static void HidePage(Page page);
};
