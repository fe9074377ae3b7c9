/*
 * Builds the countdown as one sequence of three equal steps and a final callback that resumes play
 * and hides the object. The sequence is kept so that a restart or OnDisable can stop it before
 * that callback.
 */
#include "ui/CountdownController.h"

#include "core/GameManager.h"
#include "platform/tween/Tweens.h"

void CountdownController::StartCountingDown() {
    // Without this, a second call would leave two countdowns running, each resuming play.
    sequence_.Kill();
    Text* label = countdownText.Get();
    Sequence s = Tweens::NewSequence();
    for (const char* number : {"3", "2", "1"}) {
        s.AppendCallback([label, number] {
            if (!label) return;
            label->SetText(number);
            label->transform().SetLocalScale(Vec3(1.0f));
        });
        // Without a label the step still lasts as long, so play resumes at the same time.
        if (label)
            s.Append(Tweens::Scale(label->transform(), 0.0f, kStepSeconds));
        else
            s.AppendInterval(kStepSeconds);
    }
    s.AppendCallback([this] {
        GameManager::CountdownResumeCompleted();
        gameObject().SetActive(false);
    });
    s.SetUnscaled(true).SetTarget(this);
    sequence_ = s;
}

// A restart or page change that hides the countdown must not resume play later.
void CountdownController::OnDisable() {
    sequence_.Kill();
}
