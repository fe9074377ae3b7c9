#pragma once
// Drop shadow and outline effects for the graphics on the same object (a button's front
// plate outline, shadowed labels). A Shadow draws one copy of the graphic behind it, moved
// by effectDistance (canvas units) in effectColor; an Outline draws four, moved diagonally
// each way. With useGraphicAlpha the copies fade with the graphic.
#include "platform/GameObject.h"
#include "platform/Math.h"

class Shadow : public Component {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vec2 effectDistance{1, -1};
    bool useGraphicAlpha = true;
    // The offsets of the copies, drawn in this order before the graphic.
    virtual int CopyCount() const { return 1; }
    virtual Vec2 CopyOffset(int) const { return effectDistance; }
};

class Outline : public Shadow {
public:
    int CopyCount() const override { return 4; }
    Vec2 CopyOffset(int i) const override {
        const Vec2 d = effectDistance;
        const Vec2 signs[4] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
        return {d.x * signs[i].x, d.y * signs[i].y};
    }
};
