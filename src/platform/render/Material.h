#pragma once
// How a surface looks: base colour (alpha < 1 draws it blended, after the opaque ones),
// emission colour added on top of lighting (black = none; the hit blink tweens it to white),
// and whether it casts a shadow. Game code also addresses the colours by their property
// names ("_Color", "_EmissionColor"), and may keep other named colours/vectors that this
// renderer stores but does not draw (texture offsets and scroll vectors of textured looks).
#include <map>
#include <memory>
#include <string>

#include "platform/Math.h"

class Material {
public:
    Material() = default;
    explicit Material(const Color& color, const Color& emission = Color::Black())
        : color(color), emissionColor(emission) {}

    Color color = Color::White();
    Color emissionColor = Color::Black();
    bool castShadows = true;
    // Lit by the light and ambient; unlit draws the plain colour (glows, UI-like props).
    bool lit = true;
    // The look's name; kept for game code that swaps shaders, the renderer has one lit look.
    std::string shader = "Standard";
    Vec2 mainTextureOffset{0, 0};
    Vec2 mainTextureScale{1, 1};

    bool transparent() const { return color.a < 0.999f; }

    // Named colours: "_Color" and "_EmissionColor" are the two fields above; any other name
    // is kept as is. An unknown name reads as black.
    void SetColor(const std::string& name, const Color& value);
    Color GetColor(const std::string& name) const;
    bool HasProperty(const std::string& name) const;
    void SetVector(const std::string& name, const Vec4& value);
    Vec4 GetVector(const std::string& name) const;

    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

private:
    std::map<std::string, Color> colors_;
    std::map<std::string, Vec4> vectors_;
};
