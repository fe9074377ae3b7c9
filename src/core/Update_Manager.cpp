/*
 * Keeps a list of handles without duplicates and runs the per-frame and physics-step hooks of the
 * items behind them. Items join through Register_To_Base_Update, and either loop drops a handle
 * once its item is gone.
 */
#include "core/Update_Manager.h"

#include <algorithm>

void Base_Update::Register_To_Base_Update() {
    // Without a manager the request is dropped, not queued; the item has to register again later
    // to get updates.
    if (Update_Manager::instanceExists()) Update_Manager::Instance->Register_Update(this);
}

void Update_Manager::Register_Update(Base_Update* item) {
    if (!item) return;
    auto same = [item](const Handle<Base_Update>& h) { return h.Get() == item; };
    if (std::find_if(m_All_Item_Update.begin(), m_All_Item_Update.end(), same) == m_All_Item_Update.end())
        m_All_Item_Update.emplace_back(item);
}

void Update_Manager::Update() {
    // An item registered during the walk lands behind the index and waits for the next pass: with
    // 3 entries and i = 2, it goes to index 3 while the loop moves on to 1.
    for (i = static_cast<int>(m_All_Item_Update.size()) - 1; i >= 0; --i) {
        // A loop body may register more items; re-check the index against the live size.
        if (i >= static_cast<int>(m_All_Item_Update.size())) continue;
        Base_Update* item = m_All_Item_Update[static_cast<size_t>(i)].Get();
        if (!item) {
            m_All_Item_Update.erase(m_All_Item_Update.begin() + i);
            continue;
        }
        item->Loop_Update();
    }
}

void Update_Manager::FixedUpdate() {
    for (k = static_cast<int>(m_All_Item_Update.size()) - 1; k >= 0; --k) {
        if (k >= static_cast<int>(m_All_Item_Update.size())) continue;
        Base_Update* item = m_All_Item_Update[static_cast<size_t>(k)].Get();
        if (!item) {
            m_All_Item_Update.erase(m_All_Item_Update.begin() + k);
            continue;
        }
        item->Loop_Fixed_Update();
    }
}
