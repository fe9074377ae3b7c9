#pragma once
// Keeps a label in the player's language: it shows its term's translation when enabled and
// again whenever the language changes while it is enabled.
//
// Enabling it again (a banner shown once more) allocates nothing: the language listener is
// added once and kept until the component goes, and the label's string is written only when
// it differs from the translation, into the room it already has.
#include <string>

#include "platform/GameObject.h"
#include "platform/ui/Text.h"

class LocalizedText : public Component {
public:
    std::string term;
    Handle<Text> label;  // the Text on this object when not set

    void OnEnable() override;
    void OnDestroy() override;
    void Apply();

private:
    int listener_ = 0;
};
