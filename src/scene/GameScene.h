#pragma once
// Builds the game's one scene: the game controller first, then the managers, screens and
// templates, wired as a scene editor would hold them. Every run mode (window, headless,
// tests) loads the scene through this builder.
class Scene;

void BuildGameScene(Scene& scene);
