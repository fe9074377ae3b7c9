#pragma once
// Application switches: the debug log, the frame rate, and development coin grants.
// Survives scene loads once started; a copy brought by a reload removes its object.
#include "core/Singleton.h"

class RootManager : public Singleton<RootManager> {
public:
    bool DisEnableLog = false;
    bool is_Full_Coin = false;
    bool is_Build_For_Marketing = false;
    // Read by nothing; kept with the scene's other switches.
    bool isTestAds = false;
    bool isTestInApp = false;
    bool isTestNotifile = false;
    bool is_Test_Level = false;
    int index_Level_Test = 0;

    void Awake() override;
    void Start() override;
};
