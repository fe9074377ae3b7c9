#pragma once
// The scrolling ground: its chunks and the scroll that carries the playfield.
#include "platform/GameObject.h"

class GroundManager : public Component {
public:
    void CheckChunks();
    void StartScrolling();
};
