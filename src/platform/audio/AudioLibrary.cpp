#include "platform/audio/AudioLibrary.h"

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
    const std::string key =
        f.name() + (data == ClipData::Samples ? "\nsamples\n" : "\nlength\n") + f.Dump();
    auto& cache = Rendered();
    auto it = cache.find(key);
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
            for (const AudioClipPtr& c : Cached(ContentFile::Load(file), data, make)) Add(c);
            return;
        } catch (const ContentError& e) {
            if (fallback.empty()) throw;
            Debug::LogWarning(std::string(e.what()) + "; the built-in " + file + " plays instead");
        }
        for (const AudioClipPtr& c : Cached(ContentFile::FromText("built-in " + file, fallback), data, make))
            Add(c);
    };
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
    const std::string name = clip->name();
    clips_[name] = std::move(clip);
}

AudioClipPtr AudioLibrary::Get(const std::string& name) const {
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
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
