#pragma once
// Builds the meta screens: the idle-income page on the master menu (from content/idle.json,
// setting the game controller's reference to it) and the result screen's next-step cards.
class GameManager;
class IdleIncomeManager;
class NextStepManager;
class RectTransform;

IdleIncomeManager* BuildIdleIncomePage(RectTransform* holder, GameManager& gm);
// The result screen's next-step cards under `steps` (the tips from content/nextsteps.json).
void BuildNextStepCards(RectTransform* steps, NextStepManager& manager);
