#pragma once
// Builds the meta pages that live on the master menu: the idle-income page (from
// content/idle.json). Sets the game controller's reference to it.
class GameManager;
class IdleIncomeManager;
class RectTransform;

IdleIncomeManager* BuildIdleIncomePage(RectTransform* holder, GameManager& gm);
