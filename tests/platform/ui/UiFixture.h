#pragma once
// A fresh engine with one screen-space canvas, and helpers to build UI under it.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

class UiFixture : public ::testing::Test {
protected:
    explicit UiFixture(Vec2 screen = {1080, 1920}) {
        ui().SetScreenSize(screen);
        canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    }
    UiSystem& ui() { return engine.Module<UiSystem>(); }
    RectTransform& root() { return canvas->rectTransform(); }

    // A UI object with anchors, pivot, anchored position and size.
    RectTransform* Make(const std::string& name, RectTransform* parent, Vec2 anchorMin, Vec2 anchorMax,
                        Vec2 pivot, Vec2 pos, Vec2 size) {
        RectTransform* rt = CreateUiObject(name, parent);
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }
    // A full-rectangle image centred at `pos` (canvas centre origin) of `size`.
    Image* Box(const std::string& name, RectTransform* parent, Vec2 pos, Vec2 size) {
        RectTransform* rt = Make(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
        return rt->gameObject().AddComponent<Image>();
    }

    Engine engine;
    Canvas* canvas = nullptr;
};

inline void ExpectRectNear(const UiRect& a, const UiRect& b, float tol = 0.01f) {
    EXPECT_NEAR(a.xMin, b.xMin, tol);
    EXPECT_NEAR(a.yMin, b.yMin, tol);
    EXPECT_NEAR(a.width, b.width, tol);
    EXPECT_NEAR(a.height, b.height, tol);
}
