#pragma once
// The sounds and music the game falls back on when content/sounds.json or content/music.json
// cannot be used: every effect the game names, as a plain short voice, and a simple loop for
// each music track. Plainer than the real ones, but the game is heard and nothing is missing.
#include <string>

std::string BuiltInSoundsJson();
std::string BuiltInMusicJson();
