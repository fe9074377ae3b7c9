#pragma once
// Flies a handful of coin images from a start point to a currency counter while the counter
// climbs: n coins (at most maxCoins), each adding an even step as it lands, the last one
// setting the final amount exactly and calling back. The images are made once, when the
// effect is created, and shared by every flight; overlapping requests each keep their own
// count and callback. A coin that finds no free image is not flown (and not waited for).
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Prefab.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Text.h"

class CoinEffect : public Component {
public:
    // --- template values ---
    int maxCoins = 10;
    Prefab animatedCoinTemplate;
    Handle<Transform> m_Parent_Holder;  // the effect itself when empty
    Handle<Transform> m_Pos_Start;
    Handle<Transform> target;
    float spread = 100.0f;
    float minAnimationDuration = 0.5f;
    float maxAnimationDuration = 1.0f;
    Ease easeType = Ease::InOutQuad;
    float delayShowTime = 0.0f;  // real seconds before the coins start
    Handle<Text> coinUIText;

    // --- state ---
    std::deque<Handle<GameObject>> coinQueue;  // free images
    Vec3 targetPosition{0, 0, 0};
    std::function<void()> m_Anim_Done;

    int CoinNumber() const { return coinNumber; }
    void SetCoinNumber(int value);

    void AddCoins(Vec3 collectedCoinPosition, int startCoin, int finalCoin, std::function<void()> anim_Done);
    void AddCoins(Text* _coinUIText, Vec3 collectedCoinPosition, int startCoin, int finalCoin,
                  std::function<void()> anim_Done);
    void AddCoins(int startCoin, int finalCoin, std::function<void()> anim_Done);
    void AddCoins(bool is_UI_In_Camera, Text* _coinUIText, Transform* target, int startCoin, int finalCoin,
                  std::function<void()> anim_Done);

    void Awake() override;

    // How a flight splits the difference: the number of coins and what each adds.
    static void Split(int maxCoins, int startCoin, int finalCoin, int& coins, int& step);

private:
    struct Flight {
        int remaining = 0;
        int step = 0;
        int finalCoin = 0;
        std::function<void()> done;
    };
    void StartFlight(Vec3 start, int startCoin, int finalCoin);
    void Launch(Vec3 start, int startCoin, int finalCoin, std::function<void()> done);
    void Land(const std::shared_ptr<Flight>& flight, GameObject* coin);
    static void Finish(Flight& flight, CoinEffect& effect);

    int coinNumber = 0;
};
