#pragma once
// The tween facility's verbs: generic value tweens through a getter and a setter, and the
// shortcuts for transforms. Each returns a playing Tween (see Tween.h for the rules; the
// default easing is out-quad). Shortcuts take their transform as the target, so they die
// with it and Tweens::Kill(transform) or Kill(gameObject) finds them.
//
//   Tweens::Move(transform, {0, 0, 20}, 1.0f).SetEase(Ease::Linear);
//   Tweens::LocalMoveZ(transform, 0.0f, 0.5f).SetDelay(2.0f).OnComplete([this] { Arrived(); });
//   Sequence s = Tweens::NewSequence();
//   s.Append(Tweens::Scale(transform, 1.2f, 0.1f)).AppendInterval(1.0f).AppendCallback([] {});
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenPath.h"

class GameObject;

namespace Tweens {

// --- generic values ---
Tween To(std::function<float()> get, std::function<void(float)> set, float end, float duration);
Tween To(std::function<int()> get, std::function<void(int)> set, int end, float duration);
Tween To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration);
Tween To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration);
Tween To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);
// Tweens another tween's (or sequence's) own time scale.
Tween TimeScale(const Tween& tween, float end, float duration);

Sequence NewSequence();
// A tween that does nothing for `seconds` and then completes (delayed one-shot work).
Tween Delay(float seconds, std::function<void()> onComplete);

// --- transforms: world and local position, one axis at a time ---
Tween Move(Transform& t, Vec3 end, float duration);
Tween MoveX(Transform& t, float end, float duration);
Tween MoveY(Transform& t, float end, float duration);
Tween MoveZ(Transform& t, float end, float duration);
Tween LocalMove(Transform& t, Vec3 end, float duration);
Tween LocalMoveX(Transform& t, float end, float duration);
Tween LocalMoveY(Transform& t, float end, float duration);
Tween LocalMoveZ(Transform& t, float end, float duration);

// --- rotation ---
// To a world rotation, the short way round.
Tween Rotate(Transform& t, Vec3 eulerDegrees, float duration);
Tween Rotate(Transform& t, Quat end, float duration);
Tween LocalRotate(Transform& t, Vec3 eulerDegrees, float duration);
Tween LocalRotate(Transform& t, Quat end, float duration);
// By an amount, any size (720° is two turns), about the world axes or the object's own.
Tween RotateBy(Transform& t, Vec3 eulerDegrees, float duration, Space axes = Space::Self);

// --- scale (local) ---
Tween Scale(Transform& t, Vec3 end, float duration);
Tween Scale(Transform& t, float uniform, float duration);
Tween ScaleX(Transform& t, float end, float duration);
Tween ScaleY(Transform& t, float end, float duration);
Tween ScaleZ(Transform& t, float end, float duration);

// --- paths: from the current position through every waypoint. OnWaypointChange reports
// each point as it is reached, the start as 0 and waypoints[i] as i + 1; SetLookAhead
// turns the object along the way; SetRelative reads the waypoints as offsets from the
// start. World or local coordinates. The waypoints are copied into the tween pool, so a
// path from a kept list or a braced list allocates nothing once warm. ---
Tween Path(Transform& t, const std::vector<Vec3>& waypoints, float duration, PathType type = PathType::Linear,
           int resolution = 10);
Tween Path(Transform& t, std::initializer_list<Vec3> waypoints, float duration, PathType type = PathType::Linear,
           int resolution = 10);
Tween LocalPath(Transform& t, const std::vector<Vec3>& waypoints, float duration,
                PathType type = PathType::Linear, int resolution = 10);
Tween LocalPath(Transform& t, std::initializer_list<Vec3> waypoints, float duration,
                PathType type = PathType::Linear, int resolution = 10);

// --- jumps: to `end` in `jumps` hops of height `height` (along world or local y); the
// easing shapes the ground track and the hops together. ---
Tween Jump(Transform& t, Vec3 end, float height, int jumps, float duration);
Tween LocalJump(Transform& t, Vec3 end, float height, int jumps, float duration);

// --- shakes of local position or local rotation (degrees) around where the object is
// when the shake starts, ending back there. strength: largest offset per axis; vibrato:
// direction changes per second; randomness (0..180 degrees): how far the direction may
// turn between two of them, 0 = back and forth along one line; fadeOut: strength falls
// to 0 over the shake. The directions come from the engine's random source, so a run is
// repeatable. Shakes run linearly unless an easing is set. ---
Tween ShakePosition(Transform& t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
Tween ShakePosition(Transform& t, float duration, float strength, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
Tween ShakeRotation(Transform& t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
Tween ShakeRotation(Transform& t, float duration, float strength, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);

// A shake of any vector value (no target: name one with SetTarget).
Tween Shake(std::function<Vec3()> get, std::function<void(Vec3)> set, float duration, Vec3 strength,
            int vibrato = 10, float randomness = 90, bool fadeOut = true);
// The offsets a shake passes through (the 0 it starts and ends at not included).
std::vector<Vec3> ShakeOffsets(float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut);

// --- kill and control by target (a transform, a component or a game object, whose
// transform's and components' tweens then count too). Given an object they visit only its
// own tweens; given any other pointer, every tween ---
int Kill(const Object* target, bool complete = false);
int Kill(const void* target, bool complete = false);
int KillById(const std::string& id, bool complete = false);
int KillAll(bool complete = false);
int Complete(const Object* target);
int Complete(const void* target);
int Pause(const Object* target);
int Pause(const void* target);
int Play(const Object* target);
int Play(const void* target);
bool IsTweening(const Object* target);
bool IsTweening(const void* target);
size_t PlayingCount();

}  // namespace Tweens
