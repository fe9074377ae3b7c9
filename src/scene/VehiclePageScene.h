#pragma once
// Builds the vehicle page and the prestige page on the master menu's holder, and the
// upgrade badges on the VEHICLES buttons. The prestige values come from
// content/prestige.json (a bad file is reported and the built-in values used).
class GameManager;
class GameObject;
class PrestigeScreenController;
class RectTransform;
class VehiclePageController;

class ContentNode;

struct PrestigeValues {
    int baseRewardBolt = 100;
    int levelRequirement = 20;
};
// Reads content/prestige.json's document; raises ContentError for a bad one.
PrestigeValues ReadPrestigeValues(const ContentNode& root);

VehiclePageController* BuildVehiclePage(RectTransform* holder, GameManager& gm);
PrestigeScreenController* BuildPrestigePage(RectTransform* holder);
// A badge on a button, shown by the vehicle roster while an upgrade is affordable.
void AddVehicleUpgradeBadge(GameObject& button, GameManager& gm);
