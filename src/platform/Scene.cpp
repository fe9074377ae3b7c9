#include "platform/Scene.h"

#include <algorithm>
#include <chrono>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scheduler.h"
#include "platform/ui/RectTransform.h"

Scene::Scene(Engine& engine) : engine_(&engine) {
    // The activation walk's stack holds the children of every object on the path down: room
    // for far deeper and wider trees than the game's, so it never grows in play.
    childScratch_.reserve(1024);
    // The roots showing at once: room for many more than play shows, so it never grows there.
    shownRoots_.reserve(1024);
}

Scene::~Scene() {
    DestroyAll();
}

GameObject* Scene::CreateObject(const std::string& name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, name);
    GameObject* go = owned.get();
    go->sceneIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    if (parent) {
        go->transform_.parent_ = parent;
        parent->children_.push_back(&go->transform_);
        go->transform_.MarkDirty();
    } else {
        AddRoot(&go->transform_);  // not active yet: it shows once born
    }
    if (lateDepth_ > 0 && buildDepth_ > 0) {
        lateUnborn_.emplace_back(go);
    } else if (buildDepth_ > 0) {
        unborn_.emplace_back(go);
    } else {
        go->born_ = true;
        RefreshActivation(*go);
    }
    return go;
}

Scene::BuildScope::BuildScope(Scene& s) : scene_(s) {
    ++scene_.buildDepth_;
}

Scene::BuildScope::~BuildScope() {
    if (--scene_.buildDepth_ > 0) return;
    // Wake in creation order; parents come before their children, so refreshing a parent
    // also settles the children created with it.
    std::vector<Handle<GameObject>> unborn;
    unborn.swap(scene_.unborn_);
    for (auto& h : unborn)
        if (GameObject* go = h.Get()) go->born_ = true;
    for (auto& h : unborn)
        if (GameObject* go = h.Get(); go && !go->destroyRequested_)
            for (size_t i = 0; i < go->components_.size(); ++i) go->components_[i]->OnBuilt();
    for (auto& h : unborn)
        if (GameObject* go = h.Get(); go && !go->destroyRequested_) scene_.RefreshActivation(*go);
}

void Scene::AddRoot(Transform* t) {
    roots_.push_back(t);
    t->rootRank_ = ++lastRootRank_;
    if (t->gameObject().activeInHierarchy_) NoteRootShown(t, true);
}

Scene::LateWakeScope::LateWakeScope(Scene& s) : scene_(s) {
    ++scene_.lateDepth_;
}

Scene::LateWakeScope::~LateWakeScope() {
    --scene_.lateDepth_;
}

void Scene::BuildLater(Builder part) {
    lateParts_.push_back(std::move(part));
}

bool Scene::WakeLate(double budgetMs) {
    const auto start = std::chrono::steady_clock::now();
    auto spent = [&] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    for (;;) {
        if (lateNext_ < lateUnborn_.size()) {
            WakeNextSleeper();
        } else if (!lateParts_.empty()) {
            Builder part = std::move(lateParts_.front());
            lateParts_.erase(lateParts_.begin());
            BuildScope build(*this);
            LateWakeScope late(*this);
            part(*this);
        } else {
            break;
        }
        if (budgetMs >= 0.0 && spent() >= budgetMs) break;
    }
    if (lateNext_ == lateUnborn_.size()) {
        lateUnborn_.clear();
        lateNext_ = 0;
    }
    return hasLateWakes();
}

