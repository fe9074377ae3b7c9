#include "app/HeadlessRun.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/Summary.h"
#include "app/WindowRun.h"
#include "core/CONSTANTS.h"
#include "platform/Engine.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/WavWriter.h"
#include "platform/input/Input.h"
#include "platform/store/Prefs.h"
#include "platform/store/StoreModule.h"
#include "scene/GameScene.h"
#include "services/AutoplayBot.h"
#include "world/LevelManager.h"

int RunHeadless(const Options& opt) {
    EngineConfig cfg;
    cfg.seed = opt.seed;
    cfg.saveDir = opt.saveDir;
    cfg.headless = true;
    Engine engine(cfg);
    engine.Module<StoreModule>();  // the save is open (or set aside) before any component runs
    engine.SetSceneBuilder(BuildGameScene);
    if (opt.summary) engine.Module<SummaryCounters>();  // before the load, so it sees the first bus
    // The bot only queues touches; it looks at each frame after the game has run it.
    AutoplayBot* bot = opt.autoplay ? &engine.Module<AutoplayBot>() : nullptr;
    // Rendering sound: the output is open before the scene is built, so the sound manager
    // synthesises real clips, and every frame's mix is collected as it is made.
    constexpr int kRenderRate = 48000;
    WavWriter wav(kRenderRate);
    std::vector<float> block;
    if (!opt.renderAudio.empty()) engine.Module<Mixer>().EnableOutput(kRenderRate, 1.0);
    auto collect = [&] {
        if (opt.renderAudio.empty()) return;
        Mixer& mixer = engine.Module<Mixer>();
        block.resize(mixer.queuedFrames() * 2);
        wav.Append(block.data(), mixer.ReadOutput(block.data(), mixer.queuedFrames()));
    };
    if (opt.boss > 0) {
        Prefs::SetInt(CONSTANTS::ACHIEVED_LEVEL, opt.boss);
        LevelManager::bossWaveFirst = true;
    }
    engine.LoadScene();
    const float frameSeconds = 1.0f / 60.0f;
    // With neither limit given, a headless run lasts one simulated minute.
    int64_t frames = opt.frames;
    if (frames < 0 && opt.seconds < 0) frames = 3600;
    FrameCost cost, botCost, cpuCost;
    // --press-at: taps through the touch queue, in the frame whose time reaches their second.
    std::vector<ScriptedTap> taps;
    for (const std::string& text : opt.pressAt)
        if (ScriptedTap t; ParseScriptedTap(text, t)) taps.push_back(t);
    std::stable_sort(taps.begin(), taps.end(),
                     [](const ScriptedTap& a, const ScriptedTap& b) { return a.seconds < b.seconds; });
    size_t nextTap = 0;
    auto frame = [&] {
        while (nextTap < taps.size() && taps[nextTap].seconds <= engine.time().unscaledTime + 1e-6) {
            const ScriptedTap& t = taps[nextTap++];
            if (t.back) {
                Input::PushKey(Key::Escape, true);
                Input::PushKey(Key::Escape, false);
                continue;
            }
            // Pixels run bottom-up; the fractions are given top-down, as one reads a picture.
            const Vec2 p(static_cast<float>(t.x * Input::screenWidth()),
                         static_cast<float>((1.0 - t.y) * Input::screenHeight()));
            Input::PushPointerDown(0, p);
            Input::PushPointerUp(0, p);
        }
        const double cpuStart = ThreadCpuMs();
        cost.Begin();
        engine.Frame(frameSeconds);
        // The bot is a player, not the game: its look-and-act is reported apart.
        const double botMs = bot ? bot->lastFrameMs : 0.0;
        cost.End(botMs);
        cpuCost.Record(ThreadCpuMs() - cpuStart - (bot ? bot->lastFrameCpuMs : 0.0));
        if (bot) botCost.Record(botMs);
        collect();
    };
    if (frames >= 0) {
        for (int64_t i = 0; i < frames && !engine.quitRequested(); ++i) frame();
    } else {
        const double end = engine.time().unscaledTime + opt.seconds - 1e-6;
        while (engine.time().unscaledTime < end && !engine.quitRequested()) frame();
    }
    engine.SendApplicationQuit();
    if (!opt.renderAudio.empty() && !wav.Save(opt.renderAudio)) return 1;
    if (opt.summary) std::printf("%s\n", SummaryJson(engine, cost, bot ? &botCost : nullptr, &cpuCost).c_str());
    return 0;
}
