#pragma once
// The currency a mission pays in.
enum class MissionReward : int { RewardCoin = 0, RewardBolt = 1 };
