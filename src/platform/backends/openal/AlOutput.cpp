#include "platform/backends/openal/AlOutput.h"

bool AlOutput::Open() { return false; }
void AlOutput::Pump() {}
void AlOutput::Close() {}
