/*
 * Registers the record types in Awake, then destroys its object in Start.
 */
#include "persistence/RecordTypesInit.h"

#include "persistence/RecordTypes.h"
#include "platform/GameObject.h"

void RecordTypesInit::Awake() {
    RegisterGameRecordTypes();
}

void RecordTypesInit::Start() {
    Destroy(&gameObject());
}
