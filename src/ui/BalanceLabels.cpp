/*
 * Keeps the coin and gem labels in step with the saved balances. Each controller subscribes to its
 * change flag while enabled, and every notification rereads the total from DataSaved.
 */
#include "ui/BalanceLabels.h"

#include "core/MyExtensions.h"
#include "persistence/DataSaved.h"

void Layout_Coin_Controller::OnEnable() {
    if (m_Live_Data_Coin_Change)
        listener_ = m_Live_Data_Coin_Change->OnValueChanged.AddListener([this] { Update_UI(); });
    // Runs even without a flag, and picks up changes made while the label was disabled and not
    // listening.
    Update_UI();
}

void Layout_Coin_Controller::OnDisable() {
    if (m_Live_Data_Coin_Change && listener_)
        m_Live_Data_Coin_Change->OnValueChanged.RemoveListener(listener_);
    // Zero means not subscribed, so a repeated disable removes nothing.
    listener_ = 0;
}

void Layout_Coin_Controller::Update_UI() {
    MyExtensions::Set_Text(m_Txt_Coin.Get(),
                           MyExtensions::CurrencyToString(static_cast<float>(DataSaved::Get_Sum_Coin())));
}

void Layout_Gem_Controller::OnEnable() {
    if (m_Live_Data_Gem_Change)
        listener_ = m_Live_Data_Gem_Change->OnValueChanged.AddListener([this] { Update_UI(); });
    Update_UI();
}

void Layout_Gem_Controller::OnDisable() {
    if (m_Live_Data_Gem_Change && listener_) m_Live_Data_Gem_Change->OnValueChanged.RemoveListener(listener_);
    listener_ = 0;
}

void Layout_Gem_Controller::Update_UI() {
    MyExtensions::Set_Text(m_Txt_Gem.Get(),
                           MyExtensions::CurrencyToString(static_cast<float>(DataSaved::Get_Sum_Gem())));
}
