// The desktop program: wires the real services, creates the application and runs it in a window,
// or headless with a script of taps, waits and screenshots.
//
//   marovane [--surface WxH] [--resources DIR] [--writable DIR] [--scene NAME] [--seed N]
//            [--no-java] [--offline]
//            [--headless [--audio] --script "wait 2; tap 120 400; wait 0.5; shot out/a.png"]
//
// Script commands (headless), separated by ';' or new lines:
//   wait S        run S seconds of frames        frames N     run N frames
//   tap X Y       a touch began and ended at X, Y (design points), delivered with the next frame
//   down X Y      a touch began                  up X Y       that touch ended
//   background    the application goes to the background; foreground: it comes back
//   shot PATH     save the last drawn frame as an RGB PNG
// Touches go through the ad placeholders first, as in the window: an interstitial placeholder
// takes the next tap and closes. The whole script is checked before the run: a command that is
// not understood, or a wait or frame count beyond a day, is refused with status 2. A resource
// folder that misses a file of its manifest is refused with status 1.
// A headless run is silent and runs its frames at once. With --audio it plays its sound through
// SDL_mixer on the device SDL_AUDIODRIVER names (SDL's disk driver writes it to a file) and runs
// its frames in real time, 1/60 s apart as in the window, so that the sound keeps step with them.
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/ResourceCheck.h"
#include "BuildSettings.h"
#include "engine/ads/AdPlaceholders.h"
#include "engine/backends/desktop/DesktopHost.h"
#include "engine/backends/desktop/FramePacer.h"
#include "engine/backends/desktop/JavaVmLauncher.h"
#include "engine/backends/desktop/SdlMixerAudioPlayer.h"
#include "engine/backends/desktop/SdlRenderer.h"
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
// Larger than any phone's screen on either side; keeps a typing slip from asking for gigabytes
// of surface.
constexpr int kMaxSurfacePixels = 4096;
// A day of frames at 60 per second: no script waits longer, so a slip never runs for ever.
constexpr double kMaxScriptSeconds = 24.0 * 60.0 * 60.0;
constexpr long kMaxScriptFrames = 24L * 60L * 60L * 60L;

struct Options {
    int surfaceWidth = 540;
    int surfaceHeight = 960;
    bool surfaceGiven = false;  // a given size is kept even where the window does not fit
    std::string resources;
    std::string writable;
    std::string scene;
    std::string script;
    unsigned long long seed = 0;
    bool seedGiven = false;
    bool headless = false;
    bool audio = false;
    bool java = true;
    bool network = true;
};

