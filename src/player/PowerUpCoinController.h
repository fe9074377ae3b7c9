#pragma once
// A coin burst: a bundle of coins held as children that, when revealed, are let go into the
// field where they sit, each growing in 0.03 s after the one before, while the bundle itself
// squashes flat.
#include <vector>

#include "platform/GameObject.h"

class CoinController;

class PowerUpCoinController : public Component {
public:
    std::vector<Handle<CoinController>> coinList;  // every coin child, inactive ones too

    void Awake() override;
    void RevealCoins();
};
