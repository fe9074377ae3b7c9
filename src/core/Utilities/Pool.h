#pragma once
// A generic pool of items made by a factory. Items are handed out last-in first-out (the
// most recently returned is reused first). The pool does not own its items: scene objects
// belong to the scene, other items to whoever the factory keeps them with. A factory that
// yields null has made no item.
//
// Misuse is a programming error and throws: a null factory (std::invalid_argument naming
// "factory"), a pool that cannot grow ("Failed to grow pool"), returning an item twice or to
// a pool that did not make it (PoolError with the item and pool named).
#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/GameObject.h"

namespace Core::Utilities {

class PoolError : public std::logic_error {
public:
    explicit PoolError(const std::string& what) : std::logic_error(what) {}
};

// How an item reads in error messages.
inline std::string PoolItemText(const GameObject* g) {
    return g ? g->name() : "null";
}
inline std::string PoolItemText(const Component* c) {
    return c ? c->gameObject().name() + " (" + typeid(*c).name() + ")" : "null";
}
inline std::string PoolItemText(const void* p) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%p", p);
    return buf;
}

template <class T>
class Pool {
public:
    using Factory = std::function<T*()>;
    using Reset = std::function<void(T*)>;

    explicit Pool(Factory factory) : Pool(std::move(factory), nullptr, 0) {}
    Pool(Factory factory, int initialCapacity) : Pool(std::move(factory), nullptr, initialCapacity) {}
    Pool(Factory factory, Reset reset, int initialCapacity)
        : m_Factory(std::move(factory)), m_Reset(std::move(reset)) {
        if (!m_Factory) throw std::invalid_argument("factory");
        if (initialCapacity > 0) Grow(initialCapacity);
    }
    virtual ~Pool() = default;
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    virtual T* Get() { return Get(m_Reset); }
    virtual T* Get(const Reset& resetOverride) {
        if (m_Available.empty()) Grow(1);
        if (m_Available.empty()) throw PoolError("Failed to grow pool");
        T* item = m_Available.back();
        m_Available.pop_back();
        if (resetOverride) resetOverride(item);
        return item;
    }
    virtual bool Contains(T* item) const {
        return std::find(m_All.begin(), m_All.end(), item) != m_All.end();
    }
    virtual void Return(T* item) {
        if (Contains(item) && std::find(m_Available.begin(), m_Available.end(), item) == m_Available.end()) {
            ReturnToPoolInternal(item);
            return;
        }
        throw PoolError("Trying to return an item to a pool that does not contain it: " + PoolItemText(item) +
                        ", " + ToString());
    }
    virtual void ReturnAll() { ReturnAll(nullptr); }
    virtual void ReturnAll(const Reset& preReturn) {
        const std::vector<T*> all = m_All;
        for (T* item : all) {
            if (std::find(m_Available.begin(), m_Available.end(), item) != m_Available.end()) continue;
            if (preReturn) preReturn(item);
            ReturnToPoolInternal(item);
        }
    }
    void Grow(int amount) {
        for (int n = 0; n < amount; ++n) AddNewElement();
    }

    virtual std::string ToString() const { return "Pool (" + std::to_string(m_All.size()) + " items)"; }
    size_t availableCount() const { return m_Available.size(); }
    size_t totalCount() const { return m_All.size(); }

protected:
    virtual void ReturnToPoolInternal(T* element) { m_Available.push_back(element); }
    virtual void AddNewElement() {
        T* item = m_Factory();
        if (!item) return;  // nothing made; Get reports "Failed to grow pool"
        m_All.push_back(item);
        m_Available.push_back(item);
    }
    // For the template pools, which install their real factory after construction.
    void SetFactory(Factory factory) { m_Factory = std::move(factory); }

    Factory m_Factory;
    Reset m_Reset;
    std::vector<T*> m_Available;
    std::vector<T*> m_All;
};

}  // namespace Core::Utilities
