#pragma once
// Positioned one-shot effects for enemies and pickups: one clip picked uniformly from a
// list (none when the list is empty), played where the thing happened.
#include <vector>

#include "platform/Math.h"
#include "platform/audio/AudioClip.h"

namespace EnemySFX {
// Plays `clip` at `pos` (a null clip plays nothing).
void Play(const AudioClipPtr& clip, Vec3 pos, float volume);
// Picks one of `clips` uniformly and plays it; an empty list draws nothing.
void PlayOneOf(const std::vector<AudioClipPtr>& clips, Vec3 pos, float volume);
// Clips asked for since start (tests and diagnostics).
int PlayedCount();
}  // namespace EnemySFX
