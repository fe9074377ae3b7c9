// Pictures of the boss weapons for the docs: the shipped game in a window (same scene,
// content, renderer and timing as `treadfire --screenshot`), with a run started and, once
// it is under way, missile launchers or a laser grid put above the field the way a boss
// carries them. Saves one PNG and exits.
//
//   weapons_showcase missiles docs/weapons-missiles.png
//   weapons_showcase grid docs/weapons-grid.png [SECONDS]
//
// Every frame is 1/60 s, so a command gives the same picture each time.
#include <GLES2/gl2.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "enemies/BulletEnemyLaserGrid.h"
#include "enemies/EnemyGunMissile.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Prefab.h"
#include "platform/backends/glfw_gles/GlRenderer.h"
#include "platform/backends/glfw_gles/GlfwWindow.h"
#include "platform/backends/glfw_gles/Screenshot.h"
#include "platform/backends/glfw_gles/UiPainter.h"
#include "platform/input/Input.h"
#include "platform/store/StoreModule.h"
#include "player/PlayerController.h"
#include "scene/GameScene.h"
#include "scene/WeaponsScene.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::string FontPath() {
    namespace fs = std::filesystem;
    const fs::path shipped = fs::path(Application::contentPath()) / "fonts" / "DejaVuSans.ttf";
    std::error_code ec;
    return fs::exists(shipped, ec) ? shipped.string() : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4 || (std::string(argv[1]) != "missiles" && std::string(argv[1]) != "grid")) {
        std::fprintf(stderr, "usage: weapons_showcase missiles|grid OUTPUT.png [SECONDS]\n");
        return 2;
    }
    const bool missiles = std::string(argv[1]) == "missiles";
    const std::string out = argv[2];

    GlfwWindow window;
    WindowOptions wo;
    wo.width = 540;
    wo.height = 960;
    wo.vsync = false;
    if (!window.Open(wo)) {
        std::fprintf(stderr, "No window could be opened (no display?); run it under xvfb-run.\n");
        return 1;
    }
    namespace fs = std::filesystem;
    const fs::path saveDir = fs::temp_directory_path() / "treadfire-weapons-showcase";
    fs::remove_all(saveDir);
    EngineConfig cfg;
    cfg.seed = 4;
    cfg.saveDir = saveDir.string();
    cfg.headless = false;
    int code = 0;
    {
        Engine engine(cfg);
        engine.Module<StoreModule>();
        GlRenderer renderer;
        UiPainter painter;
        if (!renderer.Init() || !painter.Init(FontPath())) {
            std::fprintf(stderr, "The OpenGL ES 2 renderer could not start.\n");
            return 1;
        }
        engine.SetSceneBuilder(BuildGameScene);
        engine.LoadScene();

        std::vector<EnemyGunMissile*> launchers;
        BulletEnemyLaserGrid* grid = nullptr;
        // Seconds: the run starts at 4, the weapons come at 6; missiles leave every 3.5 s
        // (launcher i after i × 0.25 s, as a boss fires them), the grid appears once (at 7) and
        // is pictured burning.
        const float shotAt = argc == 4 ? std::strtof(argv[3], nullptr) : missiles ? 13.6f : 10.2f;
        for (int frame = 0;; ++frame) {
            const float t = static_cast<float>(frame) * kFrame;
            if (frame == 240) GameManager::StartGame();
            if (PlayerController* p = GameManager::Player()) p->isInvincible = true;
            if (frame == 360) {
                if (missiles) {
                    for (float x : {-4.5f, -1.5f, 1.5f, 4.5f})
                        if (GameObject* g = Instantiate(MissileLauncherTemplate(), Vec3(x, 2.5f, 34.0f), Quat(1, 0, 0, 0)))
                            launchers.push_back(g->GetComponent<EnemyGunMissile>());
                } else if (GameObject* g = Instantiate(LaserGridTemplate(), Vec3(0, 0, 20), Quat(1, 0, 0, 0))) {
                    grid = g->GetComponent<BulletEnemyLaserGrid>();
                }
            }
            if (missiles && frame >= 400 && (frame - 400) % 210 == 0)
                for (size_t i = 0; i < launchers.size(); ++i)
                    launchers[i]->StartShootWithDelay(0.25f * static_cast<float>(i));
            if (grid && frame == 420) grid->StartAppearing();

            window.PollEvents();
            const PixelRect vp = window.gameViewport();
            Input::SetScreenSize(vp.w, vp.h);
            engine.Frame(kFrame);
            glDisable(GL_SCISSOR_TEST);
            glViewport(0, 0, window.framebufferWidth(), window.framebufferHeight());
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            renderer.DrawScene(engine.scene(), vp.x, vp.y, vp.w, vp.h);
            glViewport(vp.x, vp.y, vp.w, vp.h);
            painter.DrawWorldCanvases(renderer.LastViewProjection(), vp.w, vp.h);
            painter.Draw(vp.x, vp.y, vp.w, vp.h);
            if (t >= shotAt) {
                std::string error;
                if (!SaveFramebufferPng(out, window.framebufferWidth(), window.framebufferHeight(), &error)) {
                    std::fprintf(stderr, "Screenshot failed: %s\n", error.c_str());
                    code = 1;
                }
                break;
            }
            window.SwapBuffers();
        }
    }
    fs::remove_all(saveDir);
    return code;
}
