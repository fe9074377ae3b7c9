#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/backends/glfw_gles/WindowInputRouter.h"
#include "platform/input/Input.h"

namespace {
// Records the application calls a phone app's components would get.
class AppCalls : public Component {
public:
    explicit AppCalls(std::vector<std::string>& log) : log_(&log) {}
    void OnApplicationFocus(bool f) override { log_->push_back(f ? "focus" : "unfocus"); }
    void OnApplicationPause(bool p) override { log_->push_back(p ? "pause" : "resume"); }

private:
    std::vector<std::string>* log_;
};

WindowEvent Pointer(WindowEvent::Type t, float x, float y) {
    WindowEvent e;
    e.type = t;
    e.position = Vec2(x, y);
    return e;
}
WindowEvent KeyEvent(int key, bool down) {
    WindowEvent e;
    e.type = WindowEvent::Type::Key;
    e.glfwKey = key;
    e.down = down;
    return e;
}
WindowEvent Focus(bool focused) {
    WindowEvent e;
    e.type = WindowEvent::Type::Focus;
    e.down = focused;
    return e;
}

struct RouterFixture : testing::Test {
    Engine engine;
    std::vector<std::string> calls;
    RouterFixture() {
        engine.LoadScene();
        engine.scene().CreateObject("app")->AddComponent<AppCalls>(calls);
        engine.RunFrames(1);
    }
};
}  // namespace

TEST_F(RouterFixture, MouseDragIsFingerZero) {
    WindowInputRouter router(true);
    router.Route({Pointer(WindowEvent::Type::PointerDown, 100, 200)}, engine);
    engine.RunFrames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));

    router.Route({Pointer(WindowEvent::Type::PointerMove, 130, 200)}, engine);
    engine.RunFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, 30);

    router.Route({Pointer(WindowEvent::Type::PointerUp, 130, 200)}, engine);
    engine.RunFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(RouterFixture, KeysReachInputAndF3F11AreReportedBack) {
    WindowInputRouter router(true);
    const struct {
        int glfwKey;
        Key key;
    } keys[] = {{GLFW_KEY_LEFT, Key::Left},   {GLFW_KEY_RIGHT, Key::Right},    {GLFW_KEY_A, Key::A},
                {GLFW_KEY_D, Key::D},         {GLFW_KEY_ESCAPE, Key::Escape},  {GLFW_KEY_P, Key::P},
                {GLFW_KEY_SPACE, Key::Space}, {GLFW_KEY_KP_ENTER, Key::Enter}, {GLFW_KEY_Q, Key::Other}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.glfwKey);
        EXPECT_EQ(KeyFromGlfw(k.glfwKey), k.key);
        router.Route({KeyEvent(k.glfwKey, true)}, engine);
        engine.RunFrames(1);
        EXPECT_TRUE(Input::GetKeyDown(k.key));
        router.Route({KeyEvent(k.glfwKey, false)}, engine);
        engine.RunFrames(1);
        EXPECT_TRUE(Input::GetKeyUp(k.key));
    }
    // Escape released is the phone's back key.
    router.Route({KeyEvent(GLFW_KEY_ESCAPE, true)}, engine);
    engine.RunFrames(1);
    router.Route({KeyEvent(GLFW_KEY_ESCAPE, false)}, engine);
    engine.RunFrames(1);
    EXPECT_TRUE(Input::BackKeyReleased());

    EXPECT_TRUE(router.Route({KeyEvent(GLFW_KEY_F3, true)}, engine).toggleOverlay);
    EXPECT_FALSE(router.Route({KeyEvent(GLFW_KEY_F3, false)}, engine).toggleOverlay);
    EXPECT_TRUE(router.Route({KeyEvent(GLFW_KEY_F11, true)}, engine).toggleFullscreen);
    EXPECT_TRUE(router.Route({KeyEvent(GLFW_KEY_P, true)}, engine).pause);
    EXPECT_FALSE(router.Route({KeyEvent(GLFW_KEY_P, false)}, engine).pause);
    engine.RunFrames(1);

    // Alt+Enter is the window's fullscreen toggle; the game sees no Enter.
    WindowEvent altEnter = KeyEvent(GLFW_KEY_ENTER, true);
    altEnter.alt = true;
    EXPECT_TRUE(router.Route({altEnter}, engine).toggleFullscreen);
    engine.RunFrames(1);
    EXPECT_FALSE(Input::GetKey(Key::Enter));
    EXPECT_FALSE(router.Route({KeyEvent(GLFW_KEY_ENTER, true)}, engine).toggleFullscreen);
    engine.RunFrames(1);
    EXPECT_TRUE(Input::GetKey(Key::Enter));
}

