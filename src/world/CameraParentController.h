#pragma once
// A camera rig's parent that can shake on its own (2 s, unscaled time, fading out).
#include "platform/GameObject.h"

class CameraParentController : public Component {
public:
    void ShakeCamera();
};
