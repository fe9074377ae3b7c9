#include "ui/LocalizedText.h"

#include "platform/Engine.h"
#include "platform/localization/Localization.h"

void LocalizedText::OnEnable() {
    if (!label) label = GetComponent<Text>();
    if (!listener_)
        listener_ = Engine::Current().Module<Localization>().AddLanguageChangedListener([this] { Apply(); });
    Apply();
}

void LocalizedText::OnDisable() {
    if (listener_) Engine::Current().Module<Localization>().RemoveLanguageChangedListener(listener_);
    listener_ = 0;
}

void LocalizedText::Apply() {
    if (Text* t = label.Get()) t->SetText(Localization::Term(term));
}
