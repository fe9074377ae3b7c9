#pragma once
// A row of slots that follows a moving object along x, eased (15 % of the gap per late
// frame) and kept between minX and maxX; y is held at 0 and z where it is.
#include "platform/GameObject.h"
#include "platform/Math.h"

class SlotRowManager : public Component {
public:
    Handle<GameObject> objectToFollow;
    Vec3 offsetWithObjectToFollow{0.0f};
    float minX = -10.0f, maxX = 10.0f;
    float originalMinX = 0.0f, originalMaxX = 0.0f;
    int animalInsideRadar = 0;

    void Awake() override;
    void LateUpdate() override;
    void ResetMinMaxToOriginal();
};

class Slot : public Component {
public:
    Handle<SlotRowManager> slotRowInstance;
    void Awake() override;
    void ResetMinMaxToOriginal();

private:
    void FindRow();
};
