#pragma once
// The scene's sun: one directional light shining along its transform's +z. The renderer
// uses the first enabled one (RenderWorld::MainLight) plus the world's ambient colour;
// shadows are drawn only when the light asks for them and the quality level allows.
#include "platform/Component.h"
#include "platform/render/RenderWorld.h"

enum class LightShadows { None, Hard, Soft };

class Light : public Component {
public:
    ~Light() override;

    Color color = Color::White();
    float intensity = 1.0f;
    LightShadows shadows = LightShadows::Hard;
    float shadowStrength = 0.6f;  // 0 = invisible shadow, 1 = black

    // Unit vector the light travels along.
    Vec3 direction() const;

    RenderSlot& renderSlot() { return slot_; }
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderSlot slot_;
};
