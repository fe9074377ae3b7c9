/*
 * Builds a headless engine around a save folder and a fixed clock, and drives it frame by frame
 * for tests. Each constructor settles the folder and clock first, then Launch creates the engine
 * from them. The folder path and clock ticks live in World, not in the engine, so Relaunch can
 * replace the engine and carry on from both. Input helpers queue events and then run the frames
 * that consume them.
 */
#include "support/World.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "core/GameManager.h"
#include "platform/clock/TrustedClock.h"
#include "platform/input/Input.h"
#include "scene/GameScene.h"

World::World() : World(Options{}) {}

World::World(Options options) : options_(options) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "treadfire-world-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    // mkdtemp rewrites the template in place and needs a terminated, writable buffer.
    buf.push_back('\0');
    if (mkdtemp(buf.data())) saveDir_ = buf.data();
    clockTicks_ = TrustedClock::FromUnixSeconds(options_.clockUnixSeconds);
    Launch();
}

World::World(Options options, std::string existingSaveDir)
    : options_(options), saveDir_(std::move(existingSaveDir)), ownsSaveDir_(false) {
    clockTicks_ = TrustedClock::FromUnixSeconds(options_.clockUnixSeconds);
    Launch();
}

World::~World() {
    if (engine_) engine_->SendApplicationQuit();
    engine_.reset();
    std::error_code ec;
    if (ownsSaveDir_ && !saveDir_.empty()) std::filesystem::remove_all(saveDir_, ec);
}

void World::Launch() {
    EngineConfig cfg;
    cfg.seed = options_.seed;
    cfg.saveDir = saveDir_;
    cfg.headless = true;
    engine_ = std::make_unique<Engine>(cfg);
    engine_->Module<TrustedClock>().UseFixedTime(clockTicks_);
    if (options_.buildScene) {
        engine_->SetSceneBuilder(BuildGameScene);
        engine_->LoadScene();
    }
}

void World::Relaunch(int64_t secondsAway) {
    engine_->SendApplicationQuit();
    // The old engine is destroyed before Launch constructs its successor, so the two never
    // coexist.
    engine_.reset();
    clockTicks_ += secondsAway * TrustedClock::kTicksPerSecond;
    Launch();
}

GameManager& World::gm() {
    GameManager* g = GameManager::instance.Get();
    if (!g) {
        ADD_FAILURE() << "no game controller in the scene";
        // A reference must be returned and there is no object to refer to, so the process ends
        // here.
        std::abort();
    }
    return *g;
}

void World::Step(float seconds) {
    engine_->RunSeconds(seconds, kFrame);
}

void World::Frames(int frames) {
    engine_->RunFrames(frames, kFrame);
}

void World::Tap(Vec2 position) {
    Input::PushPointerDown(0, position);
    Input::PushPointerUp(0, position);
    Frames(2);
}

void World::Drag(Vec2 from, Vec2 to, float seconds) {
    // At least one move, even for a zero duration: t is then 1/1, which lands on the end point and
    // avoids dividing by zero.
    const int steps = std::max(1, static_cast<int>(seconds / kFrame));
    Input::PushPointerDown(0, from);
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        Input::PushPointerMove(0, from + (to - from) * t);
        Frames(1);
    }
    Input::PushPointerUp(0, to);
    Frames(1);
}

void World::PressBack() {
    Input::PushKey(Key::Escape, true);
    Input::PushKey(Key::Escape, false);
    Frames(2);
}

void World::AdvanceClock(int64_t seconds) {
    // Both copies of the time must move together: Launch sets a new engine's clock from
    // clockTicks_, so a later Relaunch would otherwise fall back to the earlier time.
    clockTicks_ += seconds * TrustedClock::kTicksPerSecond;
    engine_->Module<TrustedClock>().AdvanceFixedTime(seconds * TrustedClock::kTicksPerSecond);
}
