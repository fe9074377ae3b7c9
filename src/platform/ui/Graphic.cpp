/*
 * Finds the RectTransform of a graphic, and folds the canvas groups from an object up to its root
 * into one state.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/CanvasGroup.h"

RectTransform& Graphic::rectTransform() const {
    RectTransform* r = rect_.Get();
    if (!r) {
        r = gameObject().GetComponent<RectTransform>();
        if (!r) r = gameObject().AddComponent<RectTransform>();
        rect_ = r;
    }
    return *r;
}

void Graphic::Awake() {
    rectTransform();
}

CanvasGroupState CanvasGroupStateOf(const GameObject& go) {
    CanvasGroupState s;
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (!g || !g->enabled()) continue;
            // Two groups at 0.5 scale alpha by 0.25. One false flag on the path decides the
            // result, whatever the other groups say.
            s.alpha *= g->alpha;
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
        }
    }
    return s;
}
