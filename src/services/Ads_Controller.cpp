/*
 * Answers ad requests on the spot, showing nothing.
 */
#include "services/Ads_Controller.h"

bool Ads_Controller::Is_Avable_Video() {
    return false;
}

// Calling an empty std::function throws, hence the test.
void Ads_Controller::Show_Video_Reward(const std::function<void(bool)>& callback) {
    if (callback) callback(false);
}

void Ads_Controller::Show_Intertital(bool, bool, const std::function<void()>& callback) {
    if (callback) callback();
}
