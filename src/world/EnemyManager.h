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
    // Entries in order, taken from the front: one array and the index of its front, closed
    // up when half of it is taken, so entering and pruning allocate nothing once the array
    // has grown to the longest list play had (a deque allocated a block every few entries).
    class Entries {
    public:
        void emplace_back(GameObject* g) {
            if (head_ > 0 && head_ * 2 >= items_.size()) {
                items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(head_));
                head_ = 0;
            }
            items_.emplace_back(g);
        }
        void pop_front() {
            if (++head_ == items_.size()) clear();
        }
        const Handle<GameObject>& front() const { return items_[head_]; }
        const Handle<GameObject>& back() const { return items_.back(); }
        size_t size() const { return items_.size() - head_; }
        bool empty() const { return size() == 0; }
        void clear() {
            items_.clear();
            head_ = 0;
        }

    private:
        std::vector<Handle<GameObject>> items_;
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
