/*
 * Registers one language callback on the first enable; that callback and each enable both go
 * through Apply.
 */
#include "ui/LocalizedText.h"

#include "platform/Engine.h"
#include "platform/localization/Localization.h"

void LocalizedText::OnEnable() {
    if (!label) label = GetComponent<Text>();
    if (!listener_)
        listener_ = Engine::Current().Module<Localization>().AddLanguageChangedListener([this] {
            // A label hidden now is brought up to date when it is shown again.
            if (isActiveAndEnabled()) Apply();
        });
    Apply();
}

void LocalizedText::OnDestroy() {
    // The callback captures this, so it must not outlive the component; 0 stands for no
    // registration.
    if (listener_) Engine::Current().Module<Localization>().RemoveLanguageChangedListener(listener_);
    listener_ = 0;
}

void LocalizedText::Apply() {
    Text* t = label.Get();
    if (!t) return;
    const std::string& translated = Engine::Current().Module<Localization>().TranslationOf(term);
    if (t->text != translated) t->text.assign(translated);
}
