// The readable field in play: the HUD keeps a band at the top of the screen (counters,
// pause, level, charge bar). Enemies can be hit only below it, so none stops to charge or
// starts shooting where the band hides it; value popups, even at the top of their rise,
// show below it. Checked through the real camera in its play pose.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/GameManager.h"
#include "enemies/ExtraScoreController.h"
#include "meta/MissionManager.h"
#include "meta/MissionTimerController.h"
#include "platform/physics/Collider.h"
#include "platform/Scene.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/World.h"
#include "ui/BalanceLabels.h"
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

// Everything the band holds has a place of its own: the mission toast and timer sit beside
// the level label (or the boss bar, which takes the label's place), so none covers a bar or
// the counters, and none hangs below the band over the field.
TEST(ReadableField, NothingInTheHudBandCoversAnotherOrTheField) {
    InPlay w;
    HUDMenuController& hud = *w.gm().canvasInstance->hudMenuInstance;
    MissionManager& missions = *w.gm().missionManagerInstance;
    const BossHealthBar& boss = *hud.GetComponent<BossHealthBar>();
    Scene& scene = w.engine().scene();
    struct Piece {
        const char* name;
        UiRect rect;
    };
    auto rect = [](Component& c) { return c.GetComponent<RectTransform>()->ScreenRect(); };
    const Piece pieces[] = {
        {"coins", rect(*scene.FindObjectOfType<Layout_Coin_Controller>(true))},
        {"bolts", rect(*scene.FindObjectOfType<Layout_Gem_Controller>(true))},
        {"pause", rect(*hud.pauseButton)},
        {"level", rect(*hud.levelText)},
        {"boss bar", rect(*boss.bar->GetComponent<RectTransform>())},
        {"charge bar", rect(*hud.chargeBarImage->transform().parent()->gameObject().GetComponent<RectTransform>())},
        {"mission toast", rect(*missions.missionProgressText)},
        {"mission timer", rect(*missions.missionTimerInstance)},
    };
    const float limit = w.BandLimit();
    const float top = UiSystem::ScreenSize().y;
    for (const Piece& p : pieces) {
        EXPECT_GE(p.rect.yMin, limit) << p.name;
        EXPECT_LE(p.rect.yMax(), top) << p.name;
    }
    for (const Piece& a : pieces)
        for (const Piece& b : pieces) {
            if (&a >= &b) continue;
            // The boss bar and the level label take turns in one place.
            if (std::string(a.name) == "level" && std::string(b.name) == "boss bar") continue;
            const UiRect both = a.rect.Intersect(b.rect);
            EXPECT_TRUE(both.width <= 0.0f || both.height <= 0.0f) << a.name << " covers " << b.name;
        }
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
