/*
 * Loads the mix settings from mix.json and hands them to the mixer. FromContent calls Read and
 * falls back to the defaults on a ContentError, so a file is used whole or not at all.
 */
#include "audio/SoundMix.h"

#include <string>

#include "platform/Content.h"
#include "platform/Log.h"
#include "platform/audio/Mixer.h"

SoundMix SoundMix::FromContent() {
    SoundMix mix;
    try {
        const ContentFile file = ContentFile::Load("mix.json");
        mix = Read(file.Root());
    } catch (const ContentError& e) {
        Debug::LogWarning(std::string(e.what()) + "; the built-in mix plays");
        mix = SoundMix{};
    }
    return mix;
}

SoundMix SoundMix::Read(const ContentNode& root) {
    SoundMix mix;
    root.OnlyKeys({"_comment", "music", "effects", "ui", "panHalfWidth"});
    // A field left out keeps its default: a file with only music at 0.5 still gives effects 0.75
    // and ui 0.6.
    if (root.Has("music")) mix.music = root["music"].FloatIn(0.0f, 1.0f);
    if (root.Has("effects")) mix.effects = root["effects"].FloatIn(0.0f, 1.0f);
    if (root.Has("ui")) mix.ui = root["ui"].FloatIn(0.0f, 1.0f);
    if (root.Has("panHalfWidth")) mix.panHalfWidth = root["panHalfWidth"].FloatIn(1.0f, 100.0f);
    root.RefuseUnreadFields();
    return mix;
}

void SoundMix::ApplyTo(Mixer& mixer) const {
    // Filled by position, so the order must match the mixer's buses.
    mixer.busVolume = {music, effects, ui};
    mixer.panHalfWidth = panHalfWidth;
}
