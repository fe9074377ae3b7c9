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
#include <cstddef>
#include <vector>

#include "platform/EngineModule.h"
#include "platform/Handle.h"

class AudioSource;

class Mixer : public EngineModule {
public:
    explicit Mixer(Engine& engine);

    // AudioSource does these itself when enabled / disabled.
    void Register(AudioSource* source);
    void Unregister(AudioSource* source);
    size_t sourceCount() const;

    float masterVolume = 1.0f;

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

    std::vector<Handle<AudioSource>> sources_;
    std::vector<float> scratch_;
    // Ring buffer of stereo frames.
    std::vector<float> queue_;
    size_t head_ = 0;  // frame index of the oldest queued frame
    size_t queued_ = 0;
    int outputRate_ = 0;
    double frameRemainder_ = 0.0;
};
