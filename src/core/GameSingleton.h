#pragma once
// The application's surviving singleton: the restart flag and games counter that tell a
// restart from a first launch, the shadow preference and the quality level it selects, and
// the tall-screen flag. Its object survives scene loads; a copy brought by a reload removes
// only its own component.
#include "platform/GameObject.h"

class GameSingleton : public Component {
public:
    static inline Handle<GameSingleton> instance;

    int numberOfGame = 0;
    bool isRestarted = false;
    // PLAY AGAIN asked for the restart: the next scene starts its run by itself.
    bool playAgainRequested = false;
    bool shadowPreference = false;
    bool isIphoneX = false;

    static bool IsRestarted() { return instance && instance->isRestarted; }
    static int NumberOfGame() { return instance ? instance->numberOfGame : 0; }
    static bool ShadowPreference() { return instance && instance->shadowPreference; }
    static bool IsiPhoneX() { return instance && instance->isIphoneX; }

    void Awake() override;
    void Start() override;
    void OnApplicationFocus(bool focus) override;

    static void RestartLevel();
    static void UpdateShadowPreference();
    void SetupQualitySetting();
    void UpdateIsiPhoneX();

    // Leaderboards and sign-in: no service is connected in this version.
    static void ReportScoreToLeaderboard(int scoreToReport);
    static void ShowLeaderboard();
    void AndroidGPGInitialise();
    void ProcessAuthentication(bool success);

private:
    bool duplicate_ = false;
};
