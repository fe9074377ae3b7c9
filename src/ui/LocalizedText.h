#pragma once
// Keeps a label in the player's language: it shows its term's translation when enabled and
// again whenever the language changes while it is enabled.
#include <string>

#include "platform/GameObject.h"
#include "platform/ui/Text.h"

class LocalizedText : public Component {
public:
    std::string term;
    Handle<Text> label;  // the Text on this object when not set

    void OnEnable() override;
    void OnDisable() override;
    void Apply();

private:
    int listener_ = 0;
};
