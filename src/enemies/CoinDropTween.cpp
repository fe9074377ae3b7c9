#include "enemies/CoinDropTween.h"

#include <algorithm>
#include <cmath>

#include "platform/tween/TweenCore.h"

namespace {

using tween_detail::Core;

// Floating residue below this reads as "there", as for every tween.
constexpr double kEpsilon = 1e-7;

double Seconds(float s) {
    return s > 0.0f ? s : 0.0;
}

// The timeline is the sequence's (pop, then slide, linear, once); the spin runs on a clock
// of its own beside it, as the endless spin tween did. Each part below does, step for step,
// what the general tween code does for that part, with its settings fixed: no delay, restart
// loops, no callbacks, the target checked once for all.
class CoinDropCore : public Core {
public:
    CoinDropCore(Transform& t, Vec3 pop, Vec3 end, float spinSeconds, float slideSeconds) : t_(&t) {
        ease = Ease::Linear;
        spinDuration_ = Seconds(spinSeconds);
        legs_[0] = Leg{0.0, Seconds(CoinDropTween::kPopSeconds), pop, Ease::OutQuad};
        legs_[1] = Leg{legs_[0].duration, Seconds(slideSeconds), end, Ease::InQuad};
        duration = std::max(legs_[0].duration, legs_[1].at + legs_[1].duration);
    }

    void Step(double target) override {
        Spin(target);
        Goto(target);
    }

protected:
    void Render(double st, int /*loop*/) override {
        const bool forward = st >= time_;
        time_ = st;
        for (int k = 0; k < 2; ++k) {
            Leg& leg = legs_[forward ? k : 1 - k];
            const double local = st - leg.at;
            if (local < 0.0) {
                if (leg.started && (leg.position > 0.0 || leg.complete)) Move(leg, 0.0);
                continue;
            }
            Move(leg, local);
        }
    }
    void RenderStart() override {
        // Back to where the pop began (a restart replays the captured legs).
        for (int k = 1; k >= 0; --k) {
            Leg& leg = legs_[k];
            leg.position = 0.0;
            leg.complete = false;
            if (!leg.started) continue;
            leg.needsRender = true;
            WriteLeg(leg, 0.0);
        }
        time_ = 0.0;
    }

private:
    struct Leg {
        double at = 0.0;        // start on the timeline
        double duration = 0.0;  // its own length
        Vec3 end{0};
        Ease ease = Ease::Linear;
        Vec3 start{0}, change{0};
        double position = 0.0;
        bool started = false, complete = false, needsRender = false;
    };

    // The spin: endless loops of spinDuration_, restarting from the start rotation.
    void Spin(double target) {
        if (target < 0.0) target = 0.0;
        if (spinStarted_ && target == spinPosition_) return;
        double old = spinPosition_;
        spinPosition_ = target;
        if (!spinStarted_) {
            spinStarted_ = true;
            spinStart_ = t_->localRotation();
            old = 0.0;
        }
        if (spinDuration_ <= 0.0) {
            // No length: the whole turn at once, then no more.
            if (!spinDone_) WriteSpin(1.0f);
            spinDone_ = true;
            return;
        }
        const int loopNow = SpinLoop(target);
        // The loop the last step ended in (worked out from the same position then).
        int loop = spinLoop_;
        if (target < old) loop = loopNow;
        spinLoop_ = loopNow;
        for (; loop < loopNow; ++loop) WriteSpin(SpinEased(spinDuration_));
        WriteSpin(SpinEased(std::min(spinDuration_, target - loopNow * spinDuration_)));
    }
    int SpinLoop(double elapsed) const {
        const int k = static_cast<int>(std::floor(elapsed / spinDuration_ + 1e-9));
        return k < 0 ? 0 : k;
    }
    float SpinEased(double t) const { return EaseValue(Ease::Linear, static_cast<float>(t / spinDuration_)); }
    void WriteSpin(float e) {
        const Quat r = QuatFromEuler(Vec3(0.0f, CoinDropTween::kSpinDegrees, 0.0f) * e);
        t_->SetLocalRotation(glm::normalize(spinStart_ * r));
    }

    // One move of the timeline to its own time `target`.
    void Move(Leg& leg, double target) {
        const double full = leg.duration;
        if (target < 0.0) target = 0.0;
        if (target > full) target = full;
        if (full - target < kEpsilon) target = full;
        if (leg.started && target == leg.position && !leg.needsRender) return;
        leg.position = target;
        if (!leg.started) {
            leg.started = true;
            leg.start = t_->position();
            leg.change = leg.end - leg.start;
        }
        leg.needsRender = false;
        WriteLeg(leg, leg.duration > 0.0 ? target : 0.0);
        if (target < full) leg.complete = false;
        if (target >= full) leg.complete = true;
    }
    void WriteLeg(const Leg& leg, double t) {
        const float e = leg.duration > 0.0 ? EaseValue(leg.ease, static_cast<float>(t / leg.duration)) : 1.0f;
        t_->SetPosition(leg.start + leg.change * e);
    }

    Transform* t_;
    double spinDuration_ = 0.0;
    double spinPosition_ = 0.0;
    int spinLoop_ = 0;  // the loop the spin's last step ended in
    bool spinStarted_ = false, spinDone_ = false;
    Quat spinStart_{1, 0, 0, 0};
    Leg legs_[2];
    double time_ = 0.0;  // where the legs were last rendered
};

}  // namespace

namespace CoinDropTween {

Tween Start(Transform& t, Vec3 pop, Vec3 end, float spinSeconds, float slideSeconds) {
    auto core = tween_detail::NewCore<CoinDropCore>(t, pop, end, spinSeconds, slideSeconds);
    tween_detail::SetTargetOf(*core, &t);
    return tween_detail::Register(std::move(core));
}

}  // namespace CoinDropTween
