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
//   key, keydown, keyup, pad, paddown, padup, padaxis, padremove: keys and pads (ScriptInput.h)
// Touches go through the ad placeholders first, as in the window: an interstitial placeholder
// takes the next tap and closes. The options and the whole script are checked before the run
// (app/Options.h, app/Script.h): an unknown option or command, a missing or extra word, or a
// number that is not decimal and whole where it must be, or out of its range, is refused with
// status 2. A resource folder that misses a file of its manifest, or holds a damaged one, is
// refused with status 1.
// A headless run is silent and runs its frames at once. With --audio it plays its sound through
// SDL_mixer on the device SDL_AUDIODRIVER names (SDL's disk driver writes it to a file) and runs
// its frames in real time, 1/60 s apart as in the window, so that the sound keeps step with them.
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/InstallPaths.h"
#include "app/Options.h"
#include "app/ResourceCheck.h"
#include "app/ChosenScene.h"
#include "app/Script.h"
#include "app/ScriptInput.h"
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
#include "engine/services/FileIo.h"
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
// The game's design width (GameApplication's design resolution): a script's touches lie on the
// visible area that it gives the surface.
constexpr float kDesignWidthPoints = 480.0f;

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

// A shot makes a new file or replaces a regular one. Anything else in its place (a device, a
// FIFO, a link, a folder) is left alone with one line, so that `shot /dev/null` run as root never
// puts a picture where the device was.
bool shotPathAllowed(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_type type = std::filesystem::symlink_status(path, error).type();
    if (type == std::filesystem::file_type::not_found || type == std::filesystem::file_type::regular) return true;
    const char* what = "not a regular file";
    switch (type) {
        case std::filesystem::file_type::directory: what = "a folder"; break;
        case std::filesystem::file_type::symlink: what = "a link"; break;
        case std::filesystem::file_type::fifo: what = "a FIFO"; break;
        case std::filesystem::file_type::socket: what = "a socket"; break;
        case std::filesystem::file_type::character:
        case std::filesystem::file_type::block: what = "a device"; break;
        default: break;
    }
    ENGINE_LOGW("screenshot: %s is %s, not a regular file: not replaced", path.c_str(), what);
    return false;
}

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
    ScriptInputPlayer input([&ads](const engine::KeyEvent& event) {
        if (ads.filterKey(event)) engine::Director::shared().queueKey(event);
    });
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
            case ScriptCommand::Kind::Input:
                input.play(command.input);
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
                if (!shotPathAllowed(command.path) || !renderer->saveScreenshot(command.path))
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
        const ScriptArea area{kDesignWidthPoints, engine::Director::fixedWidthDesignHeight(
                                                      options.surfaceWidth, options.surfaceHeight, kDesignWidthPoints)};
        std::optional<std::vector<ScriptCommand>> parsed = parseScript(options.script, area);
        if (!parsed)
            return 2;
        commands = std::move(*parsed);
    }

    const ProgramFiles ownFiles = ownProgramFiles();
    engine::Files::shared().setResourceDir(chosenResourceDir(options.resources, ownFiles));
    if (!checkResourceFolder(engine::Files::shared().resourceDir()))
        return 1;
    if (!options.writable.empty()) {
        engine::Files::shared().setWritableDir(options.writable);
    } else if (engine::Files::defaultWritableDir().empty()) {
        std::fprintf(stderr, "marovane: neither HOME nor XDG_DATA_HOME is set: give a writable folder with --writable DIR\n");
        return 1;
    }
    // A save killed half way leaves its temporary file; its process is gone now.
    (void)engine::removeStaleTemporaryFiles(engine::Files::shared().writableDir());
    engine::Random::shared().seed(options.seedGiven ? options.seed : 20270101ULL);
    // A VM that cannot start leaves the game as --no-java does; the launcher's line says why.
    if (options.java && engine::launchJavaVm(ownFiles.activityJar) && !options.headless) {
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
        if (options.audio) {
            // A run asked to play its sound that could not would record nothing, and say nothing.
            auto player = std::make_unique<engine::SdlMixerAudioPlayer>();
            if (!player->openDevice()) {
                std::fprintf(stderr, "marovane: --audio: the audio device cannot be opened (see the line above)\n");
                return 1;
            }
            engine::AudioPlayer::setShared(std::move(player));
        }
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