void Scene::WakeNextSleeper() {
    // Skips those gone before they woke (a scene load, say): they are not a turn.
    while (lateNext_ < lateUnborn_.size()) {
        GameObject* g = lateUnborn_[lateNext_].Get();
        if (g && !g->destroyRequested_) break;
        ++lateNext_;
    }
    if (lateNext_ == lateUnborn_.size()) return;
    // A top-level sleeper and the sleepers made under it wake together, as one build's
    // objects do: born first, then built, then activated.
    GameObject* top = lateUnborn_[lateNext_].Get();
    size_t end = lateNext_ + 1;
    while (end < lateUnborn_.size()) {
        GameObject* g = lateUnborn_[end].Get();
        if (g && !g->transform_.IsChildOf(&top->transform_)) break;
        ++end;
    }
    const size_t from = lateNext_;
    lateNext_ = end;  // before any hook runs: a hook that builds adds sleepers after these
    for (size_t i = from; i < end; ++i)
        if (GameObject* go = lateUnborn_[i].Get()) go->born_ = true;
    for (size_t i = from; i < end; ++i)
        if (GameObject* go = lateUnborn_[i].Get(); go && !go->destroyRequested_)
            for (size_t c = 0; c < go->components_.size(); ++c) go->components_[c]->OnBuilt();
    for (size_t i = from; i < end; ++i)
        if (GameObject* go = lateUnborn_[i].Get(); go && !go->destroyRequested_) RefreshActivation(*go);
}

void Scene::RemoveRoot(Transform* t) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), t), roots_.end());
    if (t->gameObject().activeInHierarchy_) NoteRootShown(t, false);
}

void Scene::MoveRoot(Transform* t, int index) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), t), roots_.end());
    index = std::clamp(index, 0, static_cast<int>(roots_.size()));
    roots_.insert(roots_.begin() + index, t);
    // Rare (a root put back in line): every root takes a new rank in the new order.
    for (Transform* r : roots_) r->rootRank_ = ++lastRootRank_;
    shownRootsSorted_ = false;
}

void Scene::NoteRootShown(Transform* t, bool shown) {
    if (shown) {
        shownRoots_.push_back(t);
        if (shownRoots_.size() > 1 && shownRoots_[shownRoots_.size() - 2]->rootRank_ > t->rootRank_)
            shownRootsSorted_ = false;
        return;
    }
    auto it = std::find(shownRoots_.begin(), shownRoots_.end(), t);
    if (it == shownRoots_.end()) return;
    // Erasing in place keeps the order; the list is short (the roots showing).
    shownRoots_.erase(it);
}

const std::vector<Transform*>& Scene::shownRoots() const {
    if (!shownRootsSorted_) {
        std::sort(shownRoots_.begin(), shownRoots_.end(),
                  [](const Transform* a, const Transform* b) { return a->rootRank_ < b->rootRank_; });
        shownRootsSorted_ = true;
    }
    return shownRoots_;
}

void Scene::OnReparented(GameObject& go) {
    if (go.born_) RefreshActivation(go);
}

void Scene::RefreshActivation(GameObject& go) {
    if (!go.born_) return;
    const Transform* parent = go.transform_.parent_;
    const bool parentActive = !parent || parent->gameObject().activeInHierarchy_;
    const bool desired = go.activeSelf_ && parentActive && !go.destroyRequested_;
    if (desired == go.activeInHierarchy_) return;
    go.activeInHierarchy_ = desired;
    if (!parent) NoteRootShown(&go.transform_, desired);
    if (desired) {
        for (size_t i = 0; i < go.components_.size(); ++i) {
            if (!go.activeInHierarchy_ || go.destroyRequested_) break;
            Component& c = *go.components_[i];
            if (c.destroyRequested_) continue;
            if (!c.awoken_) {
                c.awoken_ = true;
                c.Awake();
            }
            if (!go.activeInHierarchy_ || go.destroyRequested_) break;
            if (c.enabled_ && !c.inDispatch_ && !c.destroyRequested_) EnableComponent(c);
        }
    } else {
        for (size_t i = 0; i < go.components_.size(); ++i) {
            Component& c = *go.components_[i];
            engine_->scheduler().StopRoutinesOf(c);
            if (c.inDispatch_) DisableComponent(c);
        }
    }
    // The children as they are now (hooks may re-parent), copied onto the scratch stack.
    const size_t base = childScratch_.size();
    childScratch_.insert(childScratch_.end(), go.transform_.children_.begin(), go.transform_.children_.end());
    const size_t end = childScratch_.size();
    for (size_t i = base; i < end; ++i) {
        Transform* k = childScratch_[i];
        if (k->parent_ == &go.transform_) RefreshActivation(k->gameObject());
    }
    childScratch_.resize(base);
}

