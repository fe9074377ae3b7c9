#pragma once
// The player's part of the scene: the vehicle roster with its ten templates, their guns and
// bullet templates (read from content/vehicles.json and content/guns.json), and the player
// object with its health bar, shield ball, magnet radar, effects and sound sources. The
// roster is created before the player, whose creation takes its main vehicle from it.
//
// A damaged vehicles.json or guns.json is logged with its file, field and reason, and ten
// plain built-in tanks play instead; saved progress is not touched.
#include <string>
#include <utility>

class GameManager;
class Scene;

void BuildPlayerScene(Scene& scene, GameManager& gm);

// What start-up would say about these two files: empty when they read cleanly, else the
// file, the field and the reason.
std::string CheckPlayerContent(const std::string& vehiclesJson, const std::string& gunsJson);

// The stand-in vehicles.json and guns.json texts: ten plain tanks with one cannon each.
std::pair<std::string, std::string> BuiltInPlayerContent();
