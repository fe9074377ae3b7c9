#pragma once
// A pickup's drop as one tween on its transform: a spin of 720° about its own y axis every
// `spinSeconds`, endlessly, while it pops to `pop` (0.5 s, out-quad) and then slides to
// `end` (`slideSeconds`, in-quad). The tween completes (OnComplete) at the end of the slide.
//
// It plays exactly what an endless RotateBy and a sequence of the two moves, started in the
// same frame, would play: the same rotation and position after every step, the same step of
// completion. The field holds hundreds of pickups at once, and one tween a pickup costs a
// third of those three (no sequence children, no second list entry, one target check).
// Kill, Pause and Play by target reach it like any tween. Complete jumps to the end of the
// slide and leaves the spin where it is. It is not meant to be put in a sequence.
#include "platform/Math.h"
#include "platform/Transform.h"
#include "platform/tween/Tween.h"

namespace CoinDropTween {

Tween Start(Transform& t, Vec3 pop, Vec3 end, float spinSeconds, float slideSeconds);

constexpr float kPopSeconds = 0.5f;
constexpr float kSpinDegrees = 720.0f;

}  // namespace CoinDropTween
