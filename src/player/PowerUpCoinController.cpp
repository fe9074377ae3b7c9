/*
 * Collects the coins below this object once in Awake, then releases them in that order on reveal.
 */
#include "player/PowerUpCoinController.h"

#include "enemies/CoinController.h"
#include "platform/tween/Tweens.h"

namespace {
void Gather(Transform& t, std::vector<Handle<CoinController>>& out) {
    for (Transform* child : t.children()) {
        // Parents come before their children, and this order sets the reveal delays.
        if (CoinController* c = child->gameObject().GetComponent<CoinController>()) out.emplace_back(c);
        Gather(*child, out);
    }
}
}  // namespace

void PowerUpCoinController::Awake() {
    coinList.clear();
    Gather(transform(), coinList);
}

void PowerUpCoinController::RevealCoins() {
    for (size_t i = 0; i < coinList.size(); ++i) {
        CoinController* coin = coinList[i].Get();
        if (!coin) continue;
        // Detached before the bundle is squashed, or the coins would flatten with it. The tenth
        // coin waits 9 * 0.03 = 0.27 s.
        coin->transform().SetParent(nullptr, true);  // keeps its place in the world
        coin->transform().SetLocalScale(Vec3(0.0f));
        coin->gameObject().SetActive(true);
        coin->ShowUpWithDelay(static_cast<float>(i) * 0.03f);
    }
    Tweens::ScaleY(transform(), 0.1f, 0.2f);
}
