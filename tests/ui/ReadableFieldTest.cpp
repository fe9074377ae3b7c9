// The readable field in play: the HUD keeps a band at the top of the screen (counters,
// pause, level, charge bar). Enemies can be hit only below it, so none stops to charge or
// starts shooting where the band hides it; value popups, even at the top of their rise,
// show below it. Checked through the real camera in its play pose.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/GameManager.h"
#include "enemies/ExtraScoreController.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/World.h"
#include "ui/BossHealthBar.h"
#include "ui/CanvasManager.h"
#include "ui/HUDMenuController.h"
#include "ui/HudBand.h"
#include "world/EnemyManager.h"

namespace {

struct InPlay : World {
    InPlay() {
        Step(3.8f);  // splash over
        GameManager::StartGame();
        Step(2.0f);  // the camera has flown into its play pose
    }
    // Screen height (pixels, y up) below which the band leaves the field free.
    float BandLimit() const { return UiSystem::ScreenSize().y * (1.0f - HudBand::kBottom / HudBand::kReferenceHeight); }
};

float Bottom(Component& c) { return c.GetComponent<RectTransform>()->ScreenRect().yMin; }

TEST(ReadableField, TheHudBandHoldsTheCountersLevelAndChargeBar) {
    InPlay w;
    HUDMenuController& hud = *w.gm().canvasInstance->hudMenuInstance;
    const float limit = w.BandLimit();
    EXPECT_GE(Bottom(*hud.levelText), limit);
    EXPECT_GE(Bottom(*hud.pauseButton), limit);
    EXPECT_GE(hud.chargeBarImage->transform().parent()->gameObject().GetComponent<RectTransform>()->ScreenRect().yMin,
              limit);
    // The boss bar takes the level label's place while a boss lives, so the band is as deep.
    const BossHealthBar& boss = *hud.GetComponent<BossHealthBar>();
    EXPECT_GE(boss.bar->GetComponent<RectTransform>()->ScreenRect().yMin, limit);
    EXPECT_EQ(boss.givesWayToBar.Get(), &hud.levelText->gameObject());
}

TEST(ReadableField, EnemiesAreHittableOnlyBelowTheHudBand) {
    InPlay w;
    Camera& cam = *Camera::main();
    const BoxCollider& zone = *EnemyManager::instance->GetComponent<BoxCollider>();
    const float farZ = zone.transform().position().z + zone.center().z + zone.size().z * 0.5f;
    // An enemy's body (about a unit up) at the far edge of the zone, across the road.
    for (float x : {-6.0f, 0.0f, 6.0f})
        EXPECT_LT(cam.WorldToScreenPoint(Vec3(x, 1.0f, farZ)).y, w.BandLimit()) << "x " << x << " z " << farZ;
}

TEST(ReadableField, PopupsAtTheTopOfTheirRiseStayBelowTheHudBand) {
    InPlay w;
    Camera& cam = *Camera::main();
    for (float z : {10.0f, 24.0f, 40.0f}) {  // a kill low, near the far edge, and beyond
        SCOPED_TRACE(z);
        GameManager::ShowValue("12.5K", Vec3(0.0f, 1.0f, z), ScoreType::Damage, 1.5f);
        ExtraScoreController* popup = nullptr;
        for (const auto& h : w.gm().extraScoreList)
            if (h && h->gameObject().activeSelf()) popup = h.Get();
        ASSERT_NE(popup, nullptr);
        EXPECT_LE(popup->transform().position().z, std::max(z, ExtraScoreController::fieldTopZ));
        w.Step(0.6f);  // risen all but the last bit, before it shrinks away
        Vec3 corners[4];
        popup->scoreText->GetComponent<RectTransform>()->GetWorldCorners(corners);
        for (const Vec3& c : corners) EXPECT_LT(cam.WorldToScreenPoint(c).y, w.BandLimit());
        w.Step(0.5f);  // gone
    }
}

}  // namespace
