#include "enemies/ExtraScoreController.h"

void ExtraScoreController::SetColor(ScoreType scoreType) {
    const size_t i = static_cast<size_t>(scoreType);
    if (i < colorList.size()) color = colorList[i];
}

void ExtraScoreController::OnEnable() {
    // The popup returns to its list by deactivating itself.
    Invoke("Hide", lifetime, [this] { gameObject().SetActive(false); });
}

void ExtraScoreController::OnDisable() { CancelInvoke("Hide"); }
