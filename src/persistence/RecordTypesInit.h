#pragma once
// Scene set-up: registers every game record type when it is created, before any record is
// read, and removes its own scene object when its first frame starts.
#include "platform/Component.h"

class RecordTypesInit : public Component {
public:
    void Awake() override;
    void Start() override;
};
