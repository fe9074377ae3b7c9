/*
 * Ties a delayed banner request to the component being enabled: enabling cancels any pending retry
 * before scheduling one, so quick toggling cannot stack requests, and disabling withdraws it.
 */
#include "services/CheckShowBanner.h"

#include "core/RootManager.h"
#include "services/Ads_Controller.h"

namespace {
constexpr const char* kRetry = "Retry_Show_Banner";
}

void CheckShowBanner::OnEnable() {
    const RootManager* root = RootManager::Instance.Get();
    if (root && root->is_Build_For_Marketing) return;
    CancelInvoke(kRetry);
    Invoke(kRetry, 3.0f, [this] { Retry_Show_Banner(); });
}

void CheckShowBanner::OnDisable() {
    CancelInvoke(kRetry);
}

void CheckShowBanner::Retry_Show_Banner() {
    ++retries;
    Ads_Controller::Show_Banner();
}
