/*
 * Checks tweens on position, rotation and scale against a child object under a parent, so that
 * world and local values can be told apart. The engine advances 60 frames per second, and the
 * transform is read at the end of a tween or at a point where the exact value is known. Rotations
 * are compared as rotations, not component by component.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/tween/Tweens.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void ExpectVec(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
// Same rotation (q and -q are one rotation).
void ExpectRot(const Quat& a, const Quat& b, float tol = 1e-4f) {
    EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, tol);
}

class TransformTween : public ::testing::Test {
protected:
    // Declared first so that the engine exists before the two objects are created, and the parent
    // before the child that is attached to it.
    Engine engine;
    GameObject* parent = GameObject::Create("parent");
    GameObject* go = GameObject::Create("child", &parent->transform());
    Transform& t = go->transform();
    void Frames(int n) { engine.RunFrames(n, kFrame); }
};

TEST_F(TransformTween, WorldAndLocalMovesUnderAMovedParent) {
    parent->transform().SetPosition(Vec3(10, 0, 0));
    Tweens::Move(t, Vec3(0, 0, 5), 0.5f);
    Frames(30);
    ExpectVec(t.position(), Vec3(0, 0, 5));
    // The parent stands at x = 10, so world x = 0 is local x = -10. In the same way, local x = 1
    // ends at world x = 11 below.
    ExpectVec(t.localPosition(), Vec3(-10, 0, 5));
    Tweens::LocalMove(t, Vec3(1, 2, 3), 0.5f);
    Frames(30);
    ExpectVec(t.position(), Vec3(11, 2, 3));
}

TEST_F(TransformTween, SingleAxisMovesLeaveTheOtherAxesToOthers) {
    // A jumping child that also drifts: one tween on y, one on z, at once.
    Tweens::MoveY(t, 3, 0.5f).SetEase(Ease::Linear);
    Tweens::LocalMoveZ(t, 20, 1.0f).SetEase(Ease::Linear);
    Tweens::MoveX(t, -2, 1.0f).SetEase(Ease::Linear);
    Frames(30);
    // After 0.5 s y is finished, while x and z are halfway: -1 of -2 and 10 of 20. A tween that
    // wrote the whole position would undo the work of the other two.
    ExpectVec(t.position(), Vec3(-1, 3, 10));
    Frames(30);
    ExpectVec(t.position(), Vec3(-2, 3, 20));
}

TEST_F(TransformTween, RotateToTakesTheShortWayAndHitsTheEnd) {
    t.SetEulerAngles(Vec3(0, 10, 0));
    // From 10° to 350° is 20° backwards through 0, or 340° forwards through 180. The halfway check
    // tells which way was taken.
    Tweens::Rotate(t, Vec3(0, 350, 0), 0.5f).SetEase(Ease::Linear);
    Frames(15);
    ExpectRot(t.rotation(), QuatFromEuler(Vec3(0, 0, 0)));  // through 0, not through 180
    Frames(15);
    ExpectRot(t.rotation(), QuatFromEuler(Vec3(0, 350, 0)));
    Tweens::LocalRotate(t, Vec3(-90, 0, 0), 0.5f);
    Frames(30);
    ExpectRot(t.localRotation(), QuatFromEuler(Vec3(-90, 0, 0)));
}

TEST_F(TransformTween, RotateByTurnsAnyAmountAboutOwnOrWorldAxes) {
    // 720° about y: whole turns pass through every angle on the way.
    Tweens::RotateBy(t, Vec3(0, 720, 0), 1.0f).SetEase(Ease::Linear);
    // A quarter of 720° is 180°. Start and end are the same rotation, so a plain blend between
    // them would not turn at all, and only the checks on the way can show the turning.
    Frames(15);
    ExpectRot(t.rotation(), QuatFromEuler(Vec3(0, 180, 0)));
    Frames(15);
    ExpectRot(t.rotation(), Quat(1, 0, 0, 0));
    Frames(30);
    ExpectRot(t.rotation(), Quat(1, 0, 0, 0));

    // Tilted 90° about x: its own z is the world's -y... own axes and world axes differ.
    GameObject* a = GameObject::Create("own");
    GameObject* b = GameObject::Create("world");
    const Quat tilt = QuatFromEuler(Vec3(90, 0, 0));
    a->transform().SetRotation(tilt);
    b->transform().SetRotation(tilt);
    Tweens::RotateBy(a->transform(), Vec3(0, 0, 90), 0.5f, Space::Self);
    Tweens::RotateBy(b->transform(), Vec3(0, 0, 90), 0.5f, Space::World);
    Frames(30);
    // Multiplying the turn on the right applies it about the object's own axes, and on the left
    // about the world's.
    ExpectRot(a->transform().rotation(), tilt * QuatFromEuler(Vec3(0, 0, 90)));
    ExpectRot(b->transform().rotation(), QuatFromEuler(Vec3(0, 0, 90)) * tilt);
}

TEST_F(TransformTween, ScaleUniformPerAxisAndRelative) {
    Tweens::Scale(t, 0.0f, 0.1f).From();  // pop in from 0
    // No frame has run yet: From must put the start value in place at once, and the tween then
    // goes back to the scale of 1 the object had.
    EXPECT_EQ(t.localScale(), Vec3(0));
    Frames(6);
    ExpectVec(t.localScale(), Vec3(1));
    Tweens::ScaleX(t, 0.7f, 0.1f);
    Frames(6);
    ExpectVec(t.localScale(), Vec3(0.7f, 1, 1));
    Tweens::Scale(t, Vec3(2.5f), 0.5f).SetRelative().SetEase(Ease::InOutElastic);
    Frames(30);
    // The relative amount is added to the scale at the start: 0.7 + 2.5 = 3.2 and 1 + 2.5 = 3.5.
    // The elastic curve overshoots on the way but ends exactly on the target.
    ExpectVec(t.localScale(), Vec3(3.2f, 3.5f, 3.5f));
}

}  // namespace
