#pragma once
// Holder of the full-screen pages opened from the menu (vehicles, prestige, idle income).
#include "ui/Base_UI.h"

class MasterMenuManager : public Component {
public:
    Handle<Base_UI> m_UI_Verhicle;
    Handle<Base_UI> m_UI_Prestige;
    Handle<Base_UI> m_UI_Idle_Income;
};
