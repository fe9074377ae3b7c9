#pragma once
// The credits sub-page of the settings page: who and what the game is made with (the fonts
// and libraries it ships, with their licences; laid out by the scene from content/credits.json)
// and four link buttons that open their pages in the player's browser.
#include <array>
#include <string>

#include "platform/GameObject.h"

class CreditManager : public Component {
public:
    // The four buttons' pages, in the order of the operations below (scene data).
    std::array<std::string, 4> links;

    void OnPressCreditOneTwitter();
    void OnPressCreditTwoTwitter();
    void OnPressVarnholdTwitterButton();
    void OnPressVarnholdFacebook();
    void OnPressBackButton();

private:
    void Open(size_t link);
};
