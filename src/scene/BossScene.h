#pragma once
// The bosses' share of the scene: the shot patterns and their bullets (content/patterns.json),
// the pools those bullets come from, and the boss templates with their pools
// (content/bosses.json), filed in MasterPoolManager under their BossType.
//
// Content is read and checked once per process. A damaged patterns file is logged with the
// file, field and reason and the built-in patterns play; a damaged boss is logged the same
// way and its slot gets the built-in boss, so every level still has a boss that can die.
#include <string>
#include <vector>

#include "platform/emitter/ShotPattern.h"

class ContentFile;
class GameManager;
class MasterPoolManager;
class Scene;

// Builds the enemy-bullet pools the patterns fire from (they become the emitter's supply).
void BuildBulletPatterns(Scene& scene);
// The patterns every controller of the game runs (loaded on first use).
const PatternLibrary& ShotPatterns();
// Checks a patterns file as given; raises ContentError naming the file, field and reason.
void CheckPatternContent(const ContentFile& patterns);
// Checks the built-in patterns (they must always read).
void CheckBuiltInPatternContent();
