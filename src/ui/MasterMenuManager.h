#pragma once
// Holder of the full-screen pages opened between runs: vehicles, prestige, settings and idle
// income. Each page is a Base_UI; the pages themselves are built by their own subsystems and
// plugged into these slots by the scene.
#include "ui/Base_UI.h"

class MasterMenuManager : public Component {
public:
    Handle<Base_UI> m_UI_Prestige;
    Handle<Base_UI> m_UI_Verhicle;
    Handle<Base_UI> m_UI_Setting;
    Handle<Base_UI> m_UI_Idle_Income;

    Base_UI* Get_UI_Prestige() const { return m_UI_Prestige.Get(); }
    Base_UI* Get_UI_Verhicle() const { return m_UI_Verhicle.Get(); }
    Base_UI* Get_UI_Setting() const { return m_UI_Setting.Get(); }
    Base_UI* Get_UI_Idle_Income() const { return m_UI_Idle_Income.Get(); }

    void Btn_Setting_OnClick();
    void Btn_Start_On_Click();
};
