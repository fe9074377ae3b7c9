#pragma once
// Hands the software mixer's output to an OpenAL device through one streaming source and a
// ring of small buffers. The mixer makes exactly one frame's worth of samples per engine
// frame; Pump moves whole buffers of them to the device. When the game stalls and the
// device runs dry, the stream is restarted behind a little silence; when samples pile up
// beyond a few buffers (the device consuming slower than the clock), the oldest are
// skipped so sound never lags the picture. Output is 16-bit stereo at the device's rate.
#include <cstdint>
#include <vector>

class AlOutput {
public:
    AlOutput() = default;
    ~AlOutput();
    AlOutput(const AlOutput&) = delete;
    AlOutput& operator=(const AlOutput&) = delete;

    // False (and a log line, once per run) when no device can be opened; the game then
    // runs silent. Enables the running engine's mixer output at the device's rate.
    bool Open();
    // Refills the buffers OpenAL has finished with; call once per frame.
    void Pump();
    void Close();

    bool isOpen() const { return device_ != nullptr; }
    int sampleRate() const { return rate_; }
    // Times the stream ran dry and was restarted (for the debug overlay and tests).
    int underruns() const { return underruns_; }
    // Buffers the device has finished playing since Open (tests wait on these, not on time).
    int buffersPlayed() const { return played_; }
    // Whether the device is playing the stream right now (false once it has run dry).
    bool devicePlaying() const;

    static constexpr int kBufferFrames = 512;
    static constexpr int kBufferCount = 8;

private:
    void Queue(const float* stereo, int frames);
    void QueueSilence(int buffers);

    void* device_ = nullptr;   // ALCdevice*
    void* context_ = nullptr;  // ALCcontext*
    unsigned int source_ = 0;
    unsigned int buffers_[kBufferCount] = {};
    std::vector<unsigned int> free_;
    std::vector<float> mix_;
    std::vector<int16_t> pcm_;
    int rate_ = 0;
    int underruns_ = 0;
    int played_ = 0;
    bool started_ = false;
};
