#pragma once
// Turns the patterns of content/music.json into looping music clips, rendered once with the
// Synth (at load, or note by note later for deferred clips). A track:
//   { "tempo": beats per minute, "stepsPerBeat": 4, "volume": 0..1,
//     "instruments": { "lead": voice (frequency/duration optional, plus "gate" 0.05..1:
//                      the part of its steps a note sounds), ... },
//     "patterns": { "A": { "lead": "C5 - E5 . G5 - - . | ...", "kick": "x . . . x . . ." }, ... },
//     "order": [ "A", "A", "B" ] }
// A row holds one token per step: a note (C4, F#3, Bb5), "-" to hold the note before it,
// "." for a rest, "x" for a hit at the instrument's own frequency; "|" only groups bars.
// Every row of a pattern has the same number of steps. The clip is exactly the order's
// length; notes ringing past the end wrap to the front, so the loop has no seam. The mix
// is scaled down when it would clip, then by the track's volume; all of it deterministic.
#include <string>
#include <vector>

#include "platform/Content.h"
#include "platform/audio/AudioClip.h"

class Sequencer {
public:
    // One track from its JSON node; `name` names the clip and seeds the noise.
    // LengthOnly checks the track the same way and gives a length-only clip of its length;
    // Deferred checks it and gives a clip that renders itself one note per step.
    static AudioClipPtr RenderTrack(const ContentNode& track, const std::string& name,
                                    ClipData data = ClipData::Samples);
    // Every track under "tracks" of a music.json document.
    static std::vector<AudioClipPtr> LoadMusic(const ContentNode& root, ClipData data = ClipData::Samples);

    // "A4" → 440 Hz. False when the token is not a note name (octaves 0..8).
    static bool NoteFrequency(const std::string& token, float& hz);
};
