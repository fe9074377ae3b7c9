#pragma once
// Builds the mission banner from content/missions.json: the mission manager, its slots,
// the progress toast and the mission timer, and one template per mission of the list.
#include <vector>

#include "platform/Prefab.h"

class GameManager;
class MissionManager;
class RectTransform;
struct MissionContent;

// Under `ui` (a full-screen slot of the main canvas, drawn above the pause and result
// screens); sets the game controller's mission manager.
MissionManager* BuildMissionBanner(RectTransform* ui, GameManager& gm);
// The same from content already read (tests).
MissionManager* BuildMissionBanner(RectTransform* ui, GameManager& gm, const MissionContent& content);
// One template per entry, in order; an entry the content check rejected gives an empty one.
std::vector<Prefab> MissionTemplates(const MissionContent& content);
