#pragma once
// The ad facade: rewarded videos, interstitials and banners. No ad provider is connected in
// this version, so nothing is ever available; every operation returns at once and a
// callback is called exactly once, synchronously. A provider attached later keeps that
// shape: Show_Video_Reward calls back once, with true only for a video watched to the end.
#include <functional>

class Ads_Controller {
public:
    static bool Is_Avable_Video();
    static void Show_Video_Reward(const std::function<void(bool)>& callback);
    static void Show_Intertital(bool isInGame, bool isWin, const std::function<void()>& callback);
    static void Show_Banner() {}
    static void Hide_Banner() {}
    static void Show_Rate_App() {}
};
