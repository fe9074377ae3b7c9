#pragma once
// Builds the shop page on the master menu: three coin packs and four bolt packs with their
// buy buttons, the purchase overlay, the failure panel, the not-enough notice and the grant
// displays; sets the game controller's reference to it.
class GameManager;
class RectTransform;
class ShopPageManager;

ShopPageManager* BuildShopPage(RectTransform* holder, GameManager& gm);
