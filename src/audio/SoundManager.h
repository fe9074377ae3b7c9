#pragma once
// Music and sound effects; survives scene reloads. Only the operations the game core calls
// so far; the music and effect players come with the sound work.
#include "audio/Music.h"
#include "platform/GameObject.h"

class SoundManager : public Component {
public:
    static inline Handle<SoundManager> instance;

    void Awake() override;
    void OnDestroy() override;

    void PlayMusic(Music music, float volume);
    void FadeMusicTo(float volume, float time, float delay);
    void PlayTapSFX();
    void PauseLoopSFX();
    void UnPauseLoopSFX();
    void MutePlayerLoopSFX();
    void UnMutePlayerLoopSFX();

    // What was last asked for (diagnostics and tests until the players exist).
    Music currentMusic = Music::MainMusic;
    float musicVolume = 0.0f;
    int tapCount = 0;
    bool loopSfxPaused = false;
};
