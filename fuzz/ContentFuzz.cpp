// One content reader (TREADFIRE_FUZZ_READER names its file) on arbitrary text, through the
// entry the game reads that file with. A reader reports bad content as ContentError; any
// other exception escapes, and libFuzzer reports it as the crash it would be in the game.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Application.h"
#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "scene/ContentReaders.h"

namespace {
const ContentReaders::Reader* reader = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Debug::SetLevel(LogLevel::Off);
    Application::SetContentPath(TREADFIRE_SOURCE_DIR "/content");
    reader = ContentReaders::Find(TREADFIRE_FUZZ_READER);
    if (!reader) {
        std::fprintf(stderr, "no content reader for %s\n", TREADFIRE_FUZZ_READER);
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Engine engine;  // the readers that are engine modules need a running engine
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        reader->read(text);
    } catch (const ContentError&) {
    }
    return 0;
}
