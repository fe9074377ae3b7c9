#pragma once
// A bolt pickup: behaves like a coin but pays bolts and shows no coin popup.
#include "enemies/CoinController.h"

class GemController : public CoinController {
public:
    void DeliverValueToGM() override;
};
