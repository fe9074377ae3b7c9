#include "meta/Version.h"

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/localization/Localization.h"
#include "platform/ui/Text.h"

void Version::Start() {
    Refresh();
}

// Listening from every enable, not only from creation: a label closed and opened again with
// its page must still follow the language.
void Version::OnEnable() {
    if (!listener_)
        listener_ = Engine::Current().Module<Localization>().AddLanguageChangedListener([this] { Refresh(); });
    Refresh();
}

void Version::OnDisable() {
    StopListening();
}

void Version::OnDestroy() {
    StopListening();
}

void Version::StopListening() {
    if (Engine* e = Engine::CurrentOrNull(); e && listener_) e->Module<Localization>().RemoveLanguageChangedListener(listener_);
    listener_ = 0;
}

void Version::Refresh() {
    if (Text* t = GetComponent<Text>()) t->SetText(Localization::Term("Car") + " v" + Application::version());
}
