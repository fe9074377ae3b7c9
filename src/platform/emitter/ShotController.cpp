/*
 * Steps through a list of shot patterns like a small interpreter driven by frame time.
 * StartShotRoutine rewinds to the first entry, then Advance spends its time budget on pending
 * waits and calls RunOps, which executes ops until one needs time or the pattern runs out. Fire
 * turns one fire step into launches, passing on the budget left as a head start. BeginEntry resets
 * the op index, wait and repeat depth for each entry, while the last direction and speed carry
 * over between entries and loops until the next start.
 */
#include "platform/emitter/ShotController.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Random.h"
#include "platform/Time.h"

void ShotController::ResetToGorlundDefault(bool shouldLoop) {
    plane = MovementPlane::XZ;
    groundPlane = true;
    startWhenCreated = shouldLoop;
    loop = shouldLoop;
}

// Only the pointer is kept. A null pattern is accepted: RunOps treats it as having no ops, so the
// entry just lets its delay pass.
void ShotController::AddPattern(const ShotPattern* pattern, float delayAfter) {
    entries_.push_back(Entry{pattern, delayAfter < 0.0f ? 0.0f : delayAfter});
}

void ShotController::ClearPatterns() {
    StopShotRoutine();
    entries_.clear();
}

void ShotController::StartShotRoutine() {
    if (entries_.empty()) return;
    running_ = true;
    ++startCount_;
    // Gives the first sequence fire something to build on: its angle is added to the shooter's
    // facing, its speed to 0.
    lastDirection_ = FacingDegrees();
    lastSpeed_ = 0.0f;
    BeginEntry(0);
    // What the pattern fires at its very start leaves now, not a frame later.
    Advance(0.0f);
}

void ShotController::StopShotRoutine() {
    running_ = false;
}

void ShotController::Start() {
    startedOnce_ = true;
    if (startWhenCreated) StartShotRoutine();
}

void ShotController::OnEnable() {
    // Back from the pool: a self-starting controller starts again (Start covers the first life).
    if (startedOnce_ && startWhenCreated) StartShotRoutine();
}

void ShotController::OnDisable() {
    StopShotRoutine();
}

void ShotController::Update() {
    Advance(Time::deltaTime());
}

void ShotController::BeginEntry(int index) {
    entry_ = index;
    pc_ = 0;
    depth_ = 0;
    wait_ = 0.0f;
    inDelayAfter_ = false;
}

void ShotController::Advance(float dt) {
    if (!running_) return;
    float budget = dt < 0.0f ? 0.0f : dt;
    // The budget is never negative, so -1 matches none and the first wrap is let through.
    float budgetAtWrap = -1.0f;
    while (running_) {
        if (wait_ > 0.0f) {
            // A wait shorter than the budget leaves the rest for what follows: with 0.016 s to
            // spend and 0.010 s to wait, the next ops run with 0.006 s in hand. A wait of 0.050 s
            // instead drops to 0.034 s.
            if (wait_ > budget) {
                wait_ -= budget;
                return;
            }
            budget -= wait_;
            wait_ = 0.0f;
        }
        if (inDelayAfter_) {
            int next = entry_ + 1;
            if (next >= static_cast<int>(entries_.size())) {
                if (!loop) {
                    running_ = false;
                    return;
                }
                next = 0;
                // A looping list that takes no time would fire without end within one
                // frame: it goes round at most once more per frame.
                if (budget == budgetAtWrap) {
                    BeginEntry(0);
                    return;
                }
                // A smaller budget at the next wrap shows the list took time, so it may go round
                // again. A list lasting 0.01 s, given 0.035 s, wraps at 0.025, 0.015 and 0.005.
                budgetAtWrap = budget;
            }
            BeginEntry(next);
            continue;
        }
        // The delay after the pattern goes through the same wait code above; a delay of 0 falls
        // straight through to the next entry.
        if (!RunOps(budget)) {
            inDelayAfter_ = true;
            wait_ = entries_[static_cast<size_t>(entry_)].delayAfter;
        }
    }
}

