// The ground: looks by level parity, the roll at a level change and its transition piece.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "core/CONSTANTS.h"
#include "core/GameManager.h"
#include "platform/Time.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/Prefs.h"
#include "support/World.h"
#include "world/GroundManager.h"
#include "player/PlayerController.h"
#include "world/LevelManager.h"
#include "world/WorldContent.h"

namespace {

struct GroundWorld : World {
    explicit GroundWorld(int level = 1) {
        Prefs::SetInt(CONSTANTS::ACHIEVED_LEVEL, level);
        Relaunch();
        Step(3.8f);
    }
    GroundManager& ground() { return *gm().groundManagerInstance; }
    GroundController& segment(size_t i) { return *ground().groundList[i]; }
    // The segment whose centre is nearest z.
    GroundController& segmentAt(float z) {
        GroundController* best = nullptr;
        for (auto& h : ground().groundList)
            if (!best ||
                std::fabs(h->transform().position().z - z) < std::fabs(best->transform().position().z - z))
                best = h.Get();
        return *best;
    }
};

int LookShown(const GroundController& g) {
    const bool look0 = g.chunks[0]->activeSelf();
    const bool look1 = g.chunks[1]->activeSelf();
    return look0 == look1 ? -1 : (look0 ? 0 : 1);
}

TEST(GroundLooks, OddLevelsShowLookZeroAndEvenLevelsLookOne) {
    for (int level : {1, 4, 5, 14}) {
        GroundWorld w(level);
        ASSERT_EQ(static_cast<int>(w.ground().groundList.size()), w.ground().groundLength);
        for (auto& h : w.ground().groundList) {
            EXPECT_EQ(LookShown(*h), level % 2 ? 0 : 1) << "level " << level;
            EXPECT_EQ(h->activeChunk, level % 2 ? 0 : 1);
            EXPECT_TRUE(h->chunkToSwap[static_cast<size_t>(h->activeChunk)]->activeInHierarchy());
            EXPECT_FALSE(h->transitionObject);
        }
    }
}

TEST(GroundScroll, RollsFiftyFiveUnitsOnScaledTimeThenStops) {
    GroundWorld w;
    GroundController& near = w.segmentAt(0.0f);
    const float start = near.transform().position().z;
    w.ground().StartScrolling();
    w.Step(4.0f);
    EXPECT_NEAR(start - near.transform().position().z, 24.0f, 0.11f);
    Time::SetTimeScale(0.0f);
    w.Step(3.0f);
    EXPECT_NEAR(start - near.transform().position().z, 24.0f, 0.11f) << "still while the time scale is 0";
    Time::SetTimeScale(1.0f);
    w.Step(5.1f);
    EXPECT_TRUE(w.ground().shouldScroll()) << "9.1 s of scrolling is not yet 55 units";
    w.Step(0.1f);
    EXPECT_FALSE(w.ground().shouldScroll());
    // The segment fell past -50 on the way and jumped ahead by the whole row.
    EXPECT_NEAR(near.transform().position().z,
                start - 55.0f + 50.0f * static_cast<float>(w.ground().groundLength), 0.11f);
    const float stopped = near.transform().position().z;
    w.Step(1.0f);
    EXPECT_FLOAT_EQ(near.transform().position().z, stopped);
}

TEST(GroundScroll, ASegmentPastMinusFiftyJumpsAheadByTheWholeRow) {
    // The row's length decides the jump: six segments as in the rule's example, then the
    // scene's own row.
    GroundWorld w;
    const int sceneSegments = w.ground().groundLength;
    EXPECT_EQ(sceneSegments, static_cast<int>(w.ground().groundList.size()));
    for (const auto& [segments, expected] :
         {std::pair{6, 249.8f}, std::pair{sceneSegments, sceneSegments * 50.0f - 50.2f}}) {
        w.ground().groundLength = segments;
        GroundController& g = w.segment(0);
        g.CreateTransition(w.ground().transitionObject);
        GameObject* piece = g.transitionObject.Get();
        ASSERT_NE(piece, nullptr);
        g.transform().SetPosition(Vec3(0, 0, -50.2f));
        w.ground().currentSpeed = 0.0f;
        w.ground().StartScrolling();
        w.Frames(1);
        EXPECT_NEAR(g.transform().position().z, expected, 1e-4f) << segments << " segments";
        EXPECT_FALSE(g.transitionObject) << "a wrapped segment drops its transition piece";
        EXPECT_FALSE(piece->activeSelf());
        EXPECT_TRUE(g.chunkToSwap[0]->activeSelf());
    }
}

TEST(GroundLevelChange, TheTransitionLiesAheadTheFarSegmentsTurnAndTheRollCarriesItPastThePlayer) {
    GroundWorld w;
    GameManager::StartGame();
    GameManager::BossDestroyed();  // level 1 → 2

    GroundController& withPiece = w.segmentAt(50.0f);
    GameObject* piece = withPiece.transitionObject.Get();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece, w.ground().transitionObject[0].Get()) << "segments showed look 0: piece 0";
    EXPECT_TRUE(piece->activeSelf());
    EXPECT_EQ(piece->transform().parent(), &withPiece.transform());
    EXPECT_EQ(piece->transform().localPosition(), withPiece.chunkToSwap[0]->transform().localPosition());
    EXPECT_FALSE(withPiece.chunkToSwap[0]->activeSelf());
    const float pieceZ = piece->transform().position().z;
    EXPECT_GT(pieceZ, 35.5f);
    EXPECT_LT(pieceZ, 50.0f);
    EXPECT_EQ(LookShown(w.segmentAt(0.0f)), 0) << "the segment under the player keeps the old look";
    for (float z : {100.0f, 150.0f, 200.0f, 250.0f, 500.0f}) EXPECT_EQ(LookShown(w.segmentAt(z)), 1) << z;
    EXPECT_TRUE(w.ground().shouldScroll());

