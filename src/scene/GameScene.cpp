#include "scene/GameScene.h"

#include "platform/Scene.h"

// Filled by the game core as its managers arrive.
void BuildGameScene(Scene& /*scene*/) {}
