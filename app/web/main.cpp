// The web program: wires the web platform's services, creates the application and runs it in
// the page, or runs a script of taps, waits and screenshots (the desktop's headless language) at
// exactly 1/60 s per frame, as fast as the browser draws, handing each shot and the log to the
// page. The page (index.html, page.js) loads the resource folder first and passes the options:
//
//   [--surface WxH] [--scene NAME] [--seed N] [--offline] [--promo-base URL]
//   [--script "wait 2; tap 120 400; shot a"]
//
// Services: the spot marked "services" below installs the web platform's own.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "app/ChosenScene.h"
#include "app/Numbers.h"
#include "app/Script.h"
#include "engine/backends/web/WebAudioPlayer.h"
#include "engine/backends/web/WebJavaBridge.h"
#include "engine/backends/web/WebSettings.h"
#include "engine/backends/web/WebGlRenderer.h"
#include "engine/backends/web/WebHost.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/services/AudioPlayer.h"
#include "engine/services/FileIo.h"
#include "engine/services/Files.h"
#include "engine/services/HttpClient.h"
#include "game/play/GameScene.h"
#include "game/shell/EndMovie.h"
#include "game/shell/GameApplication.h"
#include "game/shell/LogoScene.h"
#include "game/shell/OpningMovie.h"
#include "game/shell/PromotionClient.h"
#include "game/shell/ResultScene.h"
#include "game/shell/TitleScene.h"
#include "game/state/CommonItem.h"

// The page's hooks; each does nothing when the page did not install it.
EM_JS(void, marovane_page_log, (int level, const char* line), {
    if (Module.marovaneLog) Module.marovaneLog(level, UTF8ToString(line));
});
EM_JS(void, marovane_page_shot, (const char* name, int width, int height, const std::uint8_t* rgba), {
    if (Module.marovaneShot)
        Module.marovaneShot(UTF8ToString(name), width, height, HEAPU8.slice(rgba, rgba + width * height * 4));
});
EM_JS(void, marovane_page_script_done, (int status), {
    if (Module.marovaneScriptDone) Module.marovaneScriptDone(status);
});
// The game cannot run in this browser (no WebGL): the page says so instead of staying blank.
EM_JS(void, marovane_page_cannot_run, (const char* why), {
    if (Module.marovaneCannotRun) Module.marovaneCannotRun(UTF8ToString(why));
});

namespace {

constexpr const char* kPlaceholderFontPath = "Font/HGRME.TTC";
constexpr int kMaxSurfacePixels = 4096;
// A scripted run gives the browser its turn after this much work, so the page stays responsive
// and its messages go out.
constexpr double kScriptSliceMs = 50.0;

struct Options {
    int surfaceWidth = 0;
    int surfaceHeight = 0;
    std::string scene;
    std::string script;
    bool scripted = false;
    unsigned long long seed = 20270101ULL;
    bool logInput = false;  // --log-input: one log line per touch batch of the page's own input
    bool network = true;
    std::string promoBase;  // empty: the build-time setting
};

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        // Numbers are read as strictly as the desktop program reads them (app/Numbers.h).
        if (arg == "--surface" && hasValue) {
            const std::optional<SurfaceSize> size = parseSurfaceSize(argv[++i], kMaxSurfacePixels);
            if (!size) {
                ENGINE_LOGE("web: bad surface size %s: give WxH, each side 1 to %d pixels in decimal digits", argv[i],
                            kMaxSurfacePixels);
                return false;
            }
            options.surfaceWidth = size->width;
            options.surfaceHeight = size->height;
        } else if (arg == "--scene" && hasValue) {
            options.scene = argv[++i];
        } else if (arg == "--script" && hasValue) {
            options.script = argv[++i];
            options.scripted = true;
        } else if (arg == "--seed" && hasValue) {
            const std::optional<std::uint64_t> seed =
                parseWholeNumber(argv[++i], 0, std::numeric_limits<std::uint64_t>::max());
            if (!seed) {
                ENGINE_LOGE("web: bad seed %s: give a whole number 0 to %llu in decimal digits", argv[i],
                            static_cast<unsigned long long>(std::numeric_limits<std::uint64_t>::max()));
                return false;
            }
            options.seed = *seed;
        } else if (arg == "--promo-base" && hasValue) {
            options.promoBase = argv[++i];
        } else if (arg == "--offline") {
            options.network = false;
        } else if (arg == "--log-input") {
            options.logInput = true;
        } else {
            ENGINE_LOGE("web: unknown option %s", arg.c_str());
            return false;
        }
    }
    return true;
}

