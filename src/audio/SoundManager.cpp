/*
 * Plays music, one-shot effects and loops through audio sources reached from one shared instance.
 * The static methods fetch that instance through S() and do nothing to the sources when there is
 * none, so callers need no check of their own. Awake claims the instance, creates three sources
 * and applies the stored switches; the player and power-up sources are registered later. Methods
 * that set a volume consult isSFXOn or isMusicOn first, which keeps a switched-off source at 0
 * while it goes on playing.
 */
#include "audio/SoundManager.h"

#include "core/CONSTANTS.h"
#include "persistence/PrefsX.h"
#include "platform/Random.h"
#include "platform/store/Prefs.h"
#include "platform/tween/RenderAudioTweens.h"

namespace {

SoundManager* S() {
    return SoundManager::instance.Get();
}

void SetVolume(const Handle<AudioSource>& h, float v) {
    if (AudioSource* s = h.Get()) s->volume = v;
}

// Returns a pointer into the vector, or null when it is empty, so the clip is not copied. It
// relies on Range leaving out its upper end: three clips must give 0, 1 or 2.
const AudioClipPtr* PickRandom(const std::vector<AudioClipPtr>& clips) {
    if (clips.empty()) return nullptr;
    return &clips[static_cast<size_t>(Random::Range(0, static_cast<int>(clips.size())))];
}

}  // namespace

void SoundManager::Awake() {
    // A second manager marks itself before it is destroyed, because a focus event could still
    // reach it and OnApplicationFocus would otherwise make it the instance.
    if (instance && instance.Get() != this) {
        duplicate_ = true;
        Destroy(this);
        return;
    }
    DontDestroyOnLoad(&gameObject());
    // The instance must be set and the sources added before the two preference updates below,
    // which are static and find both through S().
    instance = this;
    sfxAudio = gameObject().AddComponent<AudioSource>();
    musicAudio = gameObject().AddComponent<AudioSource>();
    ambientSFXAudio = gameObject().AddComponent<AudioSource>();
    sfxAudio->playOnAwake = false;
    musicAudio->playOnAwake = false;
    sfxAudio->bus = AudioBus::UI;  // button taps
    musicAudio->bus = AudioBus::Music;
    UpdateSFXPreference();
    UpdateMusicPreference();
    musicAudio->loop = true;
}

void SoundManager::OnDestroy() {
    // A destroyed duplicate is not the instance, so it must leave the surviving manager's handle
    // alone.
    if (instance.Get() == this) instance.Reset();
}

void SoundManager::OnApplicationFocus(bool focus) {
    if (focus && !duplicate_) instance = this;
}

// ---------------------------------------------------------------- switches

bool SoundManager::IsSFXOn() {
    return S() ? S()->isSFXOn : true;
}
bool SoundManager::IsMusicOn() {
    return S() ? S()->isMusicOn : true;
}

// The choice is stored even when no manager exists, and the next Awake then picks it up. The
// preference must be written before the update, which reads the switch back from it.
void SoundManager::SetSFXOn(bool on) {
    if (S()) S()->isSFXOn = on;
    PrefsX::SetBool(CONSTANTS::SFX_ON_PREF, on);
    UpdateSFXPreference();
}

void SoundManager::SetMusicOn(bool on) {
    if (S()) S()->isMusicOn = on;
    PrefsX::SetBool(CONSTANTS::MUSIC_ON_PREF, on);
    UpdateMusicPreference();
}

void SoundManager::UpdateMusicPreference() {
    SoundManager* s = S();
    if (!s) return;
    // A preference never saved counts as on.
    s->isMusicOn = PrefsX::GetBool(CONSTANTS::MUSIC_ON_PREF, true);
    s->musicFade_.Kill();  // a fade still running would undo the switch
    SetVolume(s->musicAudio, s->isMusicOn ? 1.0f : 0.0f);
}

