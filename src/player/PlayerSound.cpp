/*
 * Asks the audio library before fetching, so empty and unknown names both give null.
 */
#include "player/PlayerSound.h"

#include "platform/Engine.h"

AudioClipPtr PlayerSound::Clip(const std::string& name) {
    if (name.empty()) return nullptr;
    AudioLibrary& library = Engine::Current().Module<AudioLibrary>();
    return library.Has(name) ? library.Get(name) : nullptr;
}
