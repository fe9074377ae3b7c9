/*
 * Builds two JSON documents as text, one of sounds and one of music, from data written into the
 * code. For the sounds, each name in kEffects goes through Voice, which picks one of four settings
 * by looking for parts of the name. For the music, Track wraps a line of notes in a fixed
 * instrument and pattern. Nothing is read from disk or kept between calls.
 */
#include "audio/BuiltInAudio.h"

#include <string_view>

namespace {
// Every effect name the game plays.
constexpr std::string_view kEffects[] = {
    "bolt",         "bullet_explode", "cancel",    "charge_full",     "charge_release",     "coin",       "coin_burst",
    "countdown_tick", "counting_up",  "enemy_hit", "enemy_shot",      "engine_loop", "explosion_big",
    "explosion_small", "game_over",   "heal",      "magnet_loop",     "pickup",     "player_hit",
    "pop",          "power_up",       "prestige",  "randomiser_loop", "shield",     "shot_flame",
    "shot_laser",   "shot_main",      "slam",      "swoosh",          "tap",        "tap_soft",
    "unlock",       "upgrade",        "warning_siren"};

bool Has(std::string_view name, std::string_view part) {
    return name.find(part) != std::string_view::npos;
}

// The first matching test wins. A name that matches none, such as coin or tap, gets the short blip
// at the end, so a new effect always has a voice. bullet_explode needs the separate "explode" test
// because it does not contain "explosion".
std::string Voice(std::string_view name) {
    // 110 cycles a second for 1.0 second makes 110 whole cycles; change one value and the other
    // must still give a whole number.
    if (Has(name, "loop"))  // a steady hum of whole cycles: loops without a seam
        return R"({ "wave": "triangle", "frequency": 110, "duration": 1.0, "volume": 0.25, "loop": true,
                   "envelope": { "attack": 0, "release": 0 } })";
    if (Has(name, "explosion") || Has(name, "slam") || Has(name, "hit") || Has(name, "explode"))
        return R"({ "wave": "noise", "frequency": 3000, "duration": 0.2, "volume": 0.5, "lowpass": 1500,
                   "envelope": { "attack": 0.002, "decay": 0.15, "sustain": 0.2, "release": 0.1 } })";
    if (Has(name, "siren"))
        return R"({ "wave": "square", "frequency": 660, "duration": 0.5, "volume": 0.3, "slide": 5 })";
    return R"({ "wave": "square", "frequency": 880, "duration": 0.05, "volume": 0.3, "slide": 7,
               "envelope": { "attack": 0.002, "decay": 0.04, "sustain": 0.3, "release": 0.04 } })";
}

// The notes go into the JSON string unescaped, so they must hold no quote or backslash.
std::string Track(int tempo, const char* notes) {
    return std::string(R"({ "tempo": )") + std::to_string(tempo) +
           R"(, "stepsPerBeat": 4, "volume": 0.6, "instruments": { "lead": { "wave": "triangle",
           "volume": 0.4, "gate": 0.8, "envelope": { "attack": 0.005, "decay": 0.1, "sustain": 0.6,
           "release": 0.05 } } }, "patterns": { "A": { "lead": ")" +
           notes + R"(" } }, "order": [ "A" ] })";
}
}  // namespace

std::string BuiltInSoundsJson() {
    std::string out = R"({ "sounds": {)";
    bool first = true;
    for (std::string_view name : kEffects) {
        // JSON allows no trailing comma, so the comma goes before each entry but the first.
        if (!first) out += ",";
        first = false;
        out += "\"";
        out += name;
        out += "\": ";
        out += Voice(name);
    }
    return out + "} }";
}

std::string BuiltInMusicJson() {
    return std::string(R"({ "tracks": { "main_theme": )") +
           Track(120, "C4 . E4 . G4 . E4 . | A3 . C4 . E4 . C4 . | F3 . A3 . C4 . A3 . | G3 . B3 . D4 . B3 .") +
           R"(, "boss_theme": )" +
           Track(150, "A3 A3 . A3 | C4 . A3 . | G3 G3 . G3 | E3 . G3 .") + "} }";
}
