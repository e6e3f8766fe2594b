// The desktop program: wires the real services, creates the application and runs it in a window,
// or headless with a script of taps, waits and screenshots.
//
//   marovane [--surface WxH] [--resources DIR] [--writable DIR] [--scene NAME] [--seed N]
//            [--no-java] [--offline] [--headless --script "wait 2; tap 120 400; wait 0.5; shot out/a.png"]
//
// Script commands (headless), separated by ';' or new lines:
//   wait S        run S seconds of frames        frames N     run N frames
//   tap X Y       a touch began and ended at X, Y (design points), delivered with the next frame
//   down X Y      a touch began                  up X Y       that touch ended
//   background    the application goes to the background; foreground: it comes back
//   shot PATH     save the last drawn frame as an RGB PNG
// Touches go through the ad placeholders first, as in the window: an interstitial placeholder
// takes the next tap and closes.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/backends/AdPlaceholders.h"
#include "engine/backends/DesktopHost.h"
#include "engine/backends/JavaVmLauncher.h"
#include "engine/backends/SdlMixerAudioPlayer.h"
#include "engine/backends/SdlRenderer.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/HeadlessHost.h"
#include "engine/services/AudioPlayer.h"
#include "engine/services/Files.h"
#include "engine/services/HttpClient.h"
#include "engine/services/SettingsStore.h"
#include "game/play/GameScene.h"
#include "game/shell/EndMovie.h"
#include "game/shell/GameApplication.h"
#include "game/shell/LogoScene.h"
#include "game/shell/OpningMovie.h"
#include "game/shell/ResultScene.h"
#include "game/shell/TitleScene.h"
#include "game/state/CommonItem.h"

namespace {

// The game's font, for the ad placeholders' small mark.
constexpr const char* kPlaceholderFontPath = "Font/HGRME.TTC";
// Larger sides than any screen; keeps a typing slip from asking for gigabytes of surface.
constexpr int kMaxSurfacePixels = 8192;

struct Options {
    int surfaceWidth = 540;
    int surfaceHeight = 960;
    std::string resources;
    std::string writable;
    std::string scene;
    std::string script;
    unsigned long long seed = 0;
    bool seedGiven = false;
    bool headless = false;
    bool java = true;
    bool network = true;
};

void usage() {
    std::fprintf(stderr,
                 "usage: marovane [--surface WxH] [--resources DIR] [--writable DIR] [--scene "
                 "logo|opening|title|game|result|ending]\n"
                 "                [--seed N] [--no-java] [--offline]\n"
                 "                [--headless --script \"wait 2; tap 120 400; shot a.png\"]\n");
}

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string text;
        if (arg == "--surface" && value(text)) {
            char rest = 0;
            if (std::sscanf(text.c_str(), "%dx%d%c", &options.surfaceWidth, &options.surfaceHeight, &rest) != 2 ||
                options.surfaceWidth <= 0 || options.surfaceHeight <= 0 || options.surfaceWidth > kMaxSurfacePixels ||
                options.surfaceHeight > kMaxSurfacePixels) {
                std::fprintf(stderr, "bad surface size: %s\n", text.c_str());
                return false;
            }
        } else if (arg == "--resources" && value(options.resources)) {
        } else if (arg == "--writable" && value(options.writable)) {
        } else if (arg == "--scene" && value(options.scene)) {
        } else if (arg == "--script" && value(options.script)) {
        } else if (arg == "--seed" && value(text)) {
            options.seed = std::strtoull(text.c_str(), nullptr, 10);
            options.seedGiven = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--no-java") {
            options.java = false;
        } else if (arg == "--offline") {
            options.network = false;
        } else {
            usage();
            return false;
        }
    }
    return true;
}

// The developer's chosen first scene, in place of the logo.
engine::Scene* sceneNamed(const std::string& name) {
    if (name == "logo") return LogoScene::createScene();
    if (name == "opening") return OpningMovie::createScene();
    if (name == "title") return TitleScene::createScene();
    if (name == "game") {
        CommonItem::sharedCommonItem()->m_sceneId = SCENE_GAME;
        return GameScene::createScene();
    }
    if (name == "result") {
        CommonItem::sharedCommonItem()->m_sceneId = SCENE_RESULT;
        return ResultScene::createScene();
    }
    if (name == "ending") {
        CommonItem::sharedCommonItem()->m_sceneId = SCENE_ENDING;
        return EndMovie::createScene();
    }
    return nullptr;
}

