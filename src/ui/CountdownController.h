#pragma once
// The 3-2-1 resume countdown, 0.7 s a number on unscaled time (time is frozen meanwhile).
#include <string>

#include "platform/GameObject.h"

class CountdownController : public Component {
public:
    static constexpr float kStepSeconds = 0.7f;
    void StartCountingDown();
    std::string shownText;  // the number on screen (the label comes with the screens work)
};
