/*
 * Scrolls the segments by a fixed distance. StartScrolling loads delta_Z, Update spends it step by
 * step and stops at zero, and CheckChunks chooses the segment that carries the transition piece.
 */
#include "world/GroundManager.h"

#include "platform/Time.h"

void GroundManager::Awake() {
    Singleton<GroundManager>::Awake();
    if (IsDuplicate()) return;
    currentSpeed = speed;
    groundLength = static_cast<int>(groundList.size());
}

void GroundManager::Update() {
    if (!shouldScroll_) return;
    const float step = currentSpeed * Time::deltaTime();
    for (auto& handle : groundList) {
        GroundController* segment = handle.Get();
        if (!segment) continue;
        Transform& t = segment->transform();
        Vec3 p = t.position();
        p.z -= step;
        const bool wrap = p.z <= -kSegmentLength;
        // With 3 segments, one at -51 moves to 99; adding the row's length instead of setting a
        // position keeps the spacing exact.
        if (wrap) p.z += static_cast<float>(groundLength) * kSegmentLength;
        t.SetPosition(p);
        if (wrap) segment->UpdateChunks();
    }
    delta_Z -= step;
    if (delta_Z <= 0.0f) StopScrolling();
}

void GroundManager::StartScrolling() {
    shouldScroll_ = true;
    delta_Z = kScrollPerLevel;
}

void GroundManager::StopScrolling() {
    shouldScroll_ = false;
}

void GroundManager::CheckChunks() {
    float a = -1.0f;
    for (auto& handle : groundList) {
        GroundController* segment = handle.Get();
        if (!segment) continue;
        const float z = segment->GetZPositionOfTransition();
        // The value -1 means no segment has been picked yet, so at most one takes the transition
        // piece per call.
        if (z > 35.5f && z < 50.0f && a == -1.0f) {
            segment->CreateTransition(transitionObject);
            a = z;
        } else if (segment->transform().position().z > a) {
            segment->UpdateChunks();
        }
    }
}
