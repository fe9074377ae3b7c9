/*
 * Shows what its callers report by starting tweens on the panel's images and texts. Awake records
 * the bar's colour and the glow's alpha as built, and UpdateChargeBar restores them after earlier
 * tweens. Most effects first kill the tweens on their target, so a repeated call takes over from
 * the running one instead of competing with it. The chargeBarFull flag carries state between
 * calls: it limits the chime and glow to once per charge, until a progress of 0 clears it.
 */
#include "ui/HUDMenuController.h"

#include <algorithm>
#include <cctype>

#include "audio/SoundManager.h"
#include "core/CONSTANTS.h"
#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/localization/Localization.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/RectTransform.h"

namespace {
void SetAlpha(Graphic* g, float a) {
    if (g) g->color = g->color.WithAlpha(a);
}
}  // namespace

void HUDMenuController::Awake() {
    if (Image* overlay = tutorialOverlay.Get()) {
        SetAlpha(overlay, 0.0f);
        overlay->gameObject().SetActive(false);
    }
    if (Image* bar = chargeBarImage.Get()) {
        originalChargeBarColor = bar->color;
        bar->fillAmount = 0.0f;
    }
    if (Image* glow = chargeBarGlowImage.Get()) {
        glowAlpha_ = glow->color.a;
        glow->gameObject().SetActive(false);
    }
}

void HUDMenuController::Start() {
    // Out of the way while the menu is up.
    if (RectTransform* panel = GetComponent<RectTransform>())
        Tweens::AnchorPos(*panel, Vec2(0.0f, 330.0f), 0.5f);
}

void HUDMenuController::OnShowGamePlayHUD() {
    if (Button* b = pauseButton.Get()) b->gameObject().SetActive(true);
    if (RectTransform* panel = GetComponent<RectTransform>()) {
        // Start may still be sliding the panel to y = 330; left running, it would work against
        // this slide to 0.
        Tweens::Kill(panel);
        Tweens::AnchorPos(*panel, Vec2(0.0f, 0.0f), 0.5f);
    }
    ShowPauseButton();
}

void HUDMenuController::OnShowPauseHUD() {
    HidePauseButton();
}

// The button's image and the icon drawn on it fade together.
Tween HUDMenuController::FadePauseButton(float alpha) {
    Button* b = pauseButton.Get();
    if (!b) return Tween();
    Tween first;
    for (Graphic* g : b->gameObject().GetComponentsInChildren<Graphic>(true)) {
        Tweens::Kill(g);
        Tween t = Tweens::Fade(*g, alpha, 0.2f);
        // All the graphics fade for the same 0.2 s, so the first one's tween can stand for the
        // whole button. Without a button, or with no graphics, the returned tween is empty.
        if (!first) first = t;
    }
    return first;
}

void HUDMenuController::ShowPauseButton() {
    FadePauseButton(1.0f);
}

// Unlike FadePauseButton this runs on unscaled time, so the fade still finishes when the pause has
// set the time scale to 0.
void HUDMenuController::HidePauseButton() {
    Button* b = pauseButton.Get();
    if (!b) return;
    for (Graphic* g : b->gameObject().GetComponentsInChildren<Graphic>(true)) {
        Tweens::Kill(g);
        Tweens::Fade(*g, 0.0f, 0.2f).SetUnscaled(true);
    }
}

void HUDMenuController::UpdateChargeBar(float progress, float duration) {
    chargeBarFill = progress;
    // The bar counts as full from the fraction that releases the charge: the release empties
    // it the very next frame, so the chime and the glow come the moment it gets there, and
    // the glow then fades out instead of vanishing with the bar.
    const bool full = progress > CONSTANTS::CHARGE_RELEASE_FRACTION;
    // Exactly 0 means the charge was released or reset. Only this clears chargeBarFull, so a bar
    // that drops from full to half and fills again stays silent.
    if (progress == 0.0f) {
        if (Image* glow = chargeBarGlowImage.Get(); glow && glow->gameObject().activeSelf()) {
            Tweens::Kill(glow);
            // The fade lasts 0.35 s; the handle is looked up again at its end in case the glow is
            // gone by then.
            Handle<Image> h(glow);
            Tweens::Fade(*glow, 0.0f, 0.35f).OnComplete([h] {
                if (Image* g = h.Get()) g->gameObject().SetActive(false);
            });
        }
        chargeBarFull = false;
    } else if (full) {
        if (chargeBarFull) return;  // already shown full: no second animation or sound
        chargeBarFull = true;
    }
    Image* bar = chargeBarImage.Get();
    if (!bar) return;
    Tweens::Kill(bar);
    bar->color = originalChargeBarColor;
    // The drawn fill stops at 1 while chargeBarFill keeps the value as passed: 1.2 draws a full
    // bar and is stored as 1.2.
    Tweens::Fill(*bar, std::min(progress, 1.0f), duration);
    if (full) {
        SoundManager::PlaySFXInArray(chargeBarFullSFX, transform().position(), 1.0f);
        if (Image* glow = chargeBarGlowImage.Get()) {
            // Stops a fade-out left from the last release, whose end would switch the new glow
            // off.
            Tweens::Kill(glow);
            glow->color.a = glowAlpha_;
            glow->gameObject().SetActive(true);
        }
    }
}

