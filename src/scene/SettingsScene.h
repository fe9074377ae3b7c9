#pragma once
// Builds the settings page on the master menu's holder, with its language and credits
// sub-pages and the version label (the credits from content/credits.json).
class Base_UI;
class RectTransform;

Base_UI* BuildSettingsPage(RectTransform* holder);