void SoundManager::UpdateSFXPreference() {
    SoundManager* s = S();
    if (!s) return;
    s->isSFXOn = PrefsX::GetBool(CONSTANTS::SFX_ON_PREF, true);
    // Every source gets 1 or 0 here, whatever volume it had before.
    const float v = s->SfxVolume();
    for (const Handle<AudioSource>* h : {&s->sfxAudio, &s->ambientSFXAudio, &s->playerAudioSource,
                                         &s->powerUpAudioSource, &s->powerUpRandomiserSource})
        SetVolume(*h, v);
    for (const Handle<AudioSource>& h : s->audioSourceArray) SetVolume(h, v);
    for (const Handle<AudioSource>& h : s->animalAudioSourceArray) SetVolume(h, v);
}

// ---------------------------------------------------------------- music

void SoundManager::PlayMusic(Music musicType, float vol) {
    SoundManager* s = S();
    if (!s || !s->musicAudio) return;
    AudioSource& m = *s->musicAudio;
    const size_t index = static_cast<size_t>(musicType);
    // An index past the end of the vector gives a null track, which can never take the
    // already-playing branch below.
    const AudioClipPtr track = index < s->music.size() ? s->music[index] : nullptr;
    // Asking for the track that is already playing only moves its volume, so the music does not
    // jump back to its start.
    if (m.isPlaying() && track && m.clip == track) {
        FadeMusicTo(vol, 0.1f, 0.0f);
        return;
    }
    // A fade left over from the previous track would go on changing the volume set below.
    s->musicFade_.Kill();
    m.loop = true;
    m.clip = track;
    m.SetTime(0.0f);
    m.volume = s->isMusicOn ? vol : 0.0f;
    m.Play();
    // A new track ends any earlier pause, so a later UnPauseMusic does nothing.
    s->isMainMusicPaused = false;
}

void SoundManager::FadeMusicTo(float volume, float time, float delay) {
    SoundManager* s = S();
    // With music off the fade is refused, since it would raise the volume of a source that must
    // stay at 0.
    if (!s || !s->isMusicOn || !s->musicAudio) return;
    // Only one fade may drive the volume at a time; the newest wins.
    s->musicFade_.Kill();
    s->musicFade_ = Tweens::Volume(*s->musicAudio, volume, time).SetDelay(delay);
}

void SoundManager::PauseMusic() {
    SoundManager* s = S();
    if (!s || !s->musicAudio || !s->musicAudio->isPlaying()) return;
    s->musicAudio->Pause();
    // Set only when playing music was really paused, so that UnPauseMusic does not start music
    // that was already silent.
    s->isMainMusicPaused = true;
}

void SoundManager::UnPauseMusic() {
    SoundManager* s = S();
    if (!s || !s->isMainMusicPaused || !s->musicAudio) return;
    s->musicAudio->UnPause();
    s->isMainMusicPaused = false;
}

void SoundManager::StopMainMusic() {
    if (SoundManager* s = S(); s && s->musicAudio) s->musicAudio->Stop();
}

// ---------------------------------------------------------------- effects

void SoundManager::PlayTapSFX() {
    SoundManager* s = S();
    if (!s) return;
    // Counted before the clip is chosen, so taps with no clip to play are included.
    ++s->tapCount;
    if (const AudioClipPtr* clip = PickRandom(s->tapSound); clip && s->sfxAudio)
        s->sfxAudio->PlayOneShot(*clip);
}

void SoundManager::PlayCancelSFX() {
    SoundManager* s = S();
    if (s && s->sfxAudio) s->sfxAudio->PlayOneShot(s->tapCancelSound);
}

void SoundManager::PlaySwooshSFX() {
    SoundManager* s = S();
    if (!s) return;
    if (const AudioClipPtr* clip = PickRandom(s->swooshSFX)) PlaySFXInArray(*clip, Vec3(0.0f), 1.0f);
}

