#include "ui/CountdownController.h"

#include "core/GameManager.h"

void CountdownController::StartCountingDown() {
    CancelInvoke();
    shownText = std::string(1, '3');
    InvokeUnscaled("Two", kStepSeconds, [this] { shownText = std::string(1, '2'); });
    InvokeUnscaled("One", 2 * kStepSeconds, [this] { shownText = std::string(1, '1'); });
    InvokeUnscaled("Done", 3 * kStepSeconds, [this] {
        shownText.clear();
        GameManager::CountdownResumeCompleted();
        gameObject().SetActive(false);
    });
}
