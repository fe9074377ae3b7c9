#pragma once
// The placeholder kind: it only takes up a wave slot so nothing else is placed there. The
// wave neither counts nor places it, so it frees itself for its pool after `lifetime`
// seconds instead of staying out for the rest of the run.
#include "platform/GameObject.h"

class EnemyEmpty : public Component {
public:
    float lifetime = 20.0f;
    void OnEnable() override {
        Invoke("Release", lifetime, [this] { gameObject().SetActive(false); });
    }
    void OnDisable() override { CancelInvoke("Release"); }
};
