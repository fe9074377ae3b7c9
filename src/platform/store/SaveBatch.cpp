/*
 * Ties the store's BeginBatch and EndBatch to an object's lifetime.
 */
#include "platform/store/SaveBatch.h"

#include "platform/Engine.h"
#include "platform/store/StoreModule.h"

SaveBatch::SaveBatch() {
    if (Engine* engine = Engine::CurrentOrNull()) store_ = engine->FindModule<StoreModule>();
    if (store_) store_->BeginBatch();
}

SaveBatch::~SaveBatch() {
    // The store found at construction must still be alive here.
    if (store_) store_->EndBatch();
}
