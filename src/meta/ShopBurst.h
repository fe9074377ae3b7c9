#pragma once
// The burst behind a granted shop pack: each time its object is activated it flares out from
// small to large while fading, then deactivates itself, ready for the next grant.
#include "platform/GameObject.h"

class Image;

class ShopBurst : public Component {
public:
    Handle<Image> flare;
    float startAlpha = 0.7f;
    float startScale = 0.3f;
    float endScale = 1.8f;
    float duration = 0.6f;

    void OnEnable() override;
};
