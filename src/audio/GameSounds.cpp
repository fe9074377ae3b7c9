/*
 * Fills an empty AudioLibrary from the content data, passing the built-in JSON along as the
 * fallback.
 */
#include "audio/GameSounds.h"

#include "audio/BuiltInAudio.h"
#include "platform/Engine.h"
#include "platform/audio/AudioLibrary.h"

void LoadGameSounds(ClipData data) {
    AudioLibrary& lib = Engine::Current().Module<AudioLibrary>();
    if (lib.size() == 0) lib.LoadFromContent(data, BuiltInSoundsJson(), BuiltInMusicJson());
}
