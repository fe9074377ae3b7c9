#pragma once
// The software mixer: advances every enabled AudioSource once per frame, at the start of
// the frame, by the frame's unscaled time (so a sound asked for in frame N starts moving in
// frame N+1 and a clip of length L reads as stopped once L seconds of frames have passed).
//
// Samples are made only while an output is enabled (the OpenAL backend enables it; tests
// may too): each frame then mixes exactly that frame's time into a queue of interleaved
// stereo floats which the output drains. Headless runs leave it off and pay only for the
// bookkeeping. Either way the playing state is the same, since it depends on the clock
// alone. The queue is bounded; when nobody drains it the oldest samples are dropped.
//
// The mix: each source plays into its bus (music, effects, UI); the buses are summed with
// their own volumes, which leave headroom for the busiest moments, and the sum goes through
// the master bus (DC blocker and look-ahead limiter) into the queue. Several starts of the
// same clip within a few frames (a burst of hits, a shower of coins) are stacked at falling
// levels so a burst is heard as one louder sound, not as a wall. Effects on positioned
// sources are panned by their x on the field; music stays centred.
#include <array>
#include <cstddef>
#include <vector>

#include "platform/EngineModule.h"
#include "platform/Handle.h"
#include "platform/audio/AudioBus.h"
#include "platform/audio/MasterBus.h"

class AudioClip;
class AudioSource;

class Mixer : public EngineModule {
public:
    explicit Mixer(Engine& engine);

    // AudioSource does these itself when enabled / disabled.
    void Register(AudioSource* source);
    void Unregister(AudioSource* source);
    size_t sourceCount() const;

    float masterVolume = 1.0f;
    // Volume of each bus, indexed by AudioBus. 1 leaves a bus untouched; the game sets its mix.
    std::array<float, 3> busVolume{1.0f, 1.0f, 1.0f};
    // Positioned sources pan fully to one side at this distance from the middle of the field.
    float panHalfWidth = 9.0f;
    // Starts of one clip closer together than this are stacked at falling levels.
    double stackWindow = 0.06;
    MasterBus master;

    // The level a new voice of `clip` starts at: 1 for the first start in the stacking
    // window, then 1/2, 1/3 ... Depends on the clock alone, so headless runs agree.
    float StackScale(const AudioClip* clip);
    // Seconds of sound the mixer has moved on (the unscaled clock it runs on).
    double clock() const { return clock_; }

    // Moves every source on by `seconds` (and mixes them when the output is enabled).
    void Advance(double seconds);
    void BeginFrame() override;

    void EnableOutput(int sampleRate, double maxQueuedSeconds = 0.25);
    void DisableOutput();
    bool outputEnabled() const { return outputRate_ > 0; }
    int outputRate() const { return outputRate_; }
    size_t queuedFrames() const { return queued_; }
    // Copies up to `frames` frames of interleaved stereo into `out`; returns how many.
    size_t ReadOutput(float* out, size_t frames);

private:
    void Push(const float* stereo, size_t frames);

    struct RecentStart {
        const AudioClip* clip = nullptr;
        double at = -1.0;
        int count = 0;
    };

    std::vector<Handle<AudioSource>> sources_;
    std::array<std::vector<float>, 3> busScratch_;
    std::vector<float> scratch_;
    std::array<RecentStart, 16> recent_{};
    double clock_ = 0.0;
    // Ring buffer of stereo frames.
    std::vector<float> queue_;
    size_t head_ = 0;  // frame index of the oldest queued frame
    size_t queued_ = 0;
    int outputRate_ = 0;
    double frameRemainder_ = 0.0;
};
