#pragma once
// The coin and bolt balance labels. They refresh when enabled and then only when the shared
// change flag says so (DataSaved raises it on notifying changes), never by polling.
#include <memory>

#include "persistence/Bool_Global_Variable.h"
#include "platform/GameObject.h"
#include "platform/ui/Text.h"

class Layout_Coin_Controller : public Component {
public:
    std::shared_ptr<Bool_Global_Variable> m_Live_Data_Coin_Change;
    Handle<Text> m_Txt_Coin;

    void OnEnable() override;
    void OnDisable() override;
    void Update_UI();

private:
    int listener_ = 0;
};

class Layout_Gem_Controller : public Component {
public:
    std::shared_ptr<Bool_Global_Variable> m_Live_Data_Gem_Change;
    Handle<Text> m_Txt_Gem;

    void OnEnable() override;
    void OnDisable() override;
    void Update_UI();

private:
    int listener_ = 0;
};