// The steering keys hold a finger of their own (id 1) low in the middle and slide it.
TEST_F(RouterFixture, SteeringKeysDragAFingerWhileInPlay) {
    WindowInputRouter router(true);
    const float dt = 0.1f;
    auto frame = [&](bool inPlay) {
        router.Steer(dt, inPlay, 540, 960);
        engine.RunFrames(1);
    };
    // Outside play a key puts no finger down (it must not press a button or start a run).
    router.Route({KeyEvent(GLFW_KEY_RIGHT, true)}, engine);
    frame(false);
    EXPECT_EQ(Input::touchCount(), 0);

    frame(true);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 270);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 192);
    frame(true);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 315);  // 450 px a second: 45 px in 0.1 s

    // Both directions held cancel out: the finger lifts.
    router.Route({KeyEvent(GLFW_KEY_A, true)}, engine);
    frame(true);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // Turning round: after one frame with no finger, a fresh drag from the middle, leftward.
    router.Route({KeyEvent(GLFW_KEY_RIGHT, false)}, engine);
    frame(true);
    EXPECT_EQ(Input::touchCount(), 0);
    frame(true);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 270);
    frame(true);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 225);

    // The mouse takes over: the key finger lifts and stays up while the button is held.
    router.Route({Pointer(WindowEvent::Type::PointerDown, 100, 100)}, engine);
    frame(true);
    frame(true);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);

    // Leaving the window drops everything; coming back with no key held puts no finger down.
    router.Route({Focus(false)}, engine);
    frame(true);
    router.Route({Focus(true)}, engine);
    frame(true);
    frame(true);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(RouterFixture, FocusLossPausesLikeAPhoneAppAndReleasesHeldInput) {
    WindowInputRouter router(true);
    router.Route({Pointer(WindowEvent::Type::PointerDown, 50, 50), KeyEvent(GLFW_KEY_LEFT, true)}, engine);
    engine.RunFrames(1);
    ASSERT_TRUE(Input::GetKey(Key::Left));

    router.Route({Focus(false)}, engine);
    EXPECT_EQ(calls, (std::vector<std::string>{"unfocus", "pause"}));
    EXPECT_TRUE(router.appPaused());
    engine.RunFrames(2);
    EXPECT_FALSE(Input::GetKey(Key::Left)) << "a key released while away must not stay held";
    EXPECT_FALSE(Input::GetMouseButton(0));

    // A second loss (window manager noise) does not pause twice.
    router.Route({Focus(false)}, engine);
    router.Route({Focus(true)}, engine);
    EXPECT_EQ(calls, (std::vector<std::string>{"unfocus", "pause", "unfocus", "resume", "focus"}));
    EXPECT_FALSE(router.appPaused());

    // Gaining focus without having lost it (the first focus at start) resumes nothing.
    calls.clear();
    router.Route({Focus(true)}, engine);
    EXPECT_EQ(calls, (std::vector<std::string>{"focus"}));
}

TEST_F(RouterFixture, ScreenshotRunsIgnoreFocus) {
    WindowInputRouter router(false);
    router.Route({Focus(false), Focus(true)}, engine);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(router.appPaused());
}
