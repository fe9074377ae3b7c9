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
// Builds every boss template and its pool, filed under its BossType.
void BuildBossScene(Scene& scene, GameManager& gm, MasterPoolManager& pools);
// Reads and checks the boss content now (logging every fault); the first build does it otherwise.
void LoadBossContent();
// Checks a bosses file as given against the shipped patterns and waves; raises ContentError
// naming the file, the boss and what is wrong or missing.
void CheckBossContent(const ContentFile& bosses);
// Each fault the last load of content/bosses.json found (one line each; empty when clean).
const std::vector<std::string>& BossContentFaults();
// The kind each BossType plays in this run (after any fallback), e.g. "EnemyBossCopter".
std::string BossKindOf(int bossType);
// Whether that boss is the built-in fallback.
bool BossIsFallback(int bossType);
// The patterns every controller of the game runs (loaded on first use).
const PatternLibrary& ShotPatterns();
// Checks a patterns file as given; raises ContentError naming the file, field and reason.
void CheckPatternContent(const ContentFile& patterns);
// Checks the built-in patterns (they must always read).
void CheckBuiltInPatternContent();
