#pragma once
// Marks an object as coming from the generic pool manager, and remembers which pool.
// A template here is a prefab whose root carries a Poolable; the manager learns its
// initialPoolCapacity from the template entry it is given.
#include "core/Utilities/Pool.h"
#include "platform/Prefab.h"

namespace Core::Utilities {

class Poolable : public Component {
public:
    // A template entry of the pool manager's lists.
    struct Template {
        Prefab prefab;
        int initialPoolCapacity = 0;
        bool valid() const { return prefab.valid(); }
    };

    int initialPoolCapacity = 0;
    Pool<Poolable>* pool = nullptr;  // the pool this instance came from; set by the manager

    // From the pool manager when it exists and knows the template; else a plain instance.
    static GameObject* TryGetPoolable(const Template& templ);
};

}  // namespace Core::Utilities