void Scene::WakeComponent(Component& c) {
    GameObject& go = *c.gameObject_;
    c.awoken_ = true;
    c.Awake();
    if (go.activeInHierarchy_ && !c.IsDestroyPending() && c.enabled_ && !c.inDispatch_) EnableComponent(c);
}

namespace {
// Room for at least `want`, doubling so that a growing scene reserves only now and then.
template <class V>
void Grow(V& list, size_t want) {
    if (list.capacity() < want) list.reserve(std::max(want, 2 * list.capacity()));
}
}  // namespace

void Scene::NoteComponentAdded(const Component& c) {
    for (int h = 0; h < 3; ++h) {
        if (!(c.frameCalls_ & (1u << h))) continue;
        // Room for every component with the hook and as many holes (one that is disabled
        // and enabled again leaves a hole until the frame ends and the list is compacted).
        Grow(hookLists_[h], 2 * ++hookPopulation_[h]);
    }
    // A Start is listed once per enable until it has run: twice each is room to spare. The
    // list and the batch it is swapped with both need it.
    const size_t starts = 2 * ++unstarted_;
    Grow(pendingStart_, starts);
    Grow(startBatch_, starts);
}

void Scene::NoteComponentGone(const Component& c) {
    for (int h = 0; h < 3; ++h)
        if ((c.frameCalls_ & (1u << h)) && hookPopulation_[h] > 0) --hookPopulation_[h];
    if (!c.started_ && unstarted_ > 0) --unstarted_;
}

void Scene::EnableComponent(Component& c) {
    c.inDispatch_ = true;
    for (int h = 0; h < 3; ++h) {
        if (!(c.frameCalls_ & (1u << h))) continue;  // kCallsUpdate, kCallsLateUpdate, kCallsFixedUpdate
        c.hookSlot_[h] = static_cast<int>(hookLists_[h].size());
        hookLists_[h].push_back(&c);
    }
    ++enabledCount_;
    if (!c.started_) pendingStart_.emplace_back(&c);
    c.OnEnable();
}

void Scene::DisableComponent(Component& c) {
    c.inDispatch_ = false;
    for (int h = 0; h < 3; ++h) {
        const int slot = c.hookSlot_[h];
        std::vector<Component*>& list = hookLists_[h];
        if (slot >= 0 && static_cast<size_t>(slot) < list.size() && list[static_cast<size_t>(slot)] == &c) {
            list[static_cast<size_t>(slot)] = nullptr;
            dispatchHoles_ = true;
        }
        c.hookSlot_[h] = -1;
    }
    --enabledCount_;
    c.OnDisable();
}

void Scene::CompactDispatch() {
    if (!dispatchHoles_) return;
    for (int h = 0; h < 3; ++h) {
        std::vector<Component*>& list = hookLists_[h];
        size_t w = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            if (Component* c = list[r]) {
                c->hookSlot_[h] = static_cast<int>(w);
                list[w++] = c;
            }
        }
        list.resize(w);
    }
    dispatchHoles_ = false;
}

void Scene::RunPendingStarts() {
    // Start may enable further components; keep going until none is waiting.
    for (int guard = 0; !pendingStart_.empty() && guard < 64; ++guard) {
        std::vector<Handle<Component>>& batch = startBatch_;
        batch.clear();
        batch.swap(pendingStart_);
        for (auto& h : batch) {
            Component* c = h.Get();
            if (c && c->inDispatch_ && !c->started_ && !c->IsDestroyPending()) {
                c->started_ = true;
                if (unstarted_ > 0) --unstarted_;
                c->Start();
            }
        }
        batch.clear();
    }
}

// Component::IsDestroyPending without the call: the dispatch loops ask it of every component.
inline bool Scene::Pending(const Component& c) {
    return c.destroyRequested_ || c.gameObject_->destroyRequested_;
}

