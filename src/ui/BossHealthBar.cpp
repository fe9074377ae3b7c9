/*
 * Drives the boss bar and the level-clear banner independently. Update polls the current boss each
 * frame, toggling the bar and easing its fill, while the banner waits for the M_SHOOT_BOSS event
 * and then plays a tween sequence that ends by hiding it.
 */
#include "ui/BossHealthBar.h"

#include "core/CONSTANTS.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "enemies/EnemyBoss.h"
#include "platform/Time.h"
#include "platform/tween/Tweens.h"

void BossHealthBar::Awake() {
    if (GameObject* b = bar.Get()) b->SetActive(false);
    if (GameObject* c = levelClear.Get()) c->SetActive(false);
    EventManager::StartListening(CONSTANTS::M_SHOOT_BOSS, EventListener::Of(this, &BossHealthBar::BossFell));
}

void BossHealthBar::OnDestroy() {
    EventManager::StopListening(CONSTANTS::M_SHOOT_BOSS, EventListener::Of(this, &BossHealthBar::BossFell));
    clearTween_.Kill();
}

void BossHealthBar::Update() {
    EnemyBoss* boss = EnemyBoss::current.Get();
    const bool fighting = boss && boss->gameObject().activeInHierarchy() && !boss->destroyed &&
                          GameManager::CurrentState() != GameState::MenuState;
    if (GameObject* b = bar.Get(); b && b->activeSelf() != fighting) {
        b->SetActive(fighting);
        // Snaps the fill when the bar toggles, so a new fight doesn't ease from the last boss's
        // leftover value.
        shown_ = fighting ? boss->HealthFraction() : 1.0f;
        if (GameObject* label = givesWayToBar.Get()) label->SetActive(!fighting);
    }
    if (!fighting) return;
    // Eases toward the boss's HP over about a tenth of a second, on unscaled time so a pause
    // shows where it stands.
    const float target = boss->HealthFraction();
    // A 1/60 s frame closes 0.2 of the gap; the clamp makes frames over 1/12 s land on the target
    // instead of overshooting.
    shown_ += (target - shown_) * Mathf::Clamp01(Time::unscaledDeltaTime() * 12.0f);
    if (Image* f = fill.Get()) f->fillAmount = shown_;
}

void BossHealthBar::BossFell() {
    GameObject* c = levelClear.Get();
    if (!c) return;
    c->SetActive(true);
    Transform& t = c->transform();
    t.SetLocalScale(Vec3(0.3f));
    // Stops an earlier sequence, whose final callback would otherwise hide the banner early.
    clearTween_.Kill();
    clearTween_ = Tweens::NewSequence();
    clearTween_.Append(Tweens::Scale(t, 1.0f, 0.35f).SetEase(Ease::OutBack));
    clearTween_.AppendInterval(clearSeconds);
    clearTween_.Append(Tweens::Scale(t, 0.0f, 0.25f).SetEase(Ease::InBack));
    // The callback runs later, so it holds a handle and checks it in case the banner is gone.
    Handle<GameObject> h(c);
    clearTween_.AppendCallback([h] {
        if (GameObject* g = h.Get()) g->SetActive(false);
    });
    clearTween_.SetTarget(this);
}
