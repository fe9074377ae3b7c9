#pragma once
// A component pool that makes its items by instantiating a template and taking the T on
// the new object's root; the optional initialize callback sees each new item once.
#include "core/Utilities/ComponentPool.h"
#include "platform/Prefab.h"

namespace Core::Utilities {

template <class T>
class AutoComponentTemplatePool : public ComponentPool<T> {
public:
    using Initialize = std::function<void(T*)>;
    using typename Pool<T>::Reset;

    explicit AutoComponentTemplatePool(Prefab templ)
        : AutoComponentTemplatePool(std::move(templ), nullptr, nullptr, 0) {}
    AutoComponentTemplatePool(Prefab templ, Initialize initialize)
        : AutoComponentTemplatePool(std::move(templ), std::move(initialize), nullptr, 0) {}
    AutoComponentTemplatePool(Prefab templ, Initialize initialize, Reset reset)
        : AutoComponentTemplatePool(std::move(templ), std::move(initialize), std::move(reset), 0) {}
    AutoComponentTemplatePool(Prefab templ, int initialCapacity)
        : AutoComponentTemplatePool(std::move(templ), nullptr, nullptr, initialCapacity) {}
    AutoComponentTemplatePool(Prefab templ, Initialize initialize, Reset reset, int initialCapacity)
        // The base starts with a factory that makes nothing; the real one needs the members.
        : ComponentPool<T>([]() -> T* { return nullptr; }, std::move(reset), 0),
          m_Template(std::move(templ)),
          m_Initialize(std::move(initialize)) {
        this->SetFactory([this]() { return InstantiateTemplate(); });
        if (initialCapacity > 0) this->Grow(initialCapacity);
    }

    std::string ToString() const override {
        return "AutoComponentTemplatePool<" + m_Template.name() + "> (" + std::to_string(this->m_All.size()) +
               " items)";
    }

    Prefab m_Template;
    Initialize m_Initialize;

private:
    T* InstantiateTemplate() {
        GameObject* obj = Instantiate(m_Template);
        if (!obj) return nullptr;
        T* item = obj->GetComponent<T>();
        if (!item) {
            // Not an item of this pool: leave nothing behind in the scene.
            Destroy(obj);
            return nullptr;
        }
        if (m_Initialize) m_Initialize(item);
        return item;
    }
};

}  // namespace Core::Utilities
