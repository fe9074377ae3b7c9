/*
 * Moves a clock and the registered sources on once per frame and, while an output rate is set,
 * turns that time into stereo frames. BeginFrame feeds Advance, where the sources add into one
 * scratch buffer per bus, the buses are summed into another, the master bus works on the sum in
 * place, and Push stores the result in a ring buffer that ReadOutput empties. StackScale measures
 * its window on the same clock.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"

Mixer::Mixer(Engine& engine) : EngineModule(engine) {}

// A source is listed once however often it registers; a second entry would advance and mix it
// twice per frame.
void Mixer::Register(AudioSource* source) {
    for (const auto& h : sources_)
        if (h.Get() == source) return;
    sources_.emplace_back(source);
}

// Also drops handles whose source has died, so the list may shrink by more than one.
void Mixer::Unregister(AudioSource* source) {
    sources_.erase(std::remove_if(sources_.begin(), sources_.end(),
                                  [source](const Handle<AudioSource>& h) { return !h || h.Get() == source; }),
                   sources_.end());
}

size_t Mixer::sourceCount() const {
    return static_cast<size_t>(
        std::count_if(sources_.begin(), sources_.end(), [](const auto& h) { return h.IsAlive(); }));
}

void Mixer::BeginFrame() {
    Advance(engine().time().unscaledDeltaTime);
}

void Mixer::Advance(double seconds) {
    if (seconds <= 0.0) return;
    clock_ += seconds;
    int frames = 0;
    bool mixing = false;
    if (outputRate_ > 0) {
        // The fraction of a frame is carried over, so the output keeps pace with the clock: at
        // 48000 Hz, steps of 1/256 s ask for 187.5 frames and give 187, then 188.
        const double exact = seconds * outputRate_ + frameRemainder_;
        frames = static_cast<int>(std::floor(exact));
        frameRemainder_ = exact - frames;
        mixing = frames > 0;
        // assign() keeps the capacity: no allocation once the frame size has been seen.
        for (auto& bus : busScratch_) bus.assign(static_cast<size_t>(frames) * 2, 0.0f);
        scratch_.assign(static_cast<size_t>(frames) * 2, 0.0f);
    }
    const float masterGain = std::clamp(masterVolume, 0.0f, 1.0f);
    const SourceMix mix{panHalfWidth};
    bool dead = false;
    // Sources do not register or unregister while being mixed (no callbacks run here).
    for (const auto& h : sources_) {
        if (AudioSource* s = h.Get()) {
            // The bus value is used as an index unchecked, so it must stay below the size of
            // busScratch_. A null buffer still lets the source advance.
            float* out = mixing ? busScratch_[static_cast<size_t>(s->bus)].data() : nullptr;
            s->MixAndAdvance(seconds, out, frames, masterGain, mix);
        } else {
            dead = true;
        }
    }
    if (dead)
        sources_.erase(std::remove_if(sources_.begin(), sources_.end(), [](const auto& h) { return !h; }),
                       sources_.end());
    if (mixing) {
        for (size_t b = 0; b < busScratch_.size(); ++b) {
            // clamp would let a NaN through and spoil the whole sum, so a volume that is not
            // finite silences its bus.
            const float g = std::isfinite(busVolume[b]) ? std::clamp(busVolume[b], 0.0f, 1.0f) : 0.0f;
            const std::vector<float>& bus = busScratch_[b];
            for (size_t i = 0; i < scratch_.size(); ++i) scratch_[i] += bus[i] * g;
        }
        master.Process(scratch_.data(), static_cast<size_t>(frames));
        // With the limiter on nothing gets here; this only guards a disabled master bus.
        for (float& v : scratch_) v = std::clamp(v, -1.0f, 1.0f);
        Push(scratch_.data(), static_cast<size_t>(frames));
    }
}

// The window runs from the first start and later ones do not extend it: with 0.06 s, starts at 0,
// 0.02 and 0.04 s get 1, 1/2 and 1/3, and one at 0.07 s gets 1 again. The clip pointer is only
// compared, never followed.
float Mixer::StackScale(const AudioClip* clip) {
    if (!clip) return 1.0f;
    RecentStart* free = nullptr;
    RecentStart* oldest = &recent_[0];
    for (RecentStart& r : recent_) {
        if (r.clip == clip && clock_ - r.at < stackWindow) {
            ++r.count;
            return 1.0f / static_cast<float>(r.count);
        }
        if (!free && (r.clip == nullptr || clock_ - r.at >= stackWindow)) free = &r;
        if (r.at < oldest->at) oldest = &r;
    }
    // With every slot inside its window the oldest is overwritten, and that clip's next start
    // counts as a first one.
    RecentStart& slot = free ? *free : *oldest;
    slot = RecentStart{clip, clock_, 1};
    return 1.0f;
}

void Mixer::EnableOutput(int sampleRate, double maxQueuedSeconds) {
    if (sampleRate <= 0) return;
    const size_t capacity =
        std::max<size_t>(1024, static_cast<size_t>(sampleRate * std::max(0.05, maxQueuedSeconds)));
    // Asking again for the same settings keeps the queued sound and the limiter's state.
    if (outputRate_ == sampleRate && queue_.size() == capacity * 2) return;
    outputRate_ = sampleRate;
    master.Reset(sampleRate);
    queue_.assign(capacity * 2, 0.0f);
    head_ = queued_ = 0;
    frameRemainder_ = 0.0;
}

void Mixer::DisableOutput() {
    outputRate_ = 0;
    queue_.clear();
    queue_.shrink_to_fit();
    head_ = queued_ = 0;
}

void Mixer::Push(const float* stereo, size_t frames) {
    const size_t cap = queue_.size() / 2;
    if (cap == 0) return;
    if (frames > cap) {  // more than fits: keep the newest
        stereo += (frames - cap) * 2;
        frames = cap;
    }
    if (queued_ + frames > cap) {  // drop the oldest to make room
        const size_t drop = queued_ + frames - cap;
        // With room for 10 frames, 8 queued and 4 coming in, the head skips 2 and leaves 6, so the
        // new frames just fit.
        head_ = (head_ + drop) % cap;
        queued_ -= drop;
    }
    size_t tail = (head_ + queued_) % cap;
    for (size_t i = 0; i < frames; ++i) {
        queue_[tail * 2] = stereo[i * 2];
        queue_[tail * 2 + 1] = stereo[i * 2 + 1];
        tail = tail + 1 == cap ? 0 : tail + 1;
    }
    queued_ += frames;
}

// May return fewer frames than asked; the rest of `out` is left as it was. It moves head_ and
// queued_ as Push does, without a lock, so both belong on one thread.
size_t Mixer::ReadOutput(float* out, size_t frames) {
    const size_t cap = queue_.size() / 2;
    const size_t n = std::min(frames, queued_);
    for (size_t i = 0; i < n; ++i) {
        out[i * 2] = queue_[head_ * 2];
        out[i * 2 + 1] = queue_[head_ * 2 + 1];
        head_ = head_ + 1 == cap ? 0 : head_ + 1;
    }
    queued_ -= n;
    return n;
}
