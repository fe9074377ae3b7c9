#include "ui/DisplayUtilities.h"

#include "platform/render/Animator.h"

void TitleController::Start() {
    Invoke("TransitionIn", 0.5f, [this] {
        if (Animator* a = GetComponent<Animator>()) a->SetTrigger("TransitionIn");
    });
}

void AutoDestructParticle::Start() {
    Invoke("AutoDestruct", 3.0f, [this] { Destroy(&gameObject()); });
}
