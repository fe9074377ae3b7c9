/*
 * Update decides each frame from the game state and the saved flag whether the hint shows and how
 * high it sits, and SetShowing turns a change into a fade. The steered event sets the flag for
 * good, after which Update keeps the hint hidden.
 */
#include "ui/DragHintController.h"

#include "core/CONSTANTS.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "platform/store/Prefs.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"

void DragHintController::Awake() {
    rect_ = GetComponent<RectTransform>();
    done_ = Prefs::GetInt(kDoneKey, 0) != 0;
    // Matches showing_ = false; SetShowing skips calls that change nothing, so a visible start
    // would never be faded out.
    if (CanvasGroup* g = group.Get()) g->alpha = 0.0f;
    if (RectTransform* f = finger.Get()) {
        f->SetAnchoredPosition(Vec2(-220.0f, f->anchoredPosition().y));
        // Left to right and back, for as long as the hint lives.
        slide_ = Tweens::AnchorPosX(*f, 220.0f, 0.9f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    }
}

void DragHintController::OnEnable() {
    EventManager::StartListening(CONSTANTS::EVENT_PLAYER_STEERED, EventListener::Of(this, &DragHintController::OnSteered));
}

void DragHintController::OnDisable() {
    // Names the same object and method as OnEnable, so that the listener added there is the one
    // removed.
    EventManager::StopListening(CONSTANTS::EVENT_PLAYER_STEERED, EventListener::Of(this, &DragHintController::OnSteered));
}

void DragHintController::Update() {
    const GameState s = GameManager::CurrentState();
    SetShowing(!done_ && (s == GameState::MenuState || s == GameState::PlayState));
    // Under "TAP TO PLAY" in the menu; in play just above the tank, clear of it.
    if (RectTransform* r = rect_.Get()) {
        const float y = s == GameState::PlayState ? playY : menuY;
        if (r->anchoredPosition().y != y) r->SetAnchoredPosition(Vec2(r->anchoredPosition().x, y));
    }
}

void DragHintController::OnSteered() {
    if (done_) return;
    done_ = true;
    Prefs::SetInt(kDoneKey, 1);
    SetShowing(false);
}

void DragHintController::SetShowing(bool show) {
    // Update calls this each frame; without the check the fade would be killed and restarted every
    // time.
    if (show == showing_) return;
    showing_ = show;
    if (CanvasGroup* g = group.Get()) {
        Tweens::Kill(g);
        Tweens::Fade(*g, show ? 1.0f : 0.0f, 0.3f).SetUnscaled(true);
    }
}
