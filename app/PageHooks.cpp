// What the page (web/page.js) and its browser tests may ask the running game, in the browser
// build only: the game's state as JSON, and the phone's back key (the browser's back button).
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include <cstdio>
#include <string>

#include "core/GameManager.h"
#include "core/GameState.h"
#include "persistence/DataSaved.h"
#include "platform/backends/web/WebPage.h"
#include "platform/input/Input.h"
#include "player/PlayerController.h"

extern "C" {

// {"state": "MenuState", "coinBalance": 0, "boltBalance": 0, "score": 0, "level": 1,
//  "playerX": 0.0, "playerZ": 0.0, "frameMs": 2.5} — the tank's place in world units, x across
// the road, and the game's own work per frame (update and draw calls) in milliseconds.
EMSCRIPTEN_KEEPALIVE const char* TreadfireDebugState() {
    static std::string json;
    const GameManager* gm = GameManager::instance.Get();
    const PlayerController* player = GameManager::Player();
    const Vec3 p = player ? player->transform().position() : Vec3(0.0f);
    char buf[320];
    std::snprintf(buf, sizeof buf,
                  "{\"state\": \"%s\", \"coinBalance\": %d, \"boltBalance\": %d, \"score\": %d, \"level\": %d, "
                  "\"playerX\": %.4f, \"playerZ\": %.4f, \"frameMs\": %.3f}",
                  GameStateName(GameManager::CurrentState()), DataSaved::Get_Sum_Coin(), DataSaved::Get_Sum_Gem(),
                  gm ? static_cast<int>(gm->currentScore) : 0, GameManager::CurrentLevel(), p.x, p.z,
                  WebPage::AverageFrameMs());
    json = buf;
    return json.c_str();
}

// The back key, pressed and released, for the next frame.
EMSCRIPTEN_KEEPALIVE void TreadfireBackKey() {
    Input::PushKey(Key::Escape, true);
    Input::PushKey(Key::Escape, false);
}
}
#endif
