#pragma once
// The one scene: owns every GameObject, runs activation and destruction, and keeps the
// lists of enabled components that per-frame dispatch walks: one per hook (Update,
// LateUpdate, FixedUpdate) holding only the components whose type overrides it, each in
// the order the components were enabled (plain arrays of pointers, holes compacted at the
// end of the frame).
//
// Loading the scene destroys every object not marked to survive loads, then runs the
// builder afresh inside a build scope, so every object it creates wakes after the build,
// in creation order.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/GameObject.h"

class Engine;

class Scene {
public:
    using Builder = std::function<void(Scene&)>;

    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return *engine_; }

    GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    void DontDestroyOnLoad(GameObject* object);

    void SetBuilder(Builder builder) { builder_ = std::move(builder); }
    // Reload at the end of the current frame (as the game's restart asks for).
    void RequestLoad() { loadRequested_ = true; }
    bool loadRequested() const { return loadRequested_; }
    // Reload now: destroy non-surviving objects, then build. Not from inside a callback.
    void LoadNow();
    int loadCount() const { return loadCount_; }

    // While a build scope is open, created objects wait; they wake, in creation order,
    // when the outermost scope closes.
    class BuildScope {
    public:
        explicit BuildScope(Scene& s);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Scene& scene_;
    };

    const std::vector<Transform*>& roots() const { return roots_; }
    size_t objectCount() const { return objects_.size(); }
    // First object with this name that is active in hierarchy, searched in hierarchy order.
    GameObject* Find(const std::string& name) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Transform* r : roots_)
            if (T* t = r->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

    // Per-frame dispatch, called by the engine loop.
    void RunPendingStarts();
    void DispatchUpdate();
    void DispatchLateUpdate();
    void DispatchFixedUpdate();
    void ProcessDestroyed();
    void SendApplicationFocus(bool focus);
    void SendApplicationPause(bool pause);
    void SendApplicationQuit();
    // Destroys every object (engine shutdown): OnDisable and OnDestroy run.
    void DestroyAll();
    size_t enabledComponentCount() const { return enabledCount_; }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    void AddRoot(Transform* t) { roots_.push_back(t); }
    void RemoveRoot(Transform* t);
    void MoveRoot(Transform* t, int index);
    void OnReparented(GameObject& go);
    void RefreshActivation(GameObject& go);
    void WakeComponent(Component& c);
    // Keeps each hook list's room (and the list of Starts to run) ahead of the components
    // that could enter it (AddComponent, a Start run, the component's end), so enabling a
    // pooled copy in play never grows a list.
    void NoteComponentAdded(const Component& c);
    void NoteComponentGone(const Component& c);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void DestroyNow(GameObject& go);
    void DestroyComponentNow(Component& c);
    void NotifyDisabledSubtree(GameObject& go);
    void NotifyDestroyedSubtree(GameObject& go);
    void FreeSubtree(GameObject& go);
    void CompactDispatch();
    static bool Pending(const Component& c);
    template <void (Component::*Hook)()>
    void Dispatch(std::vector<Component*>& list);
    template <class F>
    void ForEachAwoken(F f);

    Engine* engine_;
    Builder builder_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
    std::vector<Component*> hookLists_[3];  // Update, LateUpdate, FixedUpdate
    size_t hookPopulation_[3] = {};         // components with each hook, enabled or not
    size_t unstarted_ = 0;                  // components whose Start has not run
    size_t enabledCount_ = 0;
    bool dispatchHoles_ = false;
    std::vector<Handle<Component>> pendingStart_;
    std::vector<Handle<GameObject>> pendingDestroyObjects_;
    std::vector<Handle<Component>> pendingDestroyComponents_;
    int buildDepth_ = 0;
    std::vector<Handle<GameObject>> unborn_;
    // Scratch lists kept between frames so the per-frame paths allocate nothing once grown.
    std::vector<Transform*> childScratch_;  // a stack: each walk works above where it found it
    std::vector<GameObject*> destroyScratch_;
    std::vector<GameObject*> freeScratch_;
    std::vector<Handle<Component>> startBatch_;
    std::vector<Handle<Component>> destroyComponentBatch_;
    std::vector<Handle<GameObject>> destroyObjectBatch_;
    bool loadRequested_ = false;
    int loadCount_ = 0;
};
