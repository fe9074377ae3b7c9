/*
 * Builds the table of clips by name and hands them out. Loading goes through a process-wide cache
 * keyed by file name, clip kind and contents, then Add files each clip and queues those still to
 * be made. MakePending works that queue off in small time slices, while a reader may finish a
 * queued clip on its own. Because cached clips are shared, samples made for one library are there
 * for the next.
 */
#include "platform/audio/AudioLibrary.h"

#include <algorithm>
#include <chrono>

#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/audio/Sequencer.h"
#include "platform/audio/Synth.h"

namespace {
// Rendered clips by file name and text: the same bytes always give the same clips.
std::map<std::string, std::vector<AudioClipPtr>>& Rendered() {
    static std::map<std::string, std::vector<AudioClipPtr>> cache;
    return cache;
}

template <class Make>
const std::vector<AudioClipPtr>& Cached(const ContentFile& f, ClipData data, Make make) {
    // The kind is part of the key, so a length-only clip is not handed to a caller that wants
    // samples.
    const char* kind = data == ClipData::Samples    ? "\nsamples\n"
                       : data == ClipData::Deferred ? "\ndeferred\n"
                                                    : "\nlength\n";
    const std::string key = f.name() + kind + f.Dump();
    auto& cache = Rendered();
    auto it = cache.find(key);
    // If make throws, nothing is stored and a later call tries again. The returned reference stays
    // good as the cache grows, since map entries do not move.
    if (it == cache.end()) it = cache.emplace(key, make(f.Root())).first;
    return it->second;
}
}  // namespace

AudioLibrary::AudioLibrary(Engine& engine) : EngineModule(engine) {}

void AudioLibrary::LoadFromContent(ClipData data, const std::string& soundsFallback,
                                   const std::string& musicFallback) {
    auto sounds = [data](const ContentNode& r) { return Synth::LoadSounds(r, data); };
    auto music = [data](const ContentNode& r) { return Sequencer::LoadMusic(r, data); };
    auto load = [this, data](const std::string& file, const std::string& fallback, auto make) {
        try {
            // The whole list is built before the first Add, so a ContentError adds no clips from
            // the bad file and the fallback starts clean.
            for (const AudioClipPtr& c : Cached(ContentFile::Load(file), data, make)) Add(c);
            return;
        } catch (const ContentError& e) {
            if (fallback.empty()) throw;
            Debug::LogWarning(std::string(e.what()) + "; the built-in " + file + " plays instead");
        }
        // Outside the try: an error in the fallback itself reaches the caller.
        for (const AudioClipPtr& c : Cached(ContentFile::FromText("built-in " + file, fallback), data, make))
            Add(c);
    };
    // Sounds go first, so a music track of the same name replaces the sound.
    load("sounds.json", soundsFallback, sounds);
    load("music.json", musicFallback, music);
}

void AudioLibrary::AddSounds(const ContentNode& root) {
    for (AudioClipPtr& c : Synth::LoadSounds(root)) Add(std::move(c));
}

void AudioLibrary::AddMusic(const ContentNode& root) {
    for (AudioClipPtr& c : Sequencer::LoadMusic(root)) Add(std::move(c));
}

void AudioLibrary::Add(AudioClipPtr clip) {
    if (!clip) return;
    if (clip->pending()) {
        // upper_bound puts a clip after those of equal length, so equals keep their order of
        // arrival.
        auto at = std::upper_bound(
            pending_.begin(), pending_.end(), clip,
            [](const AudioClipPtr& a, const AudioClipPtr& b) { return a->frameCount() < b->frameCount(); });
        pending_.insert(at, clip);
    }
    const std::string name = clip->name();
    // Replaces a clip of the same name; holders of the old pointer keep the old clip.
    clips_[name] = std::move(clip);
}

bool AudioLibrary::MakePending(double seconds) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    size_t done = 0;
    // The first step ignores the clock, so even a budget of 0 makes progress. The index moves on
    // only when a clip is finished, so the finished ones form a prefix that is erased in one go.
    for (bool first = true; done < pending_.size(); first = false) {
        if (!first && Clock::now() >= until) break;
        if (pending_[done]->MakeSome(1)) ++done;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(done));
    return !pending_.empty();
}

// Counts rather than taking the size, since playback may have made a queued clip already.
size_t AudioLibrary::pendingCount() const {
    return static_cast<size_t>(
        std::count_if(pending_.begin(), pending_.end(), [](const AudioClipPtr& c) { return c->pending(); }));
}

AudioClipPtr AudioLibrary::Get(const std::string& name) const {
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    // insert reports true only for a new name, which limits the warning to one per name.
    if (warned_.insert(name).second) Debug::LogWarning("No audio clip named '" + name + "'");
    return nullptr;
}

std::vector<std::string> AudioLibrary::Names() const {
    std::vector<std::string> out;
    for (const auto& [name, clip] : clips_) out.push_back(name);
    return out;
}

std::vector<AudioClipPtr> AudioLibrary::GetAll(const std::vector<std::string>& names) const {
    std::vector<AudioClipPtr> out;
    // A name listed twice gives its clip twice, and a missing one shortens the result.
    for (const std::string& n : names)
        if (AudioClipPtr clip = Get(n)) out.push_back(std::move(clip));
    return out;
}

AudioClipPtr AudioLibrary::Clip(const std::string& name) {
    return Engine::Current().Module<AudioLibrary>().Get(name);
}

std::vector<AudioClipPtr> AudioLibrary::Clips(const std::vector<std::string>& names) {
    return Engine::Current().Module<AudioLibrary>().GetAll(names);
}
