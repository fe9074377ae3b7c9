/*
 * Eases a row toward the followed object's x plus the offset measured in Awake, and lets a slot
 * restore the row's limits through its parent.
 */
#include "ui/SlotRowManager.h"

void SlotRowManager::Awake() {
    if (GameObject* target = objectToFollow.Get())
        offsetWithObjectToFollow = transform().position() - target->transform().position();
    // Keeps the limits as they stand at Awake, so later changes can be undone.
    originalMinX = minX;
    originalMaxX = maxX;
}

void SlotRowManager::LateUpdate() {
    GameObject* target = objectToFollow.Get();
    if (!target) return;
    const Vec3 here = transform().position();
    const float goal =
        Mathf::Clamp(target->transform().position().x + offsetWithObjectToFollow.x, minX, maxX);
    // From x 0 with goal 10 the row goes to 1.5, then to 2.775.
    transform().SetPosition(Vec3(Mathf::Lerp(here.x, goal, 0.15f), 0.0f, here.z));
}

void SlotRowManager::ResetMinMaxToOriginal() {
    minX = originalMinX;
    maxX = originalMaxX;
}

void Slot::FindRow() {
    if (Transform* parent = transform().parent())
        slotRowInstance = parent->gameObject().GetComponent<SlotRowManager>();
}

void Slot::Awake() {
    FindRow();
}

void Slot::ResetMinMaxToOriginal() {
    if (!slotRowInstance) FindRow();
    if (SlotRowManager* row = slotRowInstance.Get()) row->ResetMinMaxToOriginal();
}
