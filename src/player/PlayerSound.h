#pragma once
// The player side's sound requests, sent to the sound manager. Every effect goes through the
// manager's positioned pool or its loop sources; an absent manager (fixture scenes) or a
// null clip means silence.
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "platform/Math.h"
#include "platform/Random.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioLibrary.h"

class AudioSource;

namespace PlayerSound {

// The clip of that name from content/sounds.json; null (no sound) when there is none.
AudioClipPtr Clip(const std::string& name);

template <class S = SoundManager>
void PlayAt(const AudioClipPtr& clip, Vec3 pos, float volume) {
    if (!clip) return;
    if constexpr (requires { S::PlaySFXInArray(clip, pos, volume); }) S::PlaySFXInArray(clip, pos, volume);
}

// One clip of the list, picked at random; nothing for an empty list.
inline void PlayRandomAt(const std::vector<AudioClipPtr>& clips, Vec3 pos, float volume) {
    if (clips.empty()) return;
    PlayAt(clips[static_cast<size_t>(Random::Range(0, static_cast<int>(clips.size())))], pos, volume);
}

template <class S = SoundManager>
void SetPlayerSource(AudioSource* source) {
    if constexpr (requires { S::SetPlayerAudioSource(source); }) S::SetPlayerAudioSource(source);
}
template <class S = SoundManager>
void SetPowerUpSource(AudioSource* source) {
    if constexpr (requires { S::SetPowerUpAudioSource(source); }) S::SetPowerUpAudioSource(source);
}
template <class S = SoundManager>
void PlayPowerUpLoop(const AudioClipPtr& clip, float volume) {
    if constexpr (requires { S::PlayPowerUpLoopSFX(clip, volume); }) S::PlayPowerUpLoopSFX(clip, volume);
}
template <class S = SoundManager>
void StopPowerUpLoop() {
    if constexpr (requires { S::StopPowerUpLoopSFX(); }) S::StopPowerUpLoopSFX();
}
template <class S = SoundManager>
void StopPlayerLoop() {
    if constexpr (requires { S::StopPlayerLoopSFX(); }) S::StopPlayerLoopSFX();
}

}  // namespace PlayerSound
