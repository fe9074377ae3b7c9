#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/input/Input.h"

namespace {

const char* PhaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began:
            return "B";
        case TouchPhase::Moved:
            return "M";
        case TouchPhase::Stationary:
            return "S";
        case TouchPhase::Ended:
            return "E";
        case TouchPhase::Canceled:
            return "C";
    }
    return "?";
}

// One line per frame: the touches (id:phase@x,y), then the primary pointer's edges.
std::string FrameLine() {
    std::ostringstream o;
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        o << t.fingerId << ":" << PhaseName(t.phase) << "@" << t.position.x << "," << t.position.y << " ";
    }
    o << "[" << (Input::GetMouseButtonDown(0) ? "d" : "") << (Input::GetMouseButton(0) ? "h" : "")
      << (Input::GetMouseButtonUp(0) ? "u" : "") << "]";
    return o.str();
}

struct InputFixture : ::testing::Test {
    Engine engine;
    InputFixture() { engine.LoadScene(); }
    std::string Frame() {
        engine.RunFrames(1);
        return FrameLine();
    }
};

}  // namespace

TEST_F(InputFixture, TapAcrossFrames) {
    Input::PushPointerDown(0, {100, 200});
    EXPECT_EQ(Frame(), "0:B@100,200 [dh]");
    EXPECT_EQ(Frame(), "0:S@100,200 [h]");
    Input::PushPointerUp(0, {100, 200});
    EXPECT_EQ(Frame(), "0:E@100,200 [u]");
    EXPECT_EQ(Frame(), "[]");
    EXPECT_EQ(Input::mousePosition(), Vec2(100, 200));  // kept after release
}

TEST_F(InputFixture, DragAcrossFrames) {
    Input::PushPointerDown(3, {500, 100});
    Input::PushPointerMove(3, {510, 100});  // same frame as the down: still Began, position follows
    EXPECT_EQ(Frame(), "3:B@510,100 [dh]");
    Input::PushPointerMove(3, {560, 120});
    Input::PushPointerMove(3, {625, 140});  // moves within a frame collapse
    EXPECT_EQ(Frame(), "3:M@625,140 [h]");
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(115, 40));
    Input::PushPointerMove(3, {625, 140});  // a move to the same place is no movement
    EXPECT_EQ(Frame(), "3:S@625,140 [h]");
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(0, 0));
    Input::PushPointerUp(3, {630, 140});
    EXPECT_EQ(Frame(), "3:E@630,140 [u]");
    EXPECT_EQ(Input::mousePosition(), Vec2(630, 140));
}

TEST_F(InputFixture, TapQueuedWithinOneFrameIsSpreadOverTwoFrames) {
    // A fast device (or a script) can queue down and up before one frame runs; the press
    // must still be seen as began, then ended.
    Input::PushPointerDown(0, {10, 10});
    Input::PushPointerUp(0, {10, 10});
    Input::PushPointerDown(0, {20, 20});
    Input::PushPointerUp(0, {20, 20});
    EXPECT_EQ(Frame(), "0:B@10,10 [dh]");
    EXPECT_EQ(Frame(), "0:E@10,10 [u]");
    EXPECT_EQ(Frame(), "0:B@20,20 [dh]");
    EXPECT_EQ(Frame(), "0:E@20,20 [u]");
    EXPECT_EQ(Frame(), "[]");
    EXPECT_EQ(engine.Module<Input>().pendingEvents(), 0u);
}

TEST_F(InputFixture, SecondFingerAndCancel) {
    Input::PushPointerDown(1, {0, 0});
    EXPECT_EQ(Frame(), "1:B@0,0 [dh]");
    Input::PushPointerDown(2, {50, 50});
    EXPECT_EQ(Frame(), "1:S@0,0 2:B@50,50 [h]");  // the second finger is no primary press
    Input::PushPointerUp(1, {5, 0});
    EXPECT_EQ(Frame(), "1:E@5,0 2:S@50,50 [u]");
    Input::PushPointerMove(2, {60, 50});
    EXPECT_EQ(Frame(), "2:M@60,50 []");  // no new primary until every finger is up
    EXPECT_EQ(Input::mousePosition(), Vec2(5, 0));
    Input::PushPointerCancel(2);
    EXPECT_EQ(Frame(), "2:C@60,50 []");
    Input::PushPointerDown(2, {70, 70});
    EXPECT_EQ(Frame(), "2:B@70,70 [dh]");
}

TEST_F(InputFixture, StrayEventsAreHarmless) {
    Input::PushPointerMove(9, {1, 1});  // never went down
    Input::PushPointerUp(9, {1, 1});
    Input::PushPointerCancel(9);
    EXPECT_EQ(Frame(), "[]");
    Input::PushPointerDown(4, {1, 1});
    Input::PushPointerDown(4, {2, 2});  // a repeated down reads as a move
    EXPECT_EQ(Frame(), "4:B@2,2 [dh]");
    LogCapture capture;
    Input::PushPointerMove(4, {std::nanf(""), 3});  // a broken backend: dropped, with a warning
    EXPECT_EQ(Frame(), "4:S@2,2 [h]");
    EXPECT_TRUE(capture.Contains("non-finite"));
    EXPECT_EQ(Input::GetTouch(5).fingerId, -1);  // out of range
    EXPECT_EQ(Input::GetTouch(-1).phase, TouchPhase::Canceled);
    for (int id = 0; id < 40; ++id) Input::PushPointerDown(100 + id, {0, 0});
    engine.RunFrames(1);
    EXPECT_EQ(Input::touchCount(), Input::kMaxTouches);
}