    w.Step(9.3f);
    EXPECT_FALSE(w.ground().shouldScroll());
    EXPECT_LT(piece->transform().position().z, -5.0f) << "the transition has passed under the player";
    for (auto& h : w.ground().groundList)
        if (h.Get() != &withPiece) {
            EXPECT_EQ(LookShown(*h), 1);
        }

    // The next change (2 → 3) uses the other piece on the segment now 35.5-50 ahead.
    GameManager::BossDestroyed();
    GameObject* second = w.ground().transitionObject[1].Get();
    ASSERT_TRUE(second->activeSelf());
    EXPECT_GT(second->transform().position().z, 35.5f);
    EXPECT_LT(second->transform().position().z, 50.0f);
    EXPECT_TRUE(piece->activeSelf()) << "the first piece stays until its segment wraps";
}

TEST(GroundLevelChange, APieceTakenByAnotherSegmentIsLeftAlone) {
    GroundWorld w;
    GroundController& a = w.segment(0);
    GroundController& b = w.segment(1);
    a.CreateTransition(w.ground().transitionObject);
    b.CreateTransition(w.ground().transitionObject);
    GameObject* piece = w.ground().transitionObject[0].Get();
    a.UpdateChunks();
    EXPECT_TRUE(piece->activeSelf());
    EXPECT_EQ(piece->transform().parent(), &b.transform());
    EXPECT_FALSE(a.transitionObject);
}

TEST(GroundLevelChange, EveryChangeOfALongRunFindsItsTransitionAheadAndNeverSwapsTheGroundInView) {
    // The scene's row is laid out so that each roll of 55 brings the next segment's swap
    // part 35.5-50 ahead, and the list order makes the change meet that segment before any
    // between it and the player. A miss, or a near segment met first, would switch the
    // ground in view to the new look at once.
    GroundWorld w;
    LevelManager& level = *w.gm().levelManagerInstance;
    struct Before {
        GroundController* segment;
        int look;
        GameObject* piece;
    };
    // Twelve changes: the row comes round after ten.
    for (int change = 1; change <= 12; ++change) {
        const int oldLook = level.currentLevel % 2 ? 0 : 1;
        GameObject* piece = w.ground().transitionObject[static_cast<size_t>(oldLook)].Get();
        // Segments reaching into the view short of the transition (z from -3 to 35.5).
        std::vector<Before> inView;
        for (auto& h : w.ground().groundList) {
            const float z = h->transform().position().z;
            if (z - 25.0f < 35.5f && z + 25.0f > -3.0f)
                inView.push_back({h.Get(), LookShown(*h), h->transitionObject.Get()});
        }
        level.NextLevel();
        w.ground().CheckChunks();
        w.ground().StartScrolling();

        ASSERT_TRUE(piece->activeSelf()) << "change " << change;
        const float z = piece->transform().position().z;
        EXPECT_GT(z, 35.5f) << "change " << change;
        EXPECT_LT(z, 50.0f) << "change " << change;
        for (const Before& b : inView) {
            EXPECT_EQ(LookShown(*b.segment), b.look) << "change " << change;
            if (b.segment->transitionObject.Get() != piece) {
                EXPECT_EQ(b.segment->transitionObject.Get(), b.piece) << "change " << change;
            }
        }
        w.Step(9.3f);
        ASSERT_FALSE(w.ground().shouldScroll());
        EXPECT_LT(piece->transform().position().z, -5.0f) << "change " << change;
    }
}

}  // namespace

// The drawn road and the steering range: wherever the tank may go, it is on the road, and
// no tree or rock stands there. Read from the meshes the ground actually draws.
TEST(GroundRoad, CoversTheWholeSteeringRangeOfEveryLookAndTransition) {
    GroundWorld w;
    const PlayerController& player = *w.gm().playerInstance;
    const WorldDef& def = WorldContent::Get().world;
    constexpr float kTankHalfWidth = 1.0f;  // the player's collider
    const float reach = std::fmax(-player.minX, player.maxX) + kTankHalfWidth;

    std::vector<std::pair<const Mesh*, int>> meshes;  // mesh, look index of its road
    for (auto& h : w.ground().groundList)
        for (int k = 0; k < 2; ++k) {
            meshes.emplace_back(h->chunks[k]->GetComponent<MeshRenderer>()->mesh().get(), k);
            meshes.emplace_back(h->chunkToSwap[k]->GetComponent<MeshRenderer>()->mesh().get(), k);
        }
    for (int k = 0; k < 2; ++k)
        meshes.emplace_back(w.ground().transitionObject[k]->GetComponent<MeshRenderer>()->mesh().get(), -1);

    for (const auto& [mesh, look] : meshes) {
        ASSERT_NE(mesh, nullptr);
        ASSERT_FALSE(mesh->empty());
        float roadMin = 0.0f, roadMax = 0.0f;
        for (const MeshVertex& v : mesh->vertices()) {
            const bool road = look >= 0 ? v.color == def.looks[static_cast<size_t>(look)].road
                                        : v.color == def.looks[0].road || v.color == def.looks[1].road;
            if (road) {
                roadMin = std::fmin(roadMin, v.position.x);
                roadMax = std::fmax(roadMax, v.position.x);
            } else if (v.position.y > 0.12f && v.color != def.bridge) {
                // Anything standing up (trees, rocks, kerbs) is off the tank's whole range.
                EXPECT_GT(std::fabs(v.position.x), reach) << "x " << v.position.x << " y " << v.position.y;
            }
        }
        EXPECT_LE(roadMin, -reach);
        EXPECT_GE(roadMax, reach);
    }
}
