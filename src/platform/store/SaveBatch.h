#pragma once
// One change of the save, whole or not at all: while a SaveBatch lives, preference
// flushes and record saves and deletes of the running engine's store go into a single
// transaction, committed when the outermost batch ends. A process killed before that
// leaves the save as it was before the batch began.
//
//   { SaveBatch batch; pay(); raiseLevel(); }  // both on disk, or neither
//
// Keep a batch within one call: the game may be quit between frames.
class StoreModule;

class SaveBatch {
public:
    SaveBatch();
    ~SaveBatch();
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;

private:
    StoreModule* store_ = nullptr;
};
