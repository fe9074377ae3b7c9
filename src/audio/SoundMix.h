#pragma once
// The game's mix: the level of each bus and how wide positioned effects are panned, read
// from content/mix.json. A bad file keeps the built-in mix, with a log line naming the file,
// the field and the reason.
class ContentNode;
class Mixer;

struct SoundMix {
    float music = 0.9f;
    float effects = 0.75f;
    float ui = 0.6f;
    float panHalfWidth = 9.0f;

    static SoundMix FromContent();
    // Reads mix.json's document; raises ContentError for a bad one.
    static SoundMix Read(const ContentNode& root);
    void ApplyTo(Mixer& mixer) const;
};