// Every sound the manifest lists, so that the player decodes them all while the logo shows.
std::vector<std::string> manifestSounds() {
    std::string manifest;
    std::string why;
    std::vector<std::string> sounds;
    if (engine::readWholeFile(engine::Files::shared().resourcePath("manifest.tsv"), manifest, why) !=
        engine::FileReadStatus::Ok)
        return sounds;
    std::size_t at = 0;
    while (at < manifest.size()) {
        const std::size_t end = std::min(manifest.find('\n', at), manifest.size());
        const std::string path = manifest.substr(at, std::min(manifest.find('\t', at), end) - at);
        if (path.size() > 4 && path.compare(path.size() - 4, 4, ".ogg") == 0) sounds.push_back(path);
        at = end + 1;
    }
    return sounds;
}

// Runs a checked script a slice at a time, one command after another.
class ScriptRun {
public:
    ScriptRun(engine::WebHost& host, std::vector<ScriptCommand> commands)
        : m_host(host), m_commands(std::move(commands)) {}

    // False once every command ran.
    bool tick() {
        const double start = emscripten_get_now();
        while (m_next < m_commands.size()) {
            ScriptCommand& command = m_commands[m_next];
            switch (command.kind) {
                case ScriptCommand::Kind::Wait:
                case ScriptCommand::Kind::Frames:
                    while (m_framesDone < framesOf(command)) {
                        m_host.runFrame();
                        ++m_framesDone;
                        if (emscripten_get_now() - start > kScriptSliceMs) {
                            // The last frame must be read back in the task that drew it, so a
                            // shot right after the wait redraws nothing: it reads this frame
                            // before the slice ends when it comes next.
                            if (m_framesDone == framesOf(command)) break;
                            return true;
                        }
                    }
                    m_framesDone = 0;
                    break;
                case ScriptCommand::Kind::Tap:
                    ++m_touchId;
                    m_host.queueTouches(engine::TouchPhase::Began, {{m_touchId, command.point}});
                    m_host.queueTouches(engine::TouchPhase::Ended, {{m_touchId, command.point}});
                    break;
                case ScriptCommand::Kind::Down:
                    m_host.queueTouches(engine::TouchPhase::Began, {{++m_touchId, command.point}});
                    break;
                case ScriptCommand::Kind::Up:
                    m_host.queueTouches(engine::TouchPhase::Ended, {{m_touchId, command.point}});
                    break;
                case ScriptCommand::Kind::Background:
                    m_host.enterBackground();
                    break;
                case ScriptCommand::Kind::Foreground:
                    m_host.enterForeground();
                    break;
                case ScriptCommand::Kind::Input:
                    m_input.play(command.input);
                    break;
                case ScriptCommand::Kind::Shot:
                    if (!shot(command.path)) {
                        marovane_page_script_done(1);
                        m_next = m_commands.size();
                        return false;
                    }
                    break;
            }
            ++m_next;
            // A shot reads the frame drawn in this task; a slice never ends between the two.
            const bool shotNext = m_next < m_commands.size() && m_commands[m_next].kind == ScriptCommand::Kind::Shot;
            if (!shotNext && emscripten_get_now() - start > kScriptSliceMs) return true;
        }
        ENGINE_LOGI("web: script done after %llu frames",
                    static_cast<unsigned long long>(engine::Director::shared().frameCount()));
        marovane_page_script_done(0);
        return false;
    }

private:
    // As the desktop's headless host: a wait of S seconds is round(S / interval) frames.
    static long framesOf(const ScriptCommand& command) {
        if (command.kind == ScriptCommand::Kind::Frames) return command.frames;
        return std::lround(command.seconds / engine::Director::shared().frameInterval());
    }

