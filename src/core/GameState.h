/*
 * Defines the flow states as fixed integers and turns each one into its text name.
 */
#pragma once
// The game's flow state, read and written through GameManager::CurrentState.
enum class GameState : int {
    LoadingState = 0,
    MenuState = 1,
    PlayState = 2,
    PauseState = 3,
    GameOverState = 4,
    UpgradeScreenState = 5,
    ContinueGameSuccessState = 6,  // defined; nothing enters it
    ResultState = 7,               // defined; nothing enters it
    TutorialState = 8,             // defined; nothing enters it
};

// The names are string literals, so the caller may keep the pointer and must not free it. A new
// state needs its own case here, or it reads as "?".
inline const char* GameStateName(GameState s) {
    switch (s) {
        case GameState::LoadingState:
            return "LoadingState";
        case GameState::MenuState:
            return "MenuState";
        case GameState::PlayState:
            return "PlayState";
        case GameState::PauseState:
            return "PauseState";
        case GameState::GameOverState:
            return "GameOverState";
        case GameState::UpgradeScreenState:
            return "UpgradeScreenState";
        case GameState::ContinueGameSuccessState:
            return "ContinueGameSuccessState";
        case GameState::ResultState:
            return "ResultState";
        case GameState::TutorialState:
            return "TutorialState";
    }
    // Reached only by a value outside the enumerators, such as 9 cast to GameState.
    return "?";
}