// Takes the first idle source in the pool, passing over handles whose source is gone. A null clip
// is ignored before any source is touched.
void SoundManager::PlaySFXInArray(const AudioClipPtr& clipSFX, Vec3 pos, float volume) {
    SoundManager* s = S();
    if (!s || !clipSFX) return;
    for (const Handle<AudioSource>& h : s->audioSourceArray) {
        AudioSource* src = h.Get();
        if (!src || src->isPlaying()) continue;
        src->clip = clipSFX;
        // Sources are reused, so the volume is set for each request; with effects off it stays at
        // 0, yet the clip still plays and occupies the source.
        if (s->isSFXOn) src->volume = volume;
        src->transform().SetPosition(pos);
        src->PlayOneShot(clipSFX);
        return;
    }
    // Every source busy: dropped.
}

// ---------------------------------------------------------------- loops

void SoundManager::SetPlayerAudioSource(AudioSource* source) {
    SoundManager* s = S();
    if (!s) return;
    s->playerAudioSource = source;
    // The new source takes on the switch at once; otherwise it would ignore it until the next
    // UpdateSFXPreference.
    if (source) source->volume = s->SfxVolume();
}

void SoundManager::SetPowerUpAudioSource(AudioSource* source) {
    SoundManager* s = S();
    if (!s) return;
    s->powerUpAudioSource = source;
    if (source) source->volume = s->SfxVolume();
}

namespace {
// Leaves the volume alone, so a loop started while effects are off stays silent.
void PlayLoop(AudioSource* src, const AudioClipPtr& clip) {
    if (!src) return;
    src->clip = clip;
    src->loop = true;
    src->Play();
}
void StopSource(const Handle<AudioSource>& h) {
    if (AudioSource* src = h.Get()) src->Stop();
}
}  // namespace

void SoundManager::PlayPlayerLoopSFX(const AudioClipPtr& clip) {
    if (SoundManager* s = S()) PlayLoop(s->playerAudioSource.Get(), clip);
}

void SoundManager::StopPlayerLoopSFX() {
    if (SoundManager* s = S()) StopSource(s->playerAudioSource);
}

// Only silences the loop, which runs on, unlike StopPlayerLoopSFX.
void SoundManager::MutePlayerLoopSFX() {
    if (SoundManager* s = S()) SetVolume(s->playerAudioSource, 0.0f);
}

void SoundManager::UnMutePlayerLoopSFX() {
    // Unmuting must not override the switch: with effects off the volume stays at 0.
    if (SoundManager* s = S(); s && s->isSFXOn) SetVolume(s->playerAudioSource, 1.0f);
}

void SoundManager::PlayPowerUpLoopSFX(const AudioClipPtr& clip, float volume) {
    SoundManager* s = S();
    if (!s) return;
    AudioSource* src = s->powerUpAudioSource.Get();
    if (!src) return;
    // Set before the loop starts, so that it is not first heard at the old volume.
    if (s->isSFXOn) src->volume = volume;
    PlayLoop(src, clip);
}

void SoundManager::StopPowerUpLoopSFX() {
    if (SoundManager* s = S()) StopSource(s->powerUpAudioSource);
}

void SoundManager::PlayPowerUpRandomiser(const AudioClipPtr& clip) {
    if (SoundManager* s = S()) PlayLoop(s->powerUpRandomiserSource.Get(), clip);
}

void SoundManager::StopPowerUpRandomiserSFX() {
    if (SoundManager* s = S()) StopSource(s->powerUpRandomiserSource);
}

// Holds the three loop sources in place; UnPauseLoopSFX must go through the same three, or one
// would stay paused.
void SoundManager::PauseLoopSFX() {
    SoundManager* s = S();
    if (!s) return;
    for (const Handle<AudioSource>* h :
         {&s->playerAudioSource, &s->powerUpAudioSource, &s->powerUpRandomiserSource})
        if (AudioSource* src = h->Get()) src->Pause();
}

void SoundManager::UnPauseLoopSFX() {
    SoundManager* s = S();
    if (!s) return;
    for (const Handle<AudioSource>* h :
         {&s->playerAudioSource, &s->powerUpAudioSource, &s->powerUpRandomiserSource})
        if (AudioSource* src = h->Get()) src->UnPause();
}
