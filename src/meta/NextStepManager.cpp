/*
 * Chooses and moves the cards of the result screen. Awake gathers the candidates once;
 * DecideNextSteps must run before the two animation methods, which work on the list it fills. The
 * order in the hierarchy is the priority, since the search ends at the third card that agrees.
 */
#include "meta/NextStepManager.h"

#include "audio/SoundManager.h"
#include "meta/NextStep.h"
#include "platform/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/RectTransform.h"

namespace {
// Walks depth first, so a card comes before cards nested below it and before its later siblings.
void Collect(Transform& t, std::vector<Handle<NextStep>>& out) {
    for (Transform* child : t.children()) {
        if (NextStep* step = child->gameObject().GetComponent<NextStep>()) out.emplace_back(step);
        Collect(*child, out);
    }
}
}  // namespace

void NextStepManager::Awake() {
    possibleNextSteps.clear();
    Collect(transform(), possibleNextSteps);
}

void NextStepManager::DecideNextSteps() {
    activeNextSteps.clear();
    for (const auto& h : possibleNextSteps) {
        NextStep* step = h.Get();
        if (!step) continue;
        // Asked only until three cards are chosen, because ShouldShow may also redraw a card.
        if (step->ShouldShow()) {
            step->gameObject().SetActive(true);
            activeNextSteps.emplace_back(step);
            if (activeNextSteps.size() >= 3) break;  // the rest keep their state
        } else {
            step->gameObject().SetActive(false);
        }
    }
}

void NextStepManager::AnimateNextStep() {
    // The delay grows by 0.1 s per card: 0.25, 0.35 and 0.45 s for three cards.
    for (size_t i = 0; i < activeNextSteps.size(); ++i)
        if (NextStep* step = activeNextSteps[i].Get()) step->SlidesInWithDelay(static_cast<float>(i) * 0.1f + 0.25f);
}

void NextStepManager::HideNextSteps() {
    for (size_t i = 0; i < activeNextSteps.size(); ++i) {
        NextStep* step = activeNextSteps[i].Get();
        RectTransform* card = step ? step->nextStepObj.Get() : nullptr;
        if (!card) continue;
        // Stops a slide-in that may still be running, so the card heads only for the right side.
        // The cards leave in the same order and with the same delays as they came.
        Tweens::Kill(card);
        Tweens::AnchorPosX(*card, 2000.0f, 0.2f)
            .SetDelay(static_cast<float>(i) * 0.1f + 0.25f)
            .SetEase(Ease::InBack)
            .OnStart([] { SoundManager::PlaySwooshSFX(); });
    }
}
