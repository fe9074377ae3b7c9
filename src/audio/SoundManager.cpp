#include "audio/SoundManager.h"

void SoundManager::Awake() {
    // One per application: a copy brought by a reload removes itself.
    if (instance && instance.Get() != this) {
        Destroy(&gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(&gameObject());
}

void SoundManager::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

void SoundManager::PlayMusic(Music music, float volume) {
    currentMusic = music;
    musicVolume = volume;
}
void SoundManager::FadeMusicTo(float volume, float, float) { musicVolume = volume; }
void SoundManager::PlayTapSFX() { ++tapCount; }
void SoundManager::PauseLoopSFX() { loopSfxPaused = true; }
void SoundManager::UnPauseLoopSFX() { loopSfxPaused = false; }
void SoundManager::MutePlayerLoopSFX() {}
void SoundManager::UnMutePlayerLoopSFX() {}
