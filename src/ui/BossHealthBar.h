#pragma once
// The boss fight on the HUD: a wide health bar at the top of the field while a boss lives,
// and the "LEVEL CLEAR" moment when one falls ("ShootBoss"). It only reads: the boss whose
// fight is on (EnemyBoss::current) and its HP; nothing here changes the fight.
#include "platform/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"

class BossHealthBar : public Component {
public:
    Handle<GameObject> bar;         // the bar group, shown while a boss lives
    Handle<Image> fill;             // its filled image
    Handle<GameObject> levelClear;  // the "LEVEL CLEAR" banner
    // Hidden while the bar shows, which takes its place: the level label. The bar stays
    // inside the HUD's top band, so a boss below it is seen whole.
    Handle<GameObject> givesWayToBar;
    float clearSeconds = 2.5f;      // how long the banner stays

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    // The fill the bar shows now (0..1).
    float shownFill() const { return shown_; }

private:
    void BossFell();
    float shown_ = 1.0f;
    Sequence clearTween_;
};