bool ShotController::RunOps(float& budget) {
    const ShotPattern* pattern = entries_[static_cast<size_t>(entry_)].pattern;
    if (!pattern) return false;
    const std::vector<ShotOp>& ops = pattern->ops;
    while (pc_ < static_cast<int>(ops.size())) {
        const ShotOp& op = ops[static_cast<size_t>(pc_)];
        switch (op.kind) {
            case ShotOp::Kind::Fire:
                ++pc_;
                Fire(pattern->fires[static_cast<size_t>(op.arg)], budget);
                if (!running_) return true;  // the fire stopped this controller
                break;
            case ShotOp::Kind::Wait:
                // Stepping past the op before returning makes the next call resume after the wait
                // instead of waiting again.
                ++pc_;
                wait_ = op.seconds;
                return true;
            case ShotOp::Kind::RepeatBegin:
                // A skipped repeat jumps beyond its RepeatEnd, which would otherwise pop a frame
                // that was never pushed. The depth test keeps stack_ within its fixed size.
                if (op.count <= 0 || depth_ >= ShotPattern::kMaxRepeatDepth) {
                    pc_ = op.arg + 1;
                } else {
                    stack_[depth_++] = RepeatFrame{pc_, op.count};
                    ++pc_;
                }
                break;
            case ShotOp::Kind::RepeatEnd: {
                RepeatFrame& top = stack_[depth_ - 1];
                // `left` includes the pass just finished: a count of 3 goes to 2 and 1, jumping
                // back each time, then to 0 and out. The jump lands after RepeatBegin so that no
                // second frame is pushed.
                if (--top.left > 0) {
                    pc_ = top.begin + 1;
                } else {
                    --depth_;
                    ++pc_;
                }
                break;
            }
        }
    }
    return false;
}

// Negating v puts 0 degrees at −v and 90 at +x: a forward of (0, 0, −1) in the x–z plane gives
// Atan2(0, 1) = 0. A forward with no part in the plane also gives 0.
float ShotController::FacingDegrees() const {
    const Vec3 f = transform().forward();
    const float u = f.x;
    const float v = plane == MovementPlane::XZ ? f.z : f.y;
    if (std::fabs(u) < 1e-6f && std::fabs(v) < 1e-6f) return 0.0f;
    return Mathf::Atan2(u, -v) * Mathf::Rad2Deg;
}

void ShotController::Fire(const ShotFire& fire, float headStart) {
    const ShotPattern* pattern = entries_[static_cast<size_t>(entry_)].pattern;
    Vec3 origin = transform().position() + pattern->origin;
    if (groundPlane && plane == MovementPlane::XZ) origin.y = pattern->origin.y;
    float base = 0.0f;
    switch (fire.directionType) {
        case ShotDirection::Aim: {
            base = fire.direction;
            if (GameObject* target = aimTarget.Get()) {
                const Vec3 d = target->transform().position() - origin;
                const float u = d.x;
                const float v = plane == MovementPlane::XZ ? d.z : d.y;
                if (std::fabs(u) > 1e-4f || std::fabs(v) > 1e-4f) base += Mathf::Atan2(u, -v) * Mathf::Rad2Deg;
            }
            break;
        }
        case ShotDirection::Absolute: base = fire.direction; break;
        case ShotDirection::Relative: base = FacingDegrees() + fire.direction; break;
        case ShotDirection::Sequence: base = lastDirection_ + fire.direction; break;
    }
    // Keeps a long sequence from growing until float precision suffers. The sign stays: 370
    // becomes 10, −370 becomes −10.
    base = std::fmod(base, 360.0f);
    lastDirection_ = base;
    float speed = fire.speedType == ShotSpeed::Sequence ? lastSpeed_ + fire.speed : fire.speed;
    if (speed < 0.0f) speed = 0.0f;
    // The clamped speed is what carries on: 2 followed by a step of −5 stores 0, so a later step
    // of +3 gives 3.
    lastSpeed_ = speed;

    BulletEmitter& emitter = BulletEmitter::Get();
    const int n = fire.count;
    const bool ring = fire.spread >= 360.0f;
    for (int i = 0; i < n; ++i) {
        float angle = base;
        // A ring divides by n because 0 and 360 degrees coincide: 4 bullets sit at 0, 90, 180 and
        // 270. A fan divides by n − 1 to reach both edges: 3 bullets over 60 degrees sit at −30, 0
        // and +30. A single bullet skips this, which also avoids dividing by zero.
        if (n > 1) angle += ring ? 360.0f * static_cast<float>(i) / static_cast<float>(n)
                                 : -0.5f * fire.spread + fire.spread * static_cast<float>(i) / static_cast<float>(n - 1);
        if (fire.jitter > 0.0f) angle += Random::Range(-0.5f * fire.jitter, 0.5f * fire.jitter);
        float s = speed + fire.speedStep * static_cast<float>(i);
        if (fire.speedJitter > 0.0f) s += Random::Range(-0.5f * fire.speedJitter, 0.5f * fire.speedJitter);
        if (!emitter.Launch(fire, plane, origin, angle, s < 0.0f ? 0.0f : s, headStart)) break;
    }
}