void HUDMenuController::UpdateLevelTo(const std::string& levelInfo) {
    // Put together in a kept line: a level's end shows the next number without allocating.
    static const std::string kLevel = "LEVEL";
    const std::string& word = Engine::Current().Module<Localization>().TranslationOf(kLevel);
    levelLine_.assign(word);
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // bytes of non-ASCII text can be. A translation "Level" with levelInfo "12" becomes "LEVEL
    // 12".
    for (char& c : levelLine_) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    levelLine_ += ' ';
    levelLine_ += levelInfo;
    if (Text* t = levelText.Get()) t->SetText(levelLine_);
}

void HUDMenuController::HurtEffects() {
    Image* hurt = hurtImage.Get();
    if (!hurt) return;
    hurt->gameObject().SetActive(true);
    Tweens::Kill(hurt);
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::Fade(*hurt, 0.5f, 0.1f))
        .AppendInterval(0.1f)
        .Append(Tweens::Fade(*hurt, 0.0f, 0.1f))
        .AppendCallback([hurt] { hurt->gameObject().SetActive(false); });
    // With the image as its target, the whole sequence is found by the Kill above, so a second hit
    // restarts the 0.3 s flash instead of being cut off by the first one's deactivation.
    s.SetUnscaled(true).SetTarget(hurt);
}

void HUDMenuController::FreezeEffects() {
    Image* frost = freezeImage.Get();
    if (!frost) return;
    frost->gameObject().SetActive(true);
    // Ends a thaw begun by NormalEffects, which would otherwise deactivate the image at its end.
    // The frost then stays at 0.25 until NormalEffects is called.
    Tweens::Kill(frost);
    Tweens::Fade(*frost, 0.25f, 0.5f);
}

void HUDMenuController::NormalEffects() {
    Image* frost = freezeImage.Get();
    if (!frost) return;
    Tweens::Kill(frost);
    // The image is deactivated only once the fade is done, so the frost does not vanish at a
    // stroke.
    Tweens::Fade(*frost, 0.0f, 0.5f).OnComplete([frost] { frost->gameObject().SetActive(false); });
}

// Shared by the coin and bolt rewards; the particles, the text and the popping object are each
// optional, and the sound plays regardless.
void HUDMenuController::Burst(ParticleSystem* particle, Text* text, GameObject* object, int amount) {
    SoundManager::PlaySFXInArray(coinBurstSFX, transform().position(), 1.0f);
    if (particle) {
        // Re-activating clears a burst still in the air, so the new one is exactly its count.
        particle->gameObject().SetActive(false);
        // The particle count is capped at 100 while the text gives the full amount: a reward of
        // 250 shows 100 particles and the text for 250.
        particle->emission.SetBursts({ParticleBurst(0.0f, std::min(100, amount), 1, 0.01f)});
        particle->gameObject().SetActive(true);
        if (!particle->isPlaying()) particle->Play();
    }
    if (text) text->SetText(GameManager::CurrencyToString(static_cast<float>(amount)));
    if (!object) return;
    object->SetActive(true);
    // Stops the pop of an earlier reward before the scale is reset. The new one grows for 0.2 s,
    // holds for 0.8 s and shrinks for 0.2 s, 1.2 s in all, and leaves the object active at scale
    // 0.
    Tweens::Kill(&object->transform());
    object->transform().SetLocalScale(Vec3(0.0f));
    Transform* t = &object->transform();
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::Scale(*t, 1.0f, 0.2f).SetEase(Ease::OutBounce))
        .AppendInterval(0.8f)
        .Append(Tweens::Scale(*t, 0.0f, 0.2f).SetEase(Ease::InBounce));
    s.SetTarget(t);
}

void HUDMenuController::ShowCoinBurstParticle(int amount) {
    Burst(coinBurstParticle.Get(), coinBurstText.Get(), coinBurstObject.Get(), amount);
}

// Bolts sound like coins, since Burst plays coinBurstSFX for both.
void HUDMenuController::ShowBoltBurstParticle(int amount) {
    Burst(boltBurstParticle.Get(), boltBurstText.Get(), boltBurstObject.Get(), amount);
}

void HUDMenuController::ReleaseFingerTriggered() {
    // Stopped before the state and the time scale are set, so that nothing this tween still drives
    // can change them afterwards.
    slowDownTween.Kill();
    GameManager::SetCurrentState(GameState::PlayState);
    Time::SetTimeScale(1.0f);
    if (Image* overlay = tutorialOverlay.Get()) {
        // Puts the overlay back as Awake left it, transparent and inactive, whatever fade was
        // running.
        Tweens::Kill(overlay);
        SetAlpha(overlay, 0.0f);
        overlay->gameObject().SetActive(false);
    }
}
