/*
 * Ties an object's active flag to its pool state by overriding the steps that make an item, hand
 * it out and take it back, while Pool keeps the lists and checks for misuse.
 */
#pragma once
// A pool of scene objects; in use = active, as in ComponentPool.
#include "core/Utilities/Pool.h"

namespace Core::Utilities {

class ObjectPool : public Pool<GameObject> {
public:
    using Pool<GameObject>::Get;

    explicit ObjectPool(Factory factory) : Pool<GameObject>(std::move(factory)) {}
    ObjectPool(Factory factory, int initialCapacity)
        : ObjectPool(std::move(factory), nullptr, initialCapacity) {}
    ObjectPool(Factory factory, Reset reset, int initialCapacity)
        : Pool<GameObject>(std::move(factory), std::move(reset), 0) {
        // While the base constructor runs, AddNewElement is still Pool's version, which would
        // leave new objects active; hence 0 for the base and growth here.
        if (initialCapacity > 0) Grow(initialCapacity);
    }

    GameObject* Get(const Reset& resetOverride) override {
        GameObject* item = Pool<GameObject>::Get(resetOverride);
        // The base throws instead of returning null, so no check is needed. Its reset callback has
        // run before this activation.
        item->SetActive(true);
        return item;
    }
    std::string ToString() const override {
        return "ObjectPool (" + std::to_string(m_All.size()) + " items)";
    }

protected:
    void ReturnToPoolInternal(GameObject* element) override {
        element->SetActive(false);
        m_Available.push_back(element);
    }
    void AddNewElement() override {
        GameObject* item = m_Factory();
        if (!item) return;
        item->SetActive(false);
        m_All.push_back(item);
        m_Available.push_back(item);
    }
};

}  // namespace Core::Utilities
