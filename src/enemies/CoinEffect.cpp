/*
 * Animates a currency gain with pooled coin images that fly to a counter and raise it as they
 * land. The AddCoins overloads fill in the label, target, start point and callback, then meet in
 * StartFlight, which waits out the delay before Launch. Launch takes images from coinQueue and
 * Land puts them back, so the queue holds just the free ones. The landing that brings a flight's
 * count to zero goes to Finish, which sets the final amount and calls back.
 */
#include "enemies/CoinEffect.h"

#include <cstdlib>
#include <string>

#include "platform/Random.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"

void CoinEffect::Awake() {
    // Read once here; the coins do not follow a target that moves later.
    if (Transform* t = target.Get()) targetPosition = t->position();
    Transform* holder = m_Parent_Holder ? m_Parent_Holder.Get() : &transform();
    if (!animatedCoinTemplate.valid()) return;
    for (int i = 0; i < maxCoins; ++i) {
        GameObject* coin = Instantiate(animatedCoinTemplate, holder);
        if (!coin) break;
        coin->SetActive(false);
        coinQueue.emplace_back(coin);
    }
}

void CoinEffect::SetCoinNumber(int value) {
    coinNumber = value;
    if (Text* label = coinUIText.Get()) label->SetText(std::to_string(value));
}

// From 100 to 137 with maxCoins 10 the difference is 37, giving 10 coins of step 3: nine landings
// show 103 to 127 and the last one sets 137. From 100 to 104 only 4 coins fly, each adding 1.
void CoinEffect::Split(int maxCoins, int startCoin, int finalCoin, int& coins, int& step) {
    const int diff = std::abs(startCoin - finalCoin);
    coins = std::min(maxCoins, diff);
    // With no difference to show, a full handful still flies, with a step of 0.
    if (coins <= 0) coins = maxCoins;
    step = coins > 0 ? diff / coins : 0;
}

void CoinEffect::AddCoins(Vec3 collectedCoinPosition, int startCoin, int finalCoin,
                          std::function<void()> anim_Done) {
    m_Anim_Done = std::move(anim_Done);
    StartFlight(collectedCoinPosition, startCoin, finalCoin);
}

void CoinEffect::AddCoins(Text* _coinUIText, Vec3 collectedCoinPosition, int startCoin, int finalCoin,
                          std::function<void()> anim_Done) {
    coinUIText = _coinUIText;
    AddCoins(collectedCoinPosition, startCoin, finalCoin, std::move(anim_Done));
}

void CoinEffect::AddCoins(int startCoin, int finalCoin, std::function<void()> anim_Done) {
    const Vec3 start = m_Pos_Start ? m_Pos_Start->position() : transform().position();
    AddCoins(start, startCoin, finalCoin, std::move(anim_Done));
}

// The target and label given here are stored in the effect, so they also serve later calls that
// name none.
void CoinEffect::AddCoins(bool is_UI_In_Camera, Text* _coinUIText, Transform* newTarget, int startCoin,
                          int finalCoin, std::function<void()> anim_Done) {
    if (newTarget) {
        Camera* cam = Camera::main();
        targetPosition =
            (is_UI_In_Camera && cam) ? cam->WorldToScreenPoint(newTarget->position()) : newTarget->position();
    }
    if (_coinUIText) coinUIText = _coinUIText;
    AddCoins(startCoin, finalCoin, std::move(anim_Done));
}

void CoinEffect::StartFlight(Vec3 start, int startCoin, int finalCoin) {
    // Each request owns its callback, so a later request does not steal an earlier one's.
    std::function<void()> done = m_Anim_Done;
    Routine r;
    r.WaitRealtime(delayShowTime).Do([this, start, startCoin, finalCoin, done] {
        Launch(start, startCoin, finalCoin, done);
    });
    // An inactive effect runs no routine: the counter still ends where it was asked to.
    if (StartRoutine(std::move(r)) == 0) {
        Flight f{0, 0, finalCoin, done};
        Finish(f, *this);
    }
}

void CoinEffect::Launch(Vec3 start, int startCoin, int finalCoin, std::function<void()> done) {
    int n = 0, step = 0;
    Split(maxCoins, startCoin, finalCoin, n, step);
    // Shared by the landing callbacks, so the flight's count and callback live until its last coin
    // is down.
    auto flight = std::make_shared<Flight>(Flight{0, step, finalCoin, std::move(done)});
    SetCoinNumber(startCoin);
    for (int i = 0; i < n; ++i) {
        GameObject* coin = nullptr;
        // Handles whose image no longer exists are dropped from the queue on the way to a usable
        // one.
        while (!coin && !coinQueue.empty()) {
            coin = coinQueue.front().Get();
            coinQueue.pop_front();
        }
        if (!coin) continue;  // no free image: this coin is skipped
        coin->SetActive(true);
        const float s = Random::Range(-spread, spread);
        coin->transform().SetPosition(Vec3(start.x + s, start.y, start.z));
        const float duration = Random::Range(minAnimationDuration, maxAnimationDuration);
        // Counts coins really launched, not those planned: if 10 were wanted and 6 images were
        // free, the sixth landing finishes the flight.
        ++flight->remaining;
        Handle<GameObject> h(coin);
        Tweens::Move(coin->transform(), targetPosition, duration)
            .SetEase(easeType)
            .OnComplete([this, flight, h] { Land(flight, h.Get()); });
    }
    // With no coin in the air nothing would ever land, so the flight ends here.
    if (flight->remaining == 0) Finish(*flight, *this);
}

void CoinEffect::Land(const std::shared_ptr<Flight>& flight, GameObject* coin) {
    if (coin) {
        coin->SetActive(false);
        coinQueue.emplace_back(coin);
    }
    if (--flight->remaining > 0)
        SetCoinNumber(coinNumber + flight->step);
    else
        Finish(*flight, *this);
}

// The counter is set before the callback runs, so the callback already finds the final amount.
void CoinEffect::Finish(Flight& flight, CoinEffect& effect) {
    effect.SetCoinNumber(flight.finalCoin);
    if (flight.done) flight.done();
}
