#include "persistence/Bool_Global_Variable.h"

#include <algorithm>

#include "platform/Log.h"

int Bool_Global_Variable::Event::AddListener(std::function<void()> listener) {
    const int id = nextId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void Bool_Global_Variable::Event::RemoveListener(int id) {
    listeners_.erase(
        std::remove_if(listeners_.begin(), listeners_.end(), [id](const auto& l) { return l.first == id; }),
        listeners_.end());
}

void Bool_Global_Variable::Event::Invoke() {
    const auto snapshot = listeners_;
    for (const auto& [id, fn] : snapshot) {
        const bool stillThere = std::any_of(listeners_.begin(), listeners_.end(),
                                            [id = id](const auto& l) { return l.first == id; });
        if (stillThere && fn) fn();
    }
}

void Bool_Global_Variable::SetValue(bool value) {
    m_Value = value;
    if (m_EnableDebugging) Debug::Log(std::string("Value was changed : ") + (value ? "True" : "False"));
    OnValueChanged.Invoke();
}
