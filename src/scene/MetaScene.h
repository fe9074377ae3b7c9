#pragma once
// Builds the meta screens: the idle-income page on the master menu (from content/idle.json,
// setting the game controller's reference to it) and the result screen's next-step cards.
#include <string>
#include <vector>

class ContentNode;
class GameManager;
class IdleIncomeManager;
class NextStepManager;
class RectTransform;

// content/idle.json's rates; raises ContentError for a bad document.
struct IdleRates {
    float baseCoinEarningPerSecond = 0.05f;
    float baseBoltEarningPerMinute = 0.05f;
    int maxAwayHour = 8;
};
IdleRates ReadIdleRates(const ContentNode& root);
// content/nextsteps.json's tips (at least one); raises ContentError for a bad document.
std::vector<std::string> ReadNextStepTips(const ContentNode& root);

IdleIncomeManager* BuildIdleIncomePage(RectTransform* holder, GameManager& gm);
// The result screen's next-step cards under `steps` (the tips from content/nextsteps.json).
void BuildNextStepCards(RectTransform* steps, NextStepManager& manager);
