#include "app/HeadlessRun.h"

#include <cstdio>

#include "platform/Engine.h"
#include "platform/store/StoreModule.h"
#include "scene/GameScene.h"

int RunHeadless(const Options& opt) {
    EngineConfig cfg;
    cfg.seed = opt.seed;
    cfg.saveDir = opt.saveDir;
    cfg.headless = true;
    Engine engine(cfg);
    engine.Module<StoreModule>();  // the save is open (or set aside) before any component runs
    engine.SetSceneBuilder(BuildGameScene);
    engine.LoadScene();
    const float frameSeconds = 1.0f / 60.0f;
    // With neither limit given, a headless run lasts one simulated minute.
    int64_t frames = opt.frames;
    if (frames < 0 && opt.seconds < 0) frames = 3600;
    if (frames >= 0)
        engine.RunFrames(static_cast<int>(frames), frameSeconds);
    else
        engine.RunSeconds(static_cast<float>(opt.seconds), frameSeconds);
    engine.SendApplicationQuit();
    return 0;
}
