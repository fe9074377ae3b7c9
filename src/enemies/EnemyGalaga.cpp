#include "enemies/EnemyGalaga.h"

#include "platform/tween/Tweens.h"

void EnemyGalaga::StartAnimatingWithDelay(float delay) {
    startDelay = delay;
    // The drift of this life keeps the speed it was enabled with until the path runs; from
    // then on the path sets the position every frame.
    enemySpeed = 0.0f;
    pathTween.Kill();
    if (pathArray.empty()) return;
    pathTween = Tweens::Path(transform(), pathArray, kPathSeconds, PathType::Linear)
                    .SetEase(Ease::Linear)
                    .SetLookAhead(0.0f)
                    .SetDelay(delay)
                    .OnComplete([this] { gameObject().SetActive(false); });
}

void EnemyGalaga::OnEnemyDestroyed() {
    pathTween.Kill();
}

void EnemyGalaga::OnDisable() {
    EnemyNormal::OnDisable();
    // A copy that left early (destroyed, or swept away) must not be flown on in its next life.
    pathTween.Kill();
}
