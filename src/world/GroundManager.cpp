#include "world/GroundManager.h"

void GroundManager::CheckChunks() {}
void GroundManager::StartScrolling() {}