template <void (Component::*Hook)()>
void Scene::Dispatch(std::vector<Component*>& list) {
    // Components enabled by a hook land past n and wait for the next walk.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c && c->started_ && !Pending(*c)) (c->*Hook)();
    }
}

void Scene::DispatchUpdate() {
    Dispatch<&Component::Update>(hookLists_[0]);
}

void Scene::DispatchLateUpdate() {
    Dispatch<&Component::LateUpdate>(hookLists_[1]);
}

void Scene::DispatchFixedUpdate() {
    Dispatch<&Component::FixedUpdate>(hookLists_[2]);
}

void Scene::Destroy(GameObject* object) {
    if (!object || !object->IsAlive() || object->destroyRequested_) return;
    // Mark the whole subtree so none of it updates again this frame.
    std::vector<GameObject*>& stack = destroyScratch_;
    stack.assign(1, object);
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->destroyRequested_ = true;
        for (Transform* k : g->transform_.children_) stack.push_back(&k->gameObject());
    }
    pendingDestroyObjects_.emplace_back(object);
}

void Scene::Destroy(Component* component) {
    if (!component || !component->IsAlive() || component->destroyRequested_) return;
    component->destroyRequested_ = true;
    pendingDestroyComponents_.emplace_back(component);
}

void Scene::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    object->transform_.root()->gameObject().surviveLoads_ = true;
}

void Scene::NotifyDisabledSubtree(GameObject& go) {
    if (go.activeInHierarchy_) {
        go.activeInHierarchy_ = false;
        if (!go.transform_.parent_) NoteRootShown(&go.transform_, false);
        for (size_t i = 0; i < go.components_.size(); ++i) {
            Component& c = *go.components_[i];
            engine_->scheduler().StopRoutinesOf(c);
            if (c.inDispatch_) DisableComponent(c);
        }
    }
    const size_t base = childScratch_.size();
    childScratch_.insert(childScratch_.end(), go.transform_.children_.begin(), go.transform_.children_.end());
    const size_t end = childScratch_.size();
    for (size_t i = base; i < end; ++i) NotifyDisabledSubtree(childScratch_[i]->gameObject());
    childScratch_.resize(base);
}

void Scene::NotifyDestroyedSubtree(GameObject& go) {
    for (size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        if (c.awoken_) {
            c.awoken_ = false;  // OnDestroy once
            c.OnDestroy();
        }
    }
    const size_t base = childScratch_.size();
    childScratch_.insert(childScratch_.end(), go.transform_.children_.begin(), go.transform_.children_.end());
    const size_t end = childScratch_.size();
    for (size_t i = base; i < end; ++i) NotifyDestroyedSubtree(childScratch_[i]->gameObject());
    childScratch_.resize(base);
}

void Scene::FreeSubtree(GameObject& root) {
    // The subtree is listed above whatever the kept list holds (a destructor that destroys
    // could come back here), and the list is cut back at the end.
    std::vector<GameObject*>& all = freeScratch_;
    const size_t base = all.size();
    all.push_back(&root);
    for (size_t i = base; i < all.size(); ++i)
        for (Transform* k : all[i]->transform_.children_) all.push_back(&k->gameObject());
    root.transform_.Detach();
    for (size_t i = base; i < all.size(); ++i) {
        GameObject* g = all[i];
        for (auto& c : g->components_) {
            engine_->scheduler().RemoveOwner(*c);
            NoteComponentGone(*c);
        }
        g->components_.clear();
    }
    for (size_t i = base; i < all.size(); ++i) {
        GameObject* g = all[i];
        const size_t idx = g->sceneIndex_;
        std::unique_ptr<GameObject> doomed = std::move(objects_[idx]);
        if (idx + 1 != objects_.size()) {
            objects_[idx] = std::move(objects_.back());
            objects_[idx]->sceneIndex_ = idx;
        }
        objects_.pop_back();
        doomed->transform_.children_.clear();
        doomed->transform_.parent_ = nullptr;
        // `doomed` frees the object here; its life tokens read dead from now on.
    }
    all.resize(base);
}

