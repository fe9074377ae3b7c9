/*
 * Turns off the slot's own mesh, if it has one.
 */
#include "world/SpawnerLocation.h"

#include "platform/render/MeshRenderer.h"

void SpawnerLocation::Start() {
    if (MeshRenderer* r = GetComponent<MeshRenderer>()) r->SetEnabled(false);
}