void usage() {
    std::fprintf(stderr,
                 "usage: marovane [--surface WxH] [--resources DIR] [--writable DIR] [--scene "
                 "logo|opening|title|game|result|ending]\n"
                 "                [--seed N] [--no-java] [--offline]\n"
                 "                [--headless [--audio] --script \"wait 2; tap 120 400; shot a.png\"]\n");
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
                std::fprintf(stderr, "marovane: bad surface size %s: give WxH, each side 1 to %d pixels\n",
                             text.c_str(), kMaxSurfacePixels);
                return false;
            }
            options.surfaceGiven = true;
        } else if (arg == "--resources" && value(options.resources)) {
        } else if (arg == "--writable" && value(options.writable)) {
        } else if (arg == "--scene" && value(options.scene)) {
        } else if (arg == "--script" && value(options.script)) {
        } else if (arg == "--seed" && value(text)) {
            options.seed = std::strtoull(text.c_str(), nullptr, 10);
            options.seedGiven = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--audio") {
            options.audio = true;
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

// One command of a headless script, checked before the run starts.
struct ScriptCommand {
    enum class Kind { Wait, Frames, Tap, Down, Up, Background, Foreground, Shot };
    Kind kind = Kind::Frames;
    double seconds = 0;  // Wait
    int frames = 0;      // Frames
    engine::Vec2 point;  // Tap, Down, Up
    std::string path;    // Shot
};

std::vector<std::string> scriptLines(const std::string& script) {
    std::vector<std::string> lines;
    std::string current;
    for (char c : script) {
        if (c == ';' || c == '\n') {
            lines.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    lines.push_back(current);
    return lines;
}

// The script's commands in order, or nothing when one is not understood or would run longer than
// a day (one line on standard error names it).
std::optional<std::vector<ScriptCommand>> parseScript(const std::string& script) {
    using Kind = ScriptCommand::Kind;
    std::vector<ScriptCommand> commands;
    for (const std::string& line : scriptLines(script)) {
        std::istringstream in(line);
        std::string name;
        if (!(in >> name))
            continue;
        ScriptCommand command;
        std::string problem;
        if (name == "wait") {
            command.kind = Kind::Wait;
            if (!(in >> command.seconds) || !std::isfinite(command.seconds) || command.seconds < 0 ||
                command.seconds > kMaxScriptSeconds)
                problem = "a wait is 0 to " + std::to_string(std::lround(kMaxScriptSeconds)) + " seconds (a day)";
        } else if (name == "frames") {
            command.kind = Kind::Frames;
            long long frames = 0;
            if (!(in >> frames) || frames < 0 || frames > kMaxScriptFrames) {
                problem = "frames counts 0 to " + std::to_string(kMaxScriptFrames) + " frames (a day)";
            } else {
                command.frames = static_cast<int>(frames);
            }
        } else if (name == "tap" || name == "down" || name == "up") {
            command.kind = name == "tap" ? Kind::Tap : name == "down" ? Kind::Down : Kind::Up;
            if (!(in >> command.point.x >> command.point.y))
                problem = "give X Y in design points";
        } else if (name == "background") {
            command.kind = Kind::Background;
        } else if (name == "foreground") {
            command.kind = Kind::Foreground;
        } else if (name == "shot") {
            command.kind = Kind::Shot;
            in >> command.path;
        } else {
            problem = "unknown command";
        }
        if (!problem.empty()) {
            const std::size_t first = line.find_first_not_of(" \t");
            const std::size_t last = line.find_last_not_of(" \t");
            const std::string shown = line.substr(first, last - first + 1);
            std::fprintf(stderr, "marovane: bad script command \"%s\": %s\n", shown.c_str(), problem.c_str());
            return std::nullopt;
        }
        commands.push_back(std::move(command));
    }
    return commands;
}

// Frames in real time: after each frame, waits until the next is due, 1/60 s after the last on
// the steady clock; a late frame moves the schedule, as in the window.
class RealTimeFrames {
public:
    void operator()() {
        const std::uint64_t now = nanosecondsSinceStart();
        if (!m_pacer) m_pacer.emplace(kNanosecondsPerSecond, engine::Director::shared().frameInterval(), now);
        std::this_thread::sleep_until(m_start + std::chrono::nanoseconds(m_pacer->nextFrameStart(now)));
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr std::uint64_t kNanosecondsPerSecond = 1'000'000'000;  // the pacer's ticks

    std::uint64_t nanosecondsSinceStart() const {
        const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - m_start);
        return static_cast<std::uint64_t>(elapsed.count());
    }

    Clock::time_point m_start = Clock::now();
    // Made at the first frame, once the start handler has set the frame interval.
    std::optional<engine::FramePacer> m_pacer;
};

int runHeadless(const Options& options, const std::vector<ScriptCommand>& commands) {
    std::unique_ptr<engine::SdlRenderer> renderer =
        engine::SdlRenderer::createOffscreen(options.surfaceWidth, options.surfaceHeight);
    if (!renderer) return 1;
    engine::AdPlaceholders ads(engine::AdPlaceholdersDef{renderer.get(), kPlaceholderFontPath});
    engine::HeadlessHostDef def;
    def.surfaceWidthPixels = options.surfaceWidth;
    def.surfaceHeightPixels = options.surfaceHeight;
    def.attachView = false;  // the start handler makes its own view, as on the desktop
    def.renderer = &ads;
    if (options.audio) def.afterFrame = RealTimeFrames();
    engine::HeadlessHost host(def);
    host.start();
    startChosenScene(options.scene);

    auto queue = [&](engine::TouchPhase phase, const engine::TouchPoint& touch) {
        std::vector<engine::TouchPoint> passed = ads.filterTouches(phase, {touch});
        if (!passed.empty()) host.director().queueTouches(phase, std::move(passed));
    };
    int touchId = 1000;
    for (const ScriptCommand& command : commands) {
        switch (command.kind) {
            case ScriptCommand::Kind::Wait:
                host.runSeconds(command.seconds);
                break;
            case ScriptCommand::Kind::Frames:
                host.runFrames(command.frames);
                break;
            case ScriptCommand::Kind::Tap:
                ++touchId;
                queue(engine::TouchPhase::Began, {touchId, command.point});
                queue(engine::TouchPhase::Ended, {touchId, command.point});
                break;
            case ScriptCommand::Kind::Down:
                queue(engine::TouchPhase::Began, {++touchId, command.point});
                break;
            case ScriptCommand::Kind::Up:
                queue(engine::TouchPhase::Ended, {touchId, command.point});
                break;
            case ScriptCommand::Kind::Background:
                host.enterBackground();
                break;
            case ScriptCommand::Kind::Foreground:
                host.enterForeground();
                break;
            case ScriptCommand::Kind::Shot: {
                std::error_code error;
                const auto parent = std::filesystem::path(command.path).parent_path();
                if (!parent.empty())
                    std::filesystem::create_directories(parent, error);
                if (!renderer->saveScreenshot(command.path))
                    return 1;
                ENGINE_LOGI("screenshot %s", command.path.c_str());
                break;
            }
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // A log line written to a closed standard error (a pipe whose reader went away) must fail
    // quietly instead of ending the program.
    std::signal(SIGPIPE, SIG_IGN);

    Options options;
    if (!parseOptions(argc, argv, options)) return 2;
    std::vector<ScriptCommand> commands;
    if (options.headless) {
        std::optional<std::vector<ScriptCommand>> parsed = parseScript(options.script);
        if (!parsed)
            return 2;
        commands = std::move(*parsed);
    }

    if (!options.resources.empty()) engine::Files::shared().setResourceDir(options.resources);
    if (!checkResourceFolder(engine::Files::shared().resourceDir()))
        return 1;
    if (!options.writable.empty()) engine::Files::shared().setWritableDir(options.writable);
    engine::Random::shared().seed(options.seedGiven ? options.seed : 20270101ULL);
    // A VM that cannot start leaves the game as --no-java does; the launcher's line says why.
    if (options.java && engine::launchJavaVm(MAROVANE_ACTIVITY_JAR) && !options.headless) {
        // The share window's close gives the game's window the focus back.
        (void)engine::bindJavaWindowClosed(settings::kActivityClass, "onShareWindowClosed",
                                           &engine::DesktopHost::takeFocusBack);
        // The share window opens centred over the game's window.
        (void)engine::bindJavaWindowBounds(settings::kActivityClass, "gameWindowBounds",
                                           &engine::DesktopHost::windowBounds);
    }
    // Without the network every request fails at once, so that no reply from a server, which
    // comes at a moment of the wall clock, can make two runs of one script differ.
    if (!options.network) engine::HttpClient::shared().shutdown();

    gameNativeEntryPoint();
    if (options.headless) {
        if (options.audio) engine::AudioPlayer::setShared(std::make_unique<engine::SdlMixerAudioPlayer>());
        const int code = runHeadless(options, commands);
        engine::AudioPlayer::setShared(nullptr);  // closes the device, so a file it writes is complete
        return code;
    }

    engine::AudioPlayer::setShared(std::make_unique<engine::SdlMixerAudioPlayer>());
    engine::DesktopHostDef def;
    def.surfaceWidthPixels = options.surfaceWidth;
    def.surfaceHeightPixels = options.surfaceHeight;
    def.fitToUsableArea = !options.surfaceGiven;
    def.afterStart = [scene = options.scene] { startChosenScene(scene); };
    def.adPlaceholderFontPath = kPlaceholderFontPath;
    engine::DesktopHost host(def);
    const int code = host.run();
    engine::AudioPlayer::setShared(nullptr);
    return code;
}
