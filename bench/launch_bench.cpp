// Launch to the first drawn frame (the start handler, the shared state with all its content, the
// logo's set-up and one off-screen frame) and the resident memory once the title shows. Each
// launch is a fresh process: the program runs itself with --launch-child and times it from the
// spawn to the line the child prints after its first frame.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchGame.h"
#include "bench/BenchProcess.h"
#include "engine/backends/desktop/SdlRenderer.h"
#include "engine/base/Random.h"
#include "engine/scene/HeadlessHost.h"
#include "engine/services/SettingsStore.h"
#include "game/shell/GameApplication.h"

namespace {

constexpr int kSurfaceWidth = 540;  // the host's default surface
constexpr int kSurfaceHeight = 960;

// The child: a launch as the desktop program's headless mode makes it (without the Java side),
// then on to the title.
int launchChild() {
    const auto start = bench::Clock::now();
    static_cast<void>(testsupport::BenchFolders::shared());
    engine::Random::shared().seed(20270101);
    std::unique_ptr<engine::SdlRenderer> renderer = engine::SdlRenderer::createOffscreen(kSurfaceWidth, kSurfaceHeight);
    if (!renderer) return 1;
    engine::HeadlessHostDef def;
    def.surfaceWidthPixels = kSurfaceWidth;
    def.surfaceHeightPixels = kSurfaceHeight;
    def.attachView = false;  // the start handler makes its own view, as on the desktop
    def.renderer = renderer.get();
    engine::HeadlessHost host(def);
    gameNativeEntryPoint();
    if (!host.start()) return 1;
    host.runFrames(1);
    if (renderer->framesDrawn() != 1) return 1;
    bench::childLine("first_frame_ms", bench::secondsSince(start) * 1e3);

    // The logo, the opening story on a first launch, then the title.
    for (int frame = 0; frame < 60 * 120 && bench::runningLayer<TitleScene>() == nullptr; ++frame) host.runFrames(1);
    if (bench::runningLayer<TitleScene>() == nullptr) return 1;
    host.runSeconds(2.0);  // the fade in is over and the title has drawn for a while
    bench::childLine("title_rss_kb", static_cast<double>(testsupport::residentKb()));
    return 0;
}

// The folder of a returning player: the opening story has been seen.
const std::string& returningPlayerFolder() {
    static const std::string folder = [] {
        testsupport::BenchFolders& folders = testsupport::BenchFolders::shared();
        engine::SettingsStore::shared().setInt("FIRSTFLG", 1);
        if (!engine::SettingsStore::shared().flush()) std::fprintf(stderr, "bench: cannot store the settings\n");
        return folders.writableDir();
    }();
    return folder;
}

void launches(benchmark::State& state, bool firstLaunch) {
    std::vector<std::string> environment;
    if (!firstLaunch) environment.push_back("MAROVANE_BENCH_WRITABLE_DIR=" + returningPlayerFolder());
    std::vector<double> spawnToFrame;
    std::vector<double> mainToFrame;
    std::vector<double> titleRss;
    for (auto _ : state) {
        const bench::ChildRun run = bench::runChild({"--launch-child"}, environment);
        if (!run.ok || run.lines.count("first_frame_ms") == 0 || run.lines.count("title_rss_kb") == 0) {
            state.SkipWithError("the launch failed");
            return;
        }
        const bench::ChildLine& frame = run.lines.at("first_frame_ms");
        state.SetIterationTime(frame.secondsSinceSpawn);
        spawnToFrame.push_back(frame.secondsSinceSpawn * 1e3);
        mainToFrame.push_back(frame.value);
        titleRss.push_back(run.lines.at("title_rss_kb").value / 1024.0);
    }
    const double launchMs = bench::median(spawnToFrame);
    const double rssMb = bench::median(titleRss);
    state.counters["main_to_frame_ms"] = bench::median(mainToFrame);
    state.counters["title_rss_MiB"] = rssMb;
    state.counters["target_title_rss_MiB"] = 60.0;
    bench::report(state, "ms", launchMs, 150.0);
    state.SetLabel(launchMs <= 150.0 && rssMb <= 60.0 ? "target met" : "TARGET MISSED");
}

// The figure of the table: a returning player, straight from the logo to the title.
void BM_LaunchToFirstFrame(benchmark::State& state) { launches(state, false); }
// The very first launch, through the opening story to the title.
void BM_FirstLaunchThroughOpening(benchmark::State& state) { launches(state, true); }

}  // namespace

BENCHMARK(BM_LaunchToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_FirstLaunchThroughOpening)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--launch-child") == 0) return launchChild();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
