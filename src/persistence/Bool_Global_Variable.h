#pragma once
// A shared change signal: one object referenced by the writer (DataSaved) and by the labels
// that show a balance. Every write of Value raises OnValueChanged, even when the value stays
// the same; listeners use it only as "refresh now".
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class Bool_Global_Variable {
public:
    // An event without arguments. Listeners added or removed while it runs take effect on
    // the next invocation; a listener removed during an invocation is not called after.
    // Invoking copies nothing: the list is a deque (adding keeps every listener in place)
    // and a removal during an invocation only marks the entry until the outermost one ends.
    class Event {
    public:
        int AddListener(std::function<void()> listener);
        void RemoveListener(int id);
        void RemoveAllListeners();
        void Invoke();
        size_t listenerCount() const;

    private:
        static constexpr int kRemoved = 0;  // ids start at 1
        void DropRemoved();
        std::deque<std::pair<int, std::function<void()>>> listeners_;
        int nextId_ = 1;
        int invoking_ = 0;
        bool removedWhileInvoking_ = false;
    };

    Bool_Global_Variable() = default;
    explicit Bool_Global_Variable(bool initialValue) : m_InitialValue(initialValue), m_Value(initialValue) {}

    // Editor notes; nothing reads them.
    std::string m_List_Notify;
    std::string m_List_Listener;
    bool m_InitialValue = false;
    bool m_EnableDebugging = false;
    Event OnValueChanged;

    bool Value() const { return m_Value; }
    void SetValue(bool value);
    // What loading the shared object does: the value returns to m_InitialValue.
    void OnAfterDeserialize() { m_Value = m_InitialValue; }

private:
    bool m_Value = false;
};
