#pragma once
// The mission templates and slot settings of content/missions.json.
//
// A file that cannot be read, or whose slot settings are wrong, stops start-up with the
// file, the field and the reason (ContentError), as all content does. A single template
// that is wrong is only logged (file, field, reason) and kept as a rejected entry: it holds
// its place in the list, so the template indices saved in players' slots stay right, and
// the slots never hand it out.
#include <optional>
#include <string>
#include <vector>

#include "meta/MissionLevel.h"
#include "meta/MissionReward.h"
#include "player/PowerUpType.h"

class ContentNode;

struct MissionTemplateDef {
    std::string name;  // unique; the mission's object and record name is "Mission_" + name
    std::string kind;  // "MissionShootTotal" …
    MissionLevel level = MissionLevel::Level1;
    std::string description;  // a term of the term tables
    int successAmount = 1;
    std::vector<int> successAmountRandom;
    MissionReward reward = MissionReward::RewardCoin;
    int rewardAmount = 0;
    PowerUpType powerUpType = PowerUpType::RapidFire;  // MissionCollectPowerUp
    float timeLimit = 0.0f;                            // timed kinds, seconds
    bool offered = true;  // false: listed, but never handed out
    bool valid = false;   // false: rejected by the check (and logged)
    std::string problem;  // why, when rejected
};

struct MissionContent {
    int slots = 3;
    int startIndexOfRandomisation = 0;
    float timeCountdownRequirement = 600.0f;  // seconds
    float yHidePos = 480.0f;
    float yShowPosToaster = -40.0f;
    float yShowPosResultScreen = 140.0f;
    std::vector<MissionTemplateDef> templates;

    // Reads and checks a whole document (see above for what stops and what is logged).
    static MissionContent Read(const ContentNode& root);
    // content/missions.json.
    static MissionContent Load();

    // Every kind a template may name, in the order of the mission kinds' list.
    static const std::vector<std::string>& Kinds();
    static bool IsTimedKind(const std::string& kind);
    // How many description arguments the kind fills in ({0} … {n-1}).
    static int ArgumentCount(const std::string& kind);
};
