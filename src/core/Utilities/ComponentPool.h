#pragma once
// A pool of components whose scene objects show whether they are in use: getting an item
// activates its object, returning it deactivates it, and new items start inactive.
#include "core/Utilities/Pool.h"

namespace Core::Utilities {

template <class T>
class ComponentPool : public Pool<T> {
public:
    using typename Pool<T>::Factory;
    using typename Pool<T>::Reset;
    using Pool<T>::Get;

    explicit ComponentPool(Factory factory) : Pool<T>(std::move(factory)) {}
    ComponentPool(Factory factory, int initialCapacity)
        : ComponentPool(std::move(factory), nullptr, initialCapacity) {}
    ComponentPool(Factory factory, Reset reset, int initialCapacity)
        : Pool<T>(std::move(factory), std::move(reset), 0) {
        // Grown here, not by the base, so new items go through this class's AddNewElement.
        if (initialCapacity > 0) this->Grow(initialCapacity);
    }

    T* Get(const Reset& resetOverride) override {
        T* item = Pool<T>::Get(resetOverride);
        item->gameObject().SetActive(true);
        return item;
    }
    std::string ToString() const override {
        return "ComponentPool (" + std::to_string(this->m_All.size()) + " items)";
    }

protected:
    void ReturnToPoolInternal(T* element) override {
        element->gameObject().SetActive(false);
        this->m_Available.push_back(element);
    }
    void AddNewElement() override {
        T* item = this->m_Factory();
        if (!item) return;
        item->gameObject().SetActive(false);
        this->m_All.push_back(item);
        this->m_Available.push_back(item);
    }
};

}  // namespace Core::Utilities
