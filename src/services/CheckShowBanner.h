#pragma once
// On screens that carry an ad banner: while enabled it asks again every 3 s for a banner
// (none is ever shown in this version); marketing builds never ask.
#include "platform/GameObject.h"

class CheckShowBanner : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void Retry_Show_Banner();
    int retries = 0;  // banner requests made (diagnostics)
};
