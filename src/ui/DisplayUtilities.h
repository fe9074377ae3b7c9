#pragma once
// Small display helpers of the screens: the title's delayed entrance, an animation state that
// hides its object on leaving, a mesh shown on the canvas, a background sized to the camera's
// view and the clean-up of one-shot effects.
#include <memory>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/render/Animator.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/ui/Graphic.h"

// Sets the "TransitionIn" trigger on its object's animator 0.5 s after it starts.
class TitleController : public Component {
public:
    void Start() override;
};

// An animation-state behaviour: leaving the state deactivates the animated object.
// Attach wraps a state's exit callback before the state is added to its animator.
struct AutoDisable {
    static void OnStateExit(Animator& animator);
    static AnimatorState& Attach(AnimatorState& state, Animator& animator);
};

// A mesh on the canvas with its list of materials, (re)applied whenever the element is
// enabled or edited. The canvas draws flat shapes only, so the applied mesh is kept for a
// renderer that can draw it; nothing is drawn for it today.
class UI3DMesh : public Graphic {
public:
    std::shared_ptr<const Mesh> TheMesh;
    std::vector<std::shared_ptr<Material>> Materials;

    void OnEnable() override;
    // After editing TheMesh or Materials.
    void OnValidate();
    void Populate(UiDrawList&, const UiElementState&) override {}
    bool HitsLocal(Vec2, const UiRect&) const override { return false; }

    const std::shared_ptr<const Mesh>& appliedMesh() const { return appliedMesh_; }
    const std::vector<std::shared_ptr<Material>>& appliedMaterials() const { return appliedMaterials_; }

private:
    void Apply();
    std::shared_ptr<const Mesh> appliedMesh_;
    std::vector<std::shared_ptr<Material>> appliedMaterials_;
};

// Sizes a background to the whole visible area of an orthographic main camera. `size` is
// the drawn size of a sliced background (world units); ResizeBackground instead scales a
// simple one whose sprite measures `spriteSize`.
class FillScreenBackground : public Component {
public:
    Vec2 size{1.0f, 1.0f};
    Vec2 spriteSize{1.0f, 1.0f};

    void Start() override;
    void ResizeBackground();
};

// One-shot effects remove themselves 3 s after they start.
class AutoDestructParticle : public Component {
public:
    void Start() override;
};
