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
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Transform.h"
#include "platform/tween/Tween.h"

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

// --- kill and control by target (a transform, a component or a game object, whose
// transform's and components' tweens then count too) ---
int Kill(const void* target, bool complete = false);
int KillById(const std::string& id, bool complete = false);
int KillAll(bool complete = false);
int Complete(const void* target);
int Pause(const void* target);
int Play(const void* target);
bool IsTweening(const void* target);
size_t PlayingCount();

}  // namespace Tweens
