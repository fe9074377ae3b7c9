/*
 * Keeps a listener list that may change while it is being walked. Removal marks an entry's id, and
 * DropRemoved erases marked entries only when no Invoke is running, which the nesting count tells.
 * SetValue stores before it invokes, so listeners read the new value.
 */
#include "persistence/Bool_Global_Variable.h"

#include <algorithm>

#include "platform/Log.h"

int Bool_Global_Variable::Event::AddListener(std::function<void()> listener) {
    const int id = nextId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void Bool_Global_Variable::Event::RemoveListener(int id) {
    // Marked entries carry this id, so it must not be searched for as if it named a listener.
    if (id == kRemoved) return;
    for (auto& l : listeners_)
        if (l.first == id) {
            l.first = kRemoved;
            removedWhileInvoking_ = true;
        }
    if (invoking_ == 0) DropRemoved();
}

void Bool_Global_Variable::Event::RemoveAllListeners() {
    for (auto& l : listeners_) l.first = kRemoved;
    removedWhileInvoking_ = true;
    if (invoking_ == 0) DropRemoved();
}

size_t Bool_Global_Variable::Event::listenerCount() const {
    return static_cast<size_t>(
        std::count_if(listeners_.begin(), listeners_.end(), [](const auto& l) { return l.first != kRemoved; }));
}

void Bool_Global_Variable::Event::DropRemoved() {
    if (!removedWhileInvoking_) return;
    removedWhileInvoking_ = false;
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [](const auto& l) { return l.first == kRemoved; }),
                     listeners_.end());
}

void Bool_Global_Variable::Event::Invoke() {
    // Only the listeners present now; entries stay where they are until the end.
    const size_t n = listeners_.size();
    ++invoking_;
    for (size_t i = 0; i < n; ++i) {
        const auto& [id, fn] = listeners_[i];
        if (id != kRemoved && fn) fn();
    }
    // A nested Invoke ends with the count at 1 and erases nothing; doing so would shift the
    // entries under the outer loop's index and destroy functions still being called.
    if (--invoking_ == 0) DropRemoved();
}

void Bool_Global_Variable::SetValue(bool value) {
    m_Value = value;
    if (m_EnableDebugging) Debug::Log(std::string("Value was changed : ") + (value ? "True" : "False"));
    OnValueChanged.Invoke();
}
