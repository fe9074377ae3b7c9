#pragma once
// The small UI sound player the page base uses for its close button. It has one sound, the
// click, which is the sound front's tap.
#include "audio/SoundManager.h"

enum class SoundType { Click };

class SoundController {
public:
    static void PlaySound(SoundType type) {
        if (type == SoundType::Click) SoundManager::PlayTapSFX();
    }
};
