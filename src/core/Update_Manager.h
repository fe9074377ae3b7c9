#pragma once
// Optional update dispatcher: calls Loop_Update / Loop_Fixed_Update on every registered
// Base_Update. Both loops walk the list from the end, so an entry found destroyed is removed
// at its index without skipping the others, in the same frame it is first seen.
#include <vector>

#include "core/Base_Update.h"
#include "core/Singleton.h"

class Update_Manager : public Singleton<Update_Manager> {
public:
    void Register_Update(Base_Update* item);
    void Update() override;
    void FixedUpdate() override;

    std::vector<Handle<Base_Update>> m_All_Item_Update;
    int i = 0;
    int k = 0;
};
