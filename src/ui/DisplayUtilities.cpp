/*
 * Independent helpers that share no state: two act after a delay through Invoke, one hooks into an
 * animator state's exit, and the others copy mesh settings or derive a size from the main camera.
 */
#include "ui/DisplayUtilities.h"

#include "platform/input/Input.h"
#include "platform/render/Camera.h"

void TitleController::Start() {
    Invoke("TransitionIn", 0.5f, [this] {
        if (Animator* a = GetComponent<Animator>()) a->SetTrigger("TransitionIn");
    });
}

void AutoDisable::OnStateExit(Animator& animator) {
    animator.gameObject().SetActive(false);
}

AnimatorState& AutoDisable::Attach(AnimatorState& state, Animator& animator) {
    Handle<Animator> h = &animator;
    std::function<void()> before = state.onExit;
    // Chains the exit callback already set on the state and runs it first, while the object is
    // still active.
    state.onExit = [h, before] {
        if (before) before();
        if (Animator* a = h.Get()) OnStateExit(*a);
    };
    return state;
}

void UI3DMesh::OnEnable() {
    Apply();
}
void UI3DMesh::OnValidate() {
    Apply();
}

void UI3DMesh::Apply() {
    appliedMesh_ = TheMesh;
    appliedMaterials_ = Materials;
}

void FillScreenBackground::Start() {
    Camera* cam = Camera::main();
    if (!cam) return;
    const Vec3 corner = cam->ScreenToWorldPoint(
        Vec3(static_cast<float>(Input::screenWidth()), static_cast<float>(Input::screenHeight()), 0.0f));
    // Doubling the top right corner gives the full extent only for a camera centred on the origin:
    // a corner at (5, 8) gives 10 x 16.
    size = Vec2(2.0f * corner.x, 2.0f * corner.y);
}

void FillScreenBackground::ResizeBackground() {
    Camera* cam = Camera::main();
    if (!cam || spriteSize.x <= 0.0f || spriteSize.y <= 0.0f || Input::screenHeight() <= 0) return;
    const float ortho = cam->orthographicSize;
    const float w = static_cast<float>(Input::screenWidth()), h = static_cast<float>(Input::screenHeight());
    // Visible size over sprite size: with ortho 5, a 1000 x 2000 screen and a 2 x 2 sprite, the
    // scale is 2.5 by 5, covering 5 x 10 units.
    transform().SetLocalScale(
        Vec3(4.0f * ortho / h * w / spriteSize.x * 0.5f, 4.0f * ortho / spriteSize.y * 0.5f, 1.0f));
}

void AutoDestructParticle::Start() {
    Invoke("AutoDestruct", 3.0f, [this] { Destroy(&gameObject()); });
}
