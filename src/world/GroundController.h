#pragma once
// One ground segment (50 units along z). It shows one of two looks, chosen by the parity of
// the level (look 0 on odd levels, look 1 on even ones), and can carry a transition piece in
// place of the part of its look that swaps.
#include <array>

#include "platform/GameObject.h"

class GroundController : public Component {
public:
    std::array<Handle<GameObject>, 2> chunks;       // the scenery of look 0 and look 1
    std::array<Handle<GameObject>, 2> chunkToSwap;  // the part of each look a transition replaces
    int activeChunk = 0;
    Handle<GameObject> transitionObject;

    void Start() override;
    void UpdateChunks();
    // Puts input[activeChunk] here in place of this look's swap part.
    void CreateTransition(const std::array<Handle<GameObject>, 2>& input);
    float GetZPositionOfTransition() const;
};
