#pragma once
// Loads the game's sounds and music (content/sounds.json, content/music.json) into the running
// engine's AudioLibrary, the built-in ones standing in for a file that cannot be used. Does
// nothing when the library already holds clips: the window program loads them before the scene
// is built, the scene's sound manager loads them otherwise.
#include "platform/audio/AudioClip.h"

void LoadGameSounds(ClipData data);
