#pragma once
// Builds the game's one scene: the game controller first, then the managers, screens and
// templates, wired as a scene editor would hold them. Every run mode (window, headless,
// tests) loads the scene through this builder.
class Scene;

void BuildGameScene(Scene& scene);

// When true (a window's run), the pools only play takes from (enemies, enemy weapons, bullet
// patterns, bosses) are left out of the build: the window builds and fills them over the
// frames after its first (Scene::BuildLater, Scene::WakeLate), so the menu shows sooner.
// False (headless runs, tests): they are built with everything else.
void SetPlayPoolsWakeLate(bool late);