TEST_F(InputFixture, KeysAndBackKey) {
    Input::PushKey(Key::Escape, true);
    Input::PushKey(Key::Escape, true);  // auto-repeat is no new press
    engine.RunFrames(1);
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    EXPECT_FALSE(Input::BackKeyReleased());
    engine.RunFrames(1);
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    Input::PushKey(Key::Escape, false);
    Input::PushKey(Key::Escape, true);  // press again before a frame ran: waits a frame
    Input::PushKey(Key::Escape, false);
    std::vector<std::string> frames;
    for (int i = 0; i < 4; ++i) {
        engine.RunFrames(1);
        frames.push_back(std::string(Input::GetKeyDown(Key::Escape) ? "d" : "") +
                         (Input::GetKey(Key::Escape) ? "h" : "") + (Input::BackKeyReleased() ? "r" : ""));
    }
    EXPECT_EQ(frames, (std::vector<std::string>{"r", "dh", "r", ""}));
    EXPECT_FALSE(Input::GetKey(Key::Left));
}

TEST_F(InputFixture, CancelAllLiftsEverything) {
    Input::PushPointerDown(0, {1, 1});
    Input::PushKey(Key::Left, true);
    Input::CancelAll();  // waits: both went down this frame
    EXPECT_EQ(Frame(), "0:B@1,1 [dh]");
    EXPECT_EQ(Frame(), "0:C@1,1 [u]");
    EXPECT_TRUE(Input::GetKeyUp(Key::Left));
    EXPECT_FALSE(Input::GetKey(Key::Left));
}

TEST_F(InputFixture, ScreenSizeAndUiHook) {
    EXPECT_GT(Input::screenWidth(), 0);
    Input::SetScreenSize(720, 1280);
    Input::SetScreenSize(0, 1280);  // refused
    EXPECT_EQ(Input::screenWidth(), 720);
    EXPECT_EQ(Input::screenHeight(), 1280);

    EXPECT_FALSE(Input::IsPointerOverUi({10, 10}));  // no UI installed
    Input::SetPointerOverUiHook([](Vec2 p) { return p.y > 1000; });
    EXPECT_TRUE(Input::IsPointerOverUi({10, 1100}));
    EXPECT_FALSE(Input::IsPointerOverUi({10, 10}));
    Input::SetPointerOverUiHook(nullptr);
    EXPECT_FALSE(Input::IsPointerOverUi({10, 1100}));
}

// Backends and scripts call the same Push functions, so there is nothing to tell them
// apart by; what must hold is that a recorded session replays to the same frames in a
// fresh engine (the autoplay bot and replays depend on it).
TEST(InputScripted, RecordedSessionReplaysFrameForFrame) {
    struct Step {
        int frame;
        int kind;  // 0 down, 1 move, 2 up, 3 cancel, 4 back down, 5 back up
        int id;
        Vec2 p;
    };
    const std::vector<Step> session = {
        {0, 0, 0, {540, 300}}, {1, 1, 0, {560, 300}}, {1, 1, 0, {580, 310}}, {3, 4, 0, {}},
        {3, 1, 0, {600, 320}}, {4, 5, 0, {}},         {5, 2, 0, {600, 320}}, {5, 0, 0, {10, 10}},
        {6, 2, 0, {10, 10}},   {7, 0, 1, {5, 5}},     {8, 3, 1, {}},
    };
    auto run = [&] {
        Engine engine;
        engine.LoadScene();
        std::vector<std::string> lines;
        for (int frame = 0; frame < 11; ++frame) {
            for (const Step& s : session) {
                if (s.frame != frame) continue;
                switch (s.kind) {
                    case 0:
                        Input::PushPointerDown(s.id, s.p);
                        break;
                    case 1:
                        Input::PushPointerMove(s.id, s.p);
                        break;
                    case 2:
                        Input::PushPointerUp(s.id, s.p);
                        break;
                    case 3:
                        Input::PushPointerCancel(s.id);
                        break;
                    case 4:
                        Input::PushKey(Key::Escape, true);
                        break;
                    case 5:
                        Input::PushKey(Key::Escape, false);
                        break;
                }
            }
            engine.RunFrames(1);
            lines.push_back(FrameLine() + (Input::BackKeyReleased() ? " back" : ""));
        }
        return lines;
    };
    const auto first = run();
    EXPECT_EQ(first, run());
    EXPECT_EQ(first[1], "0:M@580,310 [h]");
    EXPECT_EQ(first[4], "0:S@600,320 [h] back");
    EXPECT_EQ(first[5], "0:E@600,320 [u]");
    EXPECT_EQ(first[6], "0:B@10,10 [dh]");  // the down queued with the up waited a frame
    EXPECT_EQ(first[7], "0:E@10,10 [u]");   // a new primary press waits for the release frame
    EXPECT_EQ(first[8], "1:B@5,5 [dh]");
    EXPECT_EQ(first[9], "1:C@5,5 [u]");
    EXPECT_EQ(first[10], "[]");
}