void Scene::DestroyNow(GameObject& go) {
    NotifyDisabledSubtree(go);
    NotifyDestroyedSubtree(go);
    FreeSubtree(go);
}

void Scene::DestroyComponentNow(Component& c) {
    if (c.inDispatch_) DisableComponent(c);
    if (c.awoken_) {
        c.awoken_ = false;
        c.OnDestroy();
    }
    engine_->scheduler().RemoveOwner(c);
    NoteComponentGone(c);
    GameObject& go = *c.gameObject_;
    for (size_t i = 0; i < go.components_.size(); ++i) {
        if (go.components_[i].get() == &c) {
            go.components_.erase(go.components_.begin() + static_cast<long>(i));
            break;
        }
    }
    if (static_cast<Component*>(go.rectTransform_) == &c) {
        go.rectTransform_ = nullptr;
        for (const auto& other : go.components_)
            if (auto* r = dynamic_cast<RectTransform*>(other.get())) {
                go.rectTransform_ = r;
                break;
            }
    }
}

void Scene::ProcessDestroyed() {
    for (int guard = 0; guard < 64 && (!pendingDestroyObjects_.empty() || !pendingDestroyComponents_.empty());
         ++guard) {
        std::vector<Handle<Component>>& comps = destroyComponentBatch_;
        comps.clear();
        comps.swap(pendingDestroyComponents_);
        for (auto& h : comps)
            if (Component* c = h.Get()) DestroyComponentNow(*c);
        comps.clear();
        std::vector<Handle<GameObject>>& objs = destroyObjectBatch_;
        objs.clear();
        objs.swap(pendingDestroyObjects_);
        for (auto& h : objs)
            if (GameObject* g = h.Get()) DestroyNow(*g);
        objs.clear();
    }
    CompactDispatch();
}

void Scene::LoadNow() {
    engine_->NotifyBeforeSceneLoad();
    const std::vector<Transform*> roots = roots_;
    for (Transform* r : roots)
        if (!r->gameObject().surviveLoads_) Destroy(&r->gameObject());
    ProcessDestroyed();
    loadRequested_ = false;
    ++loadCount_;
    lateParts_.clear();  // the old scene's: they would build into the new one
    {
        BuildScope scope(*this);
        if (builder_) builder_(*this);
    }
    engine_->NotifyAfterSceneLoad();
}

template <class F>
void Scene::ForEachAwoken(F f) {
    std::vector<Handle<Component>> targets;
    for (auto& o : objects_)
        for (auto& c : o->components_)
            if (c->awoken_ && !c->IsDestroyPending()) targets.emplace_back(c.get());
    for (auto& h : targets)
        if (Component* c = h.Get()) f(*c);
}

void Scene::SendApplicationFocus(bool focus) {
    ForEachAwoken([focus](Component& c) { c.OnApplicationFocus(focus); });
}
void Scene::SendApplicationPause(bool pause) {
    ForEachAwoken([pause](Component& c) { c.OnApplicationPause(pause); });
}
void Scene::SendApplicationQuit() {
    ForEachAwoken([](Component& c) { c.OnApplicationQuit(); });
}

void Scene::DestroyAll() {
    for (int guard = 0; guard < 8 && !roots_.empty(); ++guard) {
        const std::vector<Transform*> roots = roots_;
        for (Transform* r : roots) Destroy(&r->gameObject());
        ProcessDestroyed();
    }
    unborn_.clear();
    pendingStart_.clear();
}

GameObject* Scene::Find(const std::string& name) const {
    const std::vector<Transform*>& shown = shownRoots();
    std::vector<Transform*> stack(shown.rbegin(), shown.rend());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject& g = t->gameObject();
        if (!g.activeInHierarchy_) continue;
        if (g.name() == name) return &g;
        for (auto it = t->children_.rbegin(); it != t->children_.rend(); ++it) stack.push_back(*it);
    }
    return nullptr;
}
