#pragma once
// The power-ups' share of the scene, read from content/powerups.json: the pickup templates
// in the game controller's five drop slots with their weights, the sidekick capsule with a
// sidekick pickup per vehicle, the power-up records and page-text templates under the
// power-up manager, the sidekick slots in a row that follows the player, the magnet
// follower carrying the player's magnet radar, the sidekick banner, and the power-up page
// on the master menu (opened by the menu's POWER-UPS tab).
//
// Runs after the player's part and the screens. A bad powerups.json is logged with the
// file, field and reason and the built-in power-ups play instead; saved levels are not
// touched.
#include <string>

class GameManager;
class Scene;

void BuildPowerUpScene(Scene& scene, GameManager& gm);

// What start-up would say about this text as powerups.json: empty when it reads cleanly,
// else the file, the field and the reason.
std::string CheckPowerUpContent(const std::string& powerUpsJson);

// The stand-in powerups.json text.
std::string BuiltInPowerUpContent();
