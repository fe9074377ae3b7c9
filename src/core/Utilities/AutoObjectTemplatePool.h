/*
 * Fills an object pool by instantiating a stored template and running an optional callback once on
 * the new object. The shorter constructors forward to the longest one, which stores the template,
 * installs the real factory and only then grows. Handing out and taking back stay with ObjectPool.
 */
#pragma once
// An object pool that makes its items by instantiating a template.
#include "core/Utilities/ObjectPool.h"
#include "platform/Prefab.h"

namespace Core::Utilities {

class AutoObjectTemplatePool : public ObjectPool {
public:
    using Initialize = std::function<void(GameObject*)>;

    explicit AutoObjectTemplatePool(Prefab templ)
        : AutoObjectTemplatePool(std::move(templ), nullptr, nullptr, 0) {}
    AutoObjectTemplatePool(Prefab templ, Initialize initialize)
        : AutoObjectTemplatePool(std::move(templ), std::move(initialize), nullptr, 0) {}
    AutoObjectTemplatePool(Prefab templ, Initialize initialize, Reset reset)
        : AutoObjectTemplatePool(std::move(templ), std::move(initialize), std::move(reset), 0) {}
    AutoObjectTemplatePool(Prefab templ, int initialCapacity)
        : AutoObjectTemplatePool(std::move(templ), nullptr, nullptr, initialCapacity) {}
    // The base gets capacity 0 because growing there would call the placeholder factory, which
    // makes nothing.
    AutoObjectTemplatePool(Prefab templ, Initialize initialize, Reset reset, int initialCapacity)
        : ObjectPool([]() -> GameObject* { return nullptr; }, std::move(reset), 0),
          m_Template(std::move(templ)),
          m_Initialize(std::move(initialize)) {
        // Capturing this is sound because Pool cannot be copied or moved. The callback runs before
        // AddNewElement deactivates the object.
        SetFactory([this]() {
            GameObject* obj = Instantiate(m_Template);
            if (obj && m_Initialize) m_Initialize(obj);
            return obj;
        });
        if (initialCapacity > 0) Grow(initialCapacity);
    }

    std::string ToString() const override {
        return "AutoObjectTemplatePool<" + m_Template.name() + "> (" + std::to_string(m_All.size()) +
               " items)";
    }

    Prefab m_Template;
    Initialize m_Initialize;
};

}  // namespace Core::Utilities
