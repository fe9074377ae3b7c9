#pragma once
// The enemy-detection zone: a trigger volume over the playfield that records every object
// entering it, in order of entry. The guns take their target from here: the earliest entry
// that is still alive and active. Dead entries are not removed when they die; GetEnemy
// prunes them from the front when it meets them. Which objects can enter is the layer
// matrix's decision, not this component's.
#include <cstddef>
#include <vector>

#include "platform/GameObject.h"

class EnemyManager : public Component {
public:
    // Entries in order, taken from the front: one array and the index of its front. Every
    // entry stays until the front reaches it, as the zone's rule has it: a pooled enemy back
    // in play is found by its first entry still waiting in the list, and while a long-lived
    // front (a boss) holds, escorts queue up behind it. Room for a long fight's worth is made
    // when the zone starts; when the array is full anyway, the entries already taken and
    // those of destroyed objects (which can never be a target) are closed up before it
    // grows. So entering and pruning allocate nothing in play.
    class Entries {
    public:
        static bool Live(const GameObject* g) { return g && !g->IsDestroyPending() && g->activeInHierarchy(); }

        void reserve(size_t n) { items_.reserve(n); }
        void emplace_back(GameObject* g) {
            if (items_.size() == items_.capacity()) CloseUp();
            items_.emplace_back(g);
        }
        void pop_front() {
            if (++head_ == items_.size()) clear();
        }
        const Handle<GameObject>& front() const { return items_[head_]; }
        const Handle<GameObject>& back() const { return items_.back(); }
        size_t size() const { return items_.size() - head_; }
        size_t capacity() const { return items_.capacity(); }
        bool empty() const { return size() == 0; }
        void clear() {
            items_.clear();
            head_ = 0;
        }

    private:
        void CloseUp();

        std::vector<Handle<GameObject>> items_;
        size_t head_ = 0;
    };
    // Entries the zone makes room for when it starts: escorts of ten minutes of a boss fight.
    static constexpr size_t kEntriesMadeAhead = 1024;

    static inline Handle<EnemyManager> instance;
    Entries enemyList;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(Collider& other) override;

    // The guns' target, or null.
    static GameObject* GetEnemy();
};
