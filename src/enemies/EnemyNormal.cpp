/*
 * Sets up a normal enemy's renderer, idle animation and health bar, and places it in its slot or
 * drops it in.
 */
#include "enemies/EnemyNormal.h"

#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"

void EnemyNormal::OnAwakeFunction() {
    myRenderer = GetComponentInChildren<MeshRenderer>(true);
    if (Animator* animator = GetComponentInChildren<Animator>(true)) animator->Play("Idle_Baddy");
    SetupHealthBar();
}

void EnemyNormal::SetInitialPosition(Vec3 localPos, bool shouldFlyDown) {
    if (!shouldFlyDown) {
        transform().SetLocalPosition(localPos);
        return;
    }
    // Drops in from above while the drift already carries it down the screen.
    transform().SetLocalPosition(Vec3(localPos.x, 20.0f, localPos.z));
    // Only y is tweened, leaving x and z free for the drift.
    Tweens::MoveY(transform(), 0.0f, 0.75f).SetEase(Ease::OutQuart);
}
