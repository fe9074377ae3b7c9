#pragma once
// The player's part of the scene: the vehicle roster with its ten templates, their guns and
// bullet templates (read from content/vehicles.json and content/guns.json), and the player
// object with its health bar, shield ball, magnet radar, effects and sound sources. The
// roster is created before the player, whose creation takes its main vehicle from it.
class GameManager;
class Scene;

void BuildPlayerScene(Scene& scene, GameManager& gm);