void startChosenScene(const std::string& name) {
    if (name.empty()) return;
    engine::Scene* scene = sceneNamed(name);
    if (!scene) {
        ENGINE_LOGE("unknown scene %s", name.c_str());
        return;
    }
    // Supersedes the logo before it ever runs.
    engine::Director::shared().replaceScene(scene);
}

std::vector<std::string> scriptCommands(const std::string& script) {
    std::vector<std::string> commands;
    std::string current;
    for (char c : script) {
        if (c == ';' || c == '\n') {
            commands.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    commands.push_back(current);
    return commands;
}

int runHeadless(const Options& options) {
    std::unique_ptr<engine::SdlRenderer> renderer =
        engine::SdlRenderer::createOffscreen(options.surfaceWidth, options.surfaceHeight);
    if (!renderer) return 1;
    engine::AdPlaceholders ads(engine::AdPlaceholdersDef{renderer.get(), kPlaceholderFontPath});
    engine::HeadlessHostDef def;
    def.surfaceWidthPixels = options.surfaceWidth;
    def.surfaceHeightPixels = options.surfaceHeight;
    def.attachView = false;  // the start handler makes its own view, as on the desktop
    def.renderer = &ads;
    engine::HeadlessHost host(def);
    host.start();
    startChosenScene(options.scene);

    auto queue = [&](engine::TouchPhase phase, const engine::TouchPoint& touch) {
        std::vector<engine::TouchPoint> passed = ads.filterTouches(phase, {touch});
        if (!passed.empty()) host.director().queueTouches(phase, std::move(passed));
    };
    int touchId = 1000;
    for (const std::string& line : scriptCommands(options.script)) {
        std::istringstream in(line);
        std::string command;
        if (!(in >> command)) continue;
        float x = 0;
        float y = 0;
        if (command == "wait") {
            double seconds = 0;
            in >> seconds;
            host.runSeconds(seconds);
        } else if (command == "frames") {
            int frames = 0;
            in >> frames;
            host.runFrames(frames);
        } else if (command == "tap" && (in >> x >> y)) {
            ++touchId;
            queue(engine::TouchPhase::Began, {touchId, engine::Vec2(x, y)});
            queue(engine::TouchPhase::Ended, {touchId, engine::Vec2(x, y)});
        } else if (command == "down" && (in >> x >> y)) {
            queue(engine::TouchPhase::Began, {++touchId, engine::Vec2(x, y)});
        } else if (command == "up" && (in >> x >> y)) {
            queue(engine::TouchPhase::Ended, {touchId, engine::Vec2(x, y)});
        } else if (command == "background") {
            host.enterBackground();
        } else if (command == "foreground") {
            host.enterForeground();
        } else if (command == "shot") {
            std::string path;
            in >> path;
            std::error_code error;
            const auto parent = std::filesystem::path(path).parent_path();
            if (!parent.empty()) std::filesystem::create_directories(parent, error);
            if (!renderer->saveScreenshot(path)) return 1;
            ENGINE_LOGI("screenshot %s", path.c_str());
        } else {
            ENGINE_LOGE("bad script command: %s", line.c_str());
            return 2;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) return 2;

    if (!options.resources.empty()) engine::Files::shared().setResourceDir(options.resources);
    if (!options.writable.empty()) engine::Files::shared().setWritableDir(options.writable);
    engine::Random::shared().seed(options.seedGiven ? options.seed : 20270101ULL);
    if (options.java && !engine::launchJavaVm(MAROVANE_ACTIVITY_JAR)) {
        ENGINE_LOGW("running without the Java side");
    }
    // Without the network every request fails at once, so that no reply from a server, which
    // comes at a moment of the wall clock, can make two runs of one script differ.
    if (!options.network) engine::HttpClient::shared().shutdown();

    gameNativeEntryPoint();
    if (options.headless) return runHeadless(options);

    engine::AudioPlayer::setShared(std::make_unique<engine::SdlMixerAudioPlayer>());
    engine::DesktopHostDef def;
    def.surfaceWidthPixels = options.surfaceWidth;
    def.surfaceHeightPixels = options.surfaceHeight;
    def.afterStart = [scene = options.scene] { startChosenScene(scene); };
    def.adPlaceholderFontPath = kPlaceholderFontPath;
    engine::DesktopHost host(def);
    const int code = host.run();
    engine::AudioPlayer::setShared(nullptr);
    return code;
}
