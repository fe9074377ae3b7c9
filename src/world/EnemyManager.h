#pragma once
// The enemy-detection zone: a trigger volume over the playfield that records every object
// entering it, in order of entry. The guns take their target from here: the earliest entry
// that is still alive and active. Dead entries are not removed when they die; GetEnemy
// prunes them from the front when it meets them. Which objects can enter is the layer
// matrix's decision, not this component's.
#include <cstddef>
#include <vector>

#include "platform/GameObject.h"
#include "platform/physics/Collider.h"

class EnemyManager : public Component {
public:
    // Entries in order, taken from the front: one array and the index of its front. When
    // the array is full, the entries already taken and those that can no longer be a target
    // are closed up before it grows: the object gone or inactive (the front would be pruned
    // past it anyway), or deactivated since it entered (an enemy back from its pool enters
    // again and has a newer entry). So entering and pruning allocate nothing once the array
    // holds the most live entries play had, even while a long-lived front (a boss) keeps
    // escorts queueing behind it.
    class Entries {
    public:
        static bool Live(const GameObject* g) { return g && !g->IsDestroyPending() && g->activeInHierarchy(); }

        // `by`: the collider that entered, whose activation epoch tells a later life apart.
        void emplace_back(GameObject* g, const Collider* by = nullptr);
        void pop_front() {
            if (++head_ == items_.size()) clear();
        }
        const Handle<GameObject>& front() const { return items_[head_].object; }
        const Handle<GameObject>& back() const { return items_.back().object; }
        size_t size() const { return items_.size() - head_; }
        bool empty() const { return size() == 0; }
        void clear() {
            items_.clear();
            head_ = 0;
        }

    private:
        struct Entry {
            Handle<GameObject> object;
            Handle<Collider> collider;
            uint32_t epoch = 0;
            bool byCollider = false;  // false: entered by hand (tests), judged by the object
        };
        static bool StillThisLife(const Entry& e);
        void CloseUp();

        std::vector<Entry> items_;
        size_t head_ = 0;
    };

    static inline Handle<EnemyManager> instance;
    Entries enemyList;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(Collider& other) override;

    // The guns' target, or null.
    static GameObject* GetEnemy();
};
