#pragma once
// Every clip the game can play, by name: the synthesised effects of content/sounds.json and
// the music tracks of content/music.json, made once when the library is loaded. Clips are
// immutable, so a process keeps the ones it rendered and later engines (tests, restarts of
// the engine) reuse them for the same file contents instead of synthesising again.
//
// Loading raises ContentError for bad content (file and field named); looking up a name
// that is not there returns null and logs one warning per name: the game treats a null
// clip as "no sound".
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/EngineModule.h"
#include "platform/audio/AudioClip.h"

class ContentNode;

class AudioLibrary : public EngineModule {
public:
    explicit AudioLibrary(Engine& engine);

    // Reads content/sounds.json and content/music.json. LengthOnly (headless runs) checks
    // the same content and gives every clip its true length without synthesising it;
    // Deferred gives every clip its length and synthesises it later (MakePending, or when
    // first played).
    // A file that cannot be used is logged with its file, field and reason, and the given
    // fallback document (JSON text; empty: none) is loaded in its place.
    void LoadFromContent(ClipData data = ClipData::Samples, const std::string& soundsFallback = "",
                         const std::string& musicFallback = "");
    // The same from documents already read (tests, tools).
    void AddSounds(const ContentNode& root);
    void AddMusic(const ContentNode& root);
    void Add(AudioClipPtr clip);

    AudioClipPtr Get(const std::string& name) const;
    // The clips of these names that exist, in order (each missing one warned about once).
    std::vector<AudioClipPtr> GetAll(const std::vector<std::string>& names) const;
    bool Has(const std::string& name) const { return clips_.count(name) != 0; }
    std::vector<std::string> Names() const;
    size_t size() const { return clips_.size(); }

    // Synthesises deferred clips for about `seconds` (at least one step when any is left),
    // shortest clips first: effects are asked for soonest and cost least, music comes last.
    // False once every clip is made.
    bool MakePending(double seconds);
    size_t pendingCount() const;

    // Shorthand for Engine::Current().Module<AudioLibrary>().Get(name).
    static AudioClipPtr Clip(const std::string& name);
    // Shorthand for Engine::Current().Module<AudioLibrary>().GetAll(names).
    static std::vector<AudioClipPtr> Clips(const std::vector<std::string>& names);

private:
    std::map<std::string, AudioClipPtr> clips_;
    std::vector<AudioClipPtr> pending_;  // deferred clips, shortest first (some may be made by now)
    mutable std::set<std::string> warned_;
};
