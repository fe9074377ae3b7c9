#pragma once
// Builds the battlefield part of the scene from content/world.json and content/waves/: the
// game camera and its poses, the sun, the ground segments with their two looks and the two
// transition pieces, the level manager with the wave sources of the 13 level entries, the
// enemy-detection zone and the volume below the screen that takes back enemies that drift
// out, and the enemy pools of every kind that has a template. It wires the camera, ground
// and level manager into the game controller, whose pool lookup must already exist.
#include "world/WaveTemplate.h"

class Scene;
class GameManager;
class GroundManager;
struct WaveDef;

void BuildWorldScene(Scene& scene, GameManager& gm);

// Gives the ground segments and transition pieces their meshes, with the road as wide as the
// player's steering range (plus the tank's width): the tank never drives off what is drawn as
// the road. Call once the player exists; until then the ground draws nothing.
void DressGround(GroundManager& ground, float steerMinX, float steerMaxX);
// How far the road reaches either side of the middle for that steering range.
float RoadHalfWidthFor(float steerMinX, float steerMaxX);

// The template of one wave: a root object with the wave component of its kind and one child
// slot per position.
WaveTemplate MakeWaveTemplate(const WaveDef& def);