    bool shot(const std::string& name) {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;
        // The last frame drawn: a shot before any frame redraws nothing and has nothing to show.
        if (!m_host.renderer().readPixels(width, height, rgba)) {
            ENGINE_LOGW("render: no frame to save to %s", name.c_str());
            return false;
        }
        marovane_page_shot(name.c_str(), width, height, rgba.data());
        ENGINE_LOGI("screenshot %s", name.c_str());
        return true;
    }

    engine::WebHost& m_host;
    std::vector<ScriptCommand> m_commands;
    std::size_t m_next = 0;
    long m_framesDone = 0;
    int m_touchId = 1000;
    ScriptInputPlayer m_input{[this](const engine::KeyEvent& event) { m_host.queueKey(event); }};
};

}  // namespace

int main(int argc, char** argv) {
    // Every log line goes to the browser's console and to the page (the test harness reads it).
    engine::setLogSink([](engine::LogLevel level, const std::string& line) {
        static const char kLevels[] = {'D', 'I', 'W', 'E'};
        std::fprintf(stderr, "%c/marovane: %s\n", kLevels[static_cast<int>(level)], line.c_str());
        marovane_page_log(static_cast<int>(level), line.c_str());
    });

    Options options;
    if (!parseOptions(argc, argv, options)) {
        marovane_page_script_done(2);
        return 2;
    }

    // The page wrote the resource folder here before the program started.
    engine::Files::shared().setResourceDir("/resources/");
    engine::Files::shared().setWritableDir("/writable/");
    engine::Random::shared().seed(options.seed);
    // Offline, every request fails at once, as on the desktop, so a scripted run never depends on
    // when a server answers.
    if (!options.network) engine::HttpClient::shared().shutdown();
    // A promotion server of the test's or the developer's choosing (the stand-in on another port).
    if (!options.promoBase.empty()) PromotionClient::setBaseUrlForTesting(options.promoBase);

    // --- services -------------------------------------------------------------------------
    // Settings kept by the browser, Web Audio, and the page answering the game's Java bridge.
    engine::WebSettings::install();
    engine::AudioPlayer::setShared(std::make_unique<engine::WebAudioPlayer>(manifestSounds()));
    engine::WebJavaBridge::install(settings::kActivityClass);
    // ---------------------------------------------------------------------------------------

    gameNativeEntryPoint();

    // The host lives for the page's life: main returns while the browser runs its frames.
    static std::unique_ptr<ScriptRun> script;
    engine::WebHostDef def;
    def.surfaceWidthPixels = options.surfaceWidth;
    def.surfaceHeightPixels = options.surfaceHeight;
    def.afterStart = [scene = options.scene] { startChosenScene(scene); };
    def.adPlaceholderFontPath = kPlaceholderFontPath;
    def.logInput = options.logInput;
    // Without a script that parsed, the first animation frame ends the scripted loop.
    if (options.scripted) def.scriptTick = [] { return script && script->tick(); };
    auto* host = new engine::WebHost(std::move(def));
    if (!host->start()) {
        marovane_page_cannot_run("WebGL");
        marovane_page_script_done(1);
        return 1;
    }
    if (options.scripted) {
        // Checked as the desktop checks it, against the visible area the page's surface gives
        // (known once the start handler has run), before the first frame.
        const engine::Size visible = engine::Director::shared().visibleSize();
        std::optional<std::vector<ScriptCommand>> parsed =
            parseScript(options.script, ScriptArea{visible.width, visible.height});
        if (!parsed) {
            ENGINE_LOGE("web: the script is refused (the line before names the command)");
            marovane_page_script_done(2);
            return 2;
        }
        script = std::make_unique<ScriptRun>(*host, std::move(*parsed));
    }
    return 0;
}
