/*
 * Tests tweens that drive materials and audio volume, with the engine stepped at 60 frames per
 * second. Two things matter beyond the final values: tinting one renderer must not show on another
 * that was given the same material, and a tween must end with the component it drives.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/RenderAudioTweens.h"
#include "platform/tween/Tweens.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class RenderAudioTween : public ::testing::Test {
protected:
    Engine engine;
    void Frames(int n) { engine.RunFrames(n, kFrame); }
};

TEST_F(RenderAudioTween, HitBlinkTintsOnlyThisRenderersMaterial) {
    // Both renderers get this one material, so a tint written straight into it would show on both.
    auto shared = std::make_shared<Material>(Color::White());
    auto* a = GameObject::Create("enemy-a")->AddComponent<MeshRenderer>(nullptr, shared);
    auto* b = GameObject::Create("enemy-b")->AddComponent<MeshRenderer>(nullptr, shared);
    Sequence blink = Tweens::NewSequence();
    blink.Append(Tweens::MaterialColor(*a, "_EmissionColor", Color::White(), 0.05f))
        .Append(Tweens::EmissionColor(*a, Color::Black(), 0.05f));
    Tweens::MaterialColor(*a, Color::Red(), 0.1f);
    // Three frames are 0.05 s, the end of the white half of the blink. Three more end the black
    // half, and the red tint of 0.1 s with it.
    Frames(3);
    EXPECT_GT(a->material().emissionColor.r, 0.5f);
    Frames(3);
    EXPECT_EQ(a->material().emissionColor, Color::Black());
    EXPECT_EQ(a->material().color, Color::Red());
    EXPECT_EQ(b->material().color, Color::White());  // its pool mate keeps its look
    EXPECT_EQ(shared->emissionColor, Color::Black());

    Tweens::MaterialFade(*b, 0.25f, 0.1f);
    auto loose = std::make_shared<Material>();
    // This overload drives a material directly, without a renderer, and here a property set by
    // name.
    Tweens::MaterialColor(loose, "_Tint", Color(0, 0, 1, 1), 0.1f);
    Frames(6);
    EXPECT_FLOAT_EQ(b->material().color.a, 0.25f);
    EXPECT_EQ(loose->GetColor("_Tint"), Color(0, 0, 1, 1));
}

TEST_F(RenderAudioTween, RendererAndSourceTweensDieWithTheirComponent) {
    GameObject* go = GameObject::Create("thing");
    auto* r = go->AddComponent<MeshRenderer>();
    auto* s = go->AddComponent<AudioSource>();
    Tween tint = Tweens::MaterialColor(*r, Color::Red(), 1.0f);
    Tween fade = Tweens::Volume(*s, 0.0f, 1.0f);
    Frames(5);
    EXPECT_LT(s->volume, 1.0f);
    // The tweens were made on the components, yet killing by their game object must reach both and
    // count them.
    EXPECT_EQ(Tweens::Kill(go), 2);  // found through the object too
    Tween again = Tweens::Volume(*s, 0.0f, 1.0f);
    Destroy(s);
    Frames(10);
    // Only about 0.17 s of a one-second tween has passed, so it is inactive because its source was
    // destroyed, not because it finished.
    EXPECT_FALSE(again.IsActive());
}

TEST_F(RenderAudioTween, MusicFadeRunsToItsVolumeAfterTheDelay) {
    auto* music = GameObject::Create("music")->AddComponent<AudioSource>();
    music->volume = 1.0f;
    Tweens::Volume(*music, 0.2f, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
    Frames(30);
    EXPECT_FLOAT_EQ(music->volume, 1.0f);
    Frames(15);
    // Halfway through the fade, 0.25 s after the delay: 1 - 0.8 × 0.5 = 0.6.
    EXPECT_NEAR(music->volume, 0.6f, 1e-3f);
    Frames(15);
    EXPECT_FLOAT_EQ(music->volume, 0.2f);
}

}  // namespace
