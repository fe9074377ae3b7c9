// The charge release's own look and sound on the tank, in the real scene: it comes with
// every release and only then, and the sound is its own clip.
#include <gtest/gtest.h>

#include "audio/SoundManager.h"
#include "core/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "player/ChargeReleaseEffect.h"
#include "player/PlayerController.h"
#include "support/AllocCounter.h"
#include "support/World.h"
#include "world/LevelManager.h"

namespace {

struct Releasing : World {
    Releasing() {
        Step(3.8f);  // splash over
        GameManager::StartGame();
        Step(1.0f);
    }
    ChargeReleaseEffect& fx() {
        return *gm().playerInstance->GetComponentInChildren<ChargeReleaseEffect>(true);
    }
    int SoundsPlaying() {
        int n = 0;
        for (const Handle<AudioSource>& h : SoundManager::instance->audioSourceArray)
            if (h && h->isPlaying() && h->clip == fx().releaseSFX) ++n;
        return n;
    }
    void FillCharge(int percent) { GameManager::ExtraCharge(gm().maxCharge * percent / 100); }
};

TEST(ChargeRelease, EveryReleaseBurstsSwellsARingAndPlaysItsOwnSound) {
    Releasing w;
    ChargeReleaseEffect& fx = w.fx();
    ASSERT_TRUE(fx.releaseSFX);
    EXPECT_EQ(fx.releaseSFX->name(), "charge_release");
    ASSERT_TRUE(fx.sparks && fx.ring);
    GameObject& ring = fx.ring->gameObject();

    // Filling up to the threshold releases nothing.
    w.FillCharge(85);
    w.Step(0.3f);
    EXPECT_EQ(fx.releasesShown, 0);
    EXPECT_FALSE(ring.activeSelf());

    for (int release = 1; release <= 2; ++release) {
        SCOPED_TRACE(release);
        w.FillCharge(100);
        w.Frames(2);  // the player releases it (the second within the first burst's time)
        EXPECT_EQ(GameManager::GetCurrentCharge(), 0.0f);
        EXPECT_EQ(fx.releasesShown, release);
        EXPECT_TRUE(fx.sparks->isPlaying());
        EXPECT_GT(fx.sparks->particleCount(), 0);
        EXPECT_TRUE(ring.activeSelf());
        EXPECT_EQ(w.SoundsPlaying(), 1);
        const float early = ring.transform().localScale().x;
        w.Step(0.2f);
        EXPECT_GT(ring.transform().localScale().x, early) << "the ring swells";
        EXPECT_LT(fx.ring->material().color.a, ChargeReleaseEffect::kRingAlpha) << "and fades";
        w.Step(0.35f);
        EXPECT_FALSE(ring.activeSelf()) << "gone after its time";
        EXPECT_FLOAT_EQ(ring.transform().localScale().x, ChargeReleaseEffect::kRingScale);
    }
}

TEST(ChargeRelease, AWarmTankFiresAndReleasesWithoutAllocating) {
    // No waves, so nothing but the tank's own fire runs: its guns, bullets, the release's
    // shots, sparks, ring and sound. Its pools were made when it started; the first release
    // warms the rest (the delayed calls, the tweens).
    Releasing w;
    w.gm().levelManagerInstance->stopAutoSpawning = true;
    auto release = [&] {
        w.FillCharge(100);
        w.Step(2.5f);  // the release's shots, out and back
    };
    release();
    release();
    AllocCounter::Scope scope;
    release();
    release();
    EXPECT_EQ(w.fx().releasesShown, 4);
    EXPECT_EQ(scope.Allocations(), 0u);
}

}  // namespace
