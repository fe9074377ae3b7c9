#include "platform/backends/openal/AlOutput.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/audio/Mixer.h"

namespace {
// Buffers of silence put ahead of the stream when it (re)starts: enough to ride out one
// slow frame, few enough not to be heard as lag (3 × 512 frames ≈ 32 ms at 48 kHz).
constexpr int kPrimeBuffers = 3;
// More than this many buffers waiting in the mixer means we have fallen behind.
constexpr int kMaxBacklogBuffers = 4;

bool g_failureLogged = false;

void LogFailureOnce(const std::string& why) {
    if (g_failureLogged) return;
    g_failureLogged = true;
    Debug::LogWarning("Audio: " + why + "; the game runs without sound");
}

Mixer* CurrentMixer() {
    Engine* e = Engine::CurrentOrNull();
    return e ? &e->Module<Mixer>() : nullptr;
}
}  // namespace

AlOutput::~AlOutput() {
    Close();
}

bool AlOutput::Open() {
    if (device_) return true;
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        LogFailureOnce("no audio device could be opened");
        return false;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        LogFailureOnce("the audio device gave no context");
        return false;
    }
    alGetError();
    alGenSources(1, &source_);
    alGenBuffers(kBufferCount, buffers_);
    if (alGetError() != AL_NO_ERROR) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(device);
        source_ = 0;
        LogFailureOnce("the audio device refused a streaming source");
        return false;
    }
    device_ = device;
    context_ = context;
    // A plain stereo stream: no distance model, no positioning.
    alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source_, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source_, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcef(source_, AL_GAIN, 1.0f);

    ALCint rate = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    rate_ = rate >= 8000 && rate <= 192000 ? rate : 48000;
    free_.assign(buffers_, buffers_ + kBufferCount);
    mix_.assign(static_cast<size_t>(kBufferFrames) * 2, 0.0f);
    pcm_.assign(static_cast<size_t>(kBufferFrames) * 2, 0);
    started_ = false;
    underruns_ = 0;
    played_ = 0;
    if (Mixer* m = CurrentMixer()) m->EnableOutput(rate_);
    Debug::Log("Audio: OpenAL output at " + std::to_string(rate_) + " Hz");
    return true;
}

void AlOutput::Queue(const float* stereo, int frames) {
    if (free_.empty()) return;
    for (int i = 0; i < frames * 2; ++i) {
        const float v = std::clamp(stereo[i], -1.0f, 1.0f);
        pcm_[static_cast<size_t>(i)] = static_cast<int16_t>(std::lrint(v * 32767.0f));
    }
    const ALuint b = free_.back();
    free_.pop_back();
    alBufferData(b, AL_FORMAT_STEREO16, pcm_.data(), frames * 2 * static_cast<ALsizei>(sizeof(int16_t)),
                 rate_);
    alSourceQueueBuffers(source_, 1, &b);
}

void AlOutput::QueueSilence(int buffers) {
    std::fill(mix_.begin(), mix_.end(), 0.0f);
    for (int i = 0; i < buffers && !free_.empty(); ++i) Queue(mix_.data(), kBufferFrames);
}

void AlOutput::Pump() {
    if (!device_) return;
    Mixer* mixer = CurrentMixer();
    if (!mixer) return;
    mixer->EnableOutput(rate_);  // a no-op unless the engine (and with it the mixer) is new

    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint b = 0;
        alSourceUnqueueBuffers(source_, 1, &b);
        free_.push_back(b);
        ++played_;
    }

    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    const bool dry = state != AL_PLAYING;
    if (dry) {
        // First start, or the device played everything we had: begin again behind a
        // little silence rather than stuttering buffer by buffer.
        if (started_) ++underruns_;
        ALint queued = 0;
        alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
        if (queued > 0) {  // stopped with buffers still queued: take them back
            alSourceStop(source_);
            alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
            while (processed-- > 0) {
                ALuint b = 0;
                alSourceUnqueueBuffers(source_, 1, &b);
                free_.push_back(b);
            }
        }
        QueueSilence(kPrimeBuffers);
    }

    // Skip what the device will never catch up with.
    const size_t keep = (static_cast<size_t>(kMaxBacklogBuffers) + free_.size()) * kBufferFrames;
    while (mixer->queuedFrames() > keep)
        mixer->ReadOutput(mix_.data(), std::min<size_t>(kBufferFrames, mixer->queuedFrames() - keep));

    while (!free_.empty() && mixer->queuedFrames() >= static_cast<size_t>(kBufferFrames)) {
        mixer->ReadOutput(mix_.data(), kBufferFrames);
        Queue(mix_.data(), kBufferFrames);
    }

    if (dry) {
        alSourcePlay(source_);
        started_ = true;
    }
}

bool AlOutput::devicePlaying() const {
    if (!device_) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void AlOutput::Close() {
    if (!device_) return;
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    alDeleteSources(1, &source_);
    alDeleteBuffers(kBufferCount, buffers_);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
    device_ = context_ = nullptr;
    source_ = 0;
    free_.clear();
    if (Engine* e = Engine::CurrentOrNull())
        if (Mixer* m = e->FindModule<Mixer>()) m->DisableOutput();
}
