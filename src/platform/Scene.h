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

    // While a late-wake scope is open (inside a build), created objects stay asleep past the
    // build's end: inactive, no Awake, no Start, until WakeLate wakes them. It lets a window
    // show its first frame before the work that only play needs (pools filling) is done; the
    // objects wake in creation order, as the build would have woken them, just later.
    class LateWakeScope {
    public:
        explicit LateWakeScope(Scene& s);
        ~LateWakeScope();
        LateWakeScope(const LateWakeScope&) = delete;
        LateWakeScope& operator=(const LateWakeScope&) = delete;

    private:
        Scene& scene_;
    };
    // A part of the build that may wait as well: queued by the builder, run by WakeLate
    // (after the objects left asleep before it have woken) as a build of its own whose
    // objects sleep in turn. A scene load drops the parts the last build left queued.
    void BuildLater(Builder part);
    // Does the waiting work in order: wakes the objects left asleep, in creation order, one
    // top-level object (one without a sleeping parent: it wakes with its subtree) at a time,
    // and runs the parts built later, one at a time; at least one such step, then until
    // `budgetMs` have passed; a negative budget does it all. True while work is left.
    bool WakeLate(double budgetMs);
    bool hasLateWakes() const { return !lateUnborn_.empty() || !lateParts_.empty(); }

    const std::vector<Transform*>& roots() const { return roots_; }
    // The roots that are active in hierarchy, in the order of roots(): what a walk of the
    // showing scene starts from, without touching the many inactive pooled objects. Kept as
    // activation and parenting change; valid until the scene next changes.
    const std::vector<Transform*>& shownRoots() const;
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

    void AddRoot(Transform* t);
    void RemoveRoot(Transform* t);
    // A root's activity in hierarchy changed (or it became / stopped being a root).
    void NoteRootShown(Transform* t, bool shown);
    void MoveRoot(Transform* t, int index);
    void OnReparented(GameObject& go);
    void RefreshActivation(GameObject& go);
    void WakeComponent(Component& c);
    void WakeNextSleeper();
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
    // The active roots, in no order until shownRoots() sorts them by rank.
    mutable std::vector<Transform*> shownRoots_;
    mutable bool shownRootsSorted_ = true;
    uint64_t lastRootRank_ = 0;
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
    int lateDepth_ = 0;
    std::vector<Handle<GameObject>> lateUnborn_;  // in creation order
    size_t lateNext_ = 0;                         // the first of them still asleep
    std::vector<Builder> lateParts_;              // in the order the builder queued them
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
