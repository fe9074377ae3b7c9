#pragma once
// Builds what the player sees and hears around play: the sound manager with its sources, the
// UI canvas with every screen (splash, transition, main menu, HUD, pause, countdown, continue,
// result, boss warning, confirmation dialog, the holder of the full-screen pages) and the
// surviving global canvas, wired into the game controller.
//
// Layout is for the 1080 × 1920 portrait reference: top- and bottom-anchored bars, buttons
// at least 120 units tall, labels 44 units or larger.
class Scene;
class GameManager;
class DataSaved;

// The surviving sound front (a copy on reload removes itself) and its effect sources.
void BuildSoundManager(Scene& scene);
// The canvas, its screens and the page slots; sets the game controller's screen references.
void BuildScreens(Scene& scene, GameManager& gm, DataSaved& data);
