// The world fixture later suites build on: its input reaches components as a device's
// would, its clock stands still unless moved, and its save folder is its own.
#include <gtest/gtest.h>

#include "platform/clock/TrustedClock.h"
#include "platform/input/Input.h"
#include "platform/store/Prefs.h"
#include "support/World.h"

namespace {

class InputProbe : public Component {
public:
    void Update() override {
        for (int i = 0; i < Input::touchCount(); ++i) {
            const Touch t = Input::GetTouch(i);
            phases += t.phase == TouchPhase::Began   ? "B"
                      : t.phase == TouchPhase::Moved ? "M"
                      : t.phase == TouchPhase::Ended ? "E"
                                                     : "s";
            last = t.position;
        }
        if (Input::BackKeyReleased()) ++backs;
    }
    std::string phases;
    Vec2 last{0, 0};
    int backs = 0;
};

TEST(WorldFixture, InputClockAndSaveFolder) {
    World w(World::Options{7, false});
    auto* probe = GameObject::Create("probe")->AddComponent<InputProbe>();
    w.Tap({100, 200});
    EXPECT_EQ(probe->phases, "BE");
    probe->phases.clear();
    w.Drag({0, 0}, {300, 0}, 3 * World::kFrame);
    EXPECT_EQ(probe->phases, "BMMME");
    EXPECT_EQ(probe->last, Vec2(300, 0));
    w.PressBack();
    EXPECT_EQ(probe->backs, 1);

    const int64_t now = TrustedClock::UtcNowTicks();
    w.Step(2.0f);
    EXPECT_EQ(TrustedClock::UtcNowTicks(), now);  // the wall clock moves only when told
    w.AdvanceClock(90);
    EXPECT_EQ(TrustedClock::ElapsedSeconds(now, TrustedClock::UtcNowTicks()), 90);

    Prefs::SetInt("probe", 3);
    w.Relaunch();  // same folder, same clock
    EXPECT_EQ(Prefs::GetInt("probe", 0), 3);
    EXPECT_EQ(TrustedClock::ElapsedSeconds(now, TrustedClock::UtcNowTicks()), 90);
    World other(World::Options{7, false});
    EXPECT_NE(other.saveDir(), w.saveDir());
}

}  // namespace
