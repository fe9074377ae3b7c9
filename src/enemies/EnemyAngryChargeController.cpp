/*
 * Runs a marker repeatedly down a lane and hides the warning images when the last run ends or the
 * owner stops it.
 */
#include "enemies/EnemyAngryChargeController.h"

#include "platform/tween/Tweens.h"

void EnemyAngryChargeController::ShowImages(bool shown) {
    for (const auto& image : chargeImages)
        if (GameObject* g = image.Get()) g->SetActive(shown);
}

void EnemyAngryChargeController::AnimatingChargeImage() {
    ShowImages(false);
    chargeTween0.Kill();
    GameObject* marker = chargeImages.empty() ? nullptr : chargeImages[0].Get();
    if (!marker) return;
    Transform& t = marker->transform();
    // Put it at the start now too, so the first run starts there whatever the sequence reads.
    t.SetLocalPosition(Vec3(0, 0, kRunStartZ));
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::LocalMoveZ(t, kRunEndZ, kRunSeconds).SetEase(Ease::Linear));
    s.SetLoops(kRuns, LoopType::Restart);
    s.OnStart([this, &t] {
        ShowImages(true);
        t.SetLocalPosition(Vec3(0, 0, kRunStartZ));
    });
    // Five runs of 0.35 s end at 1.75 s, a quarter second before the charging enemy's 2 s wind-up
    // does.
    s.OnComplete([this] { TurnOff(); });
    s.SetTarget(this);
    chargeTween0 = s;
}

void EnemyAngryChargeController::TurnOff() {
    // The sequence goes first, since its start callback could otherwise show the images again.
    chargeTween0.Kill();
    ShowImages(false);
}
