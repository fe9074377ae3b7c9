#pragma once
// A component served by the update dispatcher instead of the engine's own per-frame call.
// It registers itself when it starts, if the dispatcher exists by then.
#include "platform/Component.h"

class Base_Update : public Component {
public:
    virtual void Loop_Update() {}
    virtual void Loop_Fixed_Update() {}

    void Start() override { Register_To_Base_Update(); }
    void Register_To_Base_Update();
};
