#include "enemies/EnemySFX.h"

#include "platform/Random.h"

namespace {
int played = 0;
}

namespace EnemySFX {

void Play(const AudioClipPtr& clip, Vec3 pos, float volume) {
    if (!clip) return;
    ++played;
    // The positioned one-shot pool belongs to the sound manager; until it offers
    // PlaySFXInArray the request stops here.
    (void)pos;
    (void)volume;
}

void PlayOneOf(const std::vector<AudioClipPtr>& clips, Vec3 pos, float volume) {
    if (clips.empty()) return;
    Play(clips[static_cast<size_t>(Random::Range(0, static_cast<int>(clips.size())))], pos, volume);
}

int PlayedCount() { return played; }

}  // namespace EnemySFX
