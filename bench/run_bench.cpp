// Whole runs of the application through the headless host: a scripted ten-minute run without
// drawing (frames per second of this machine), and the peak resident memory of a full headless
// run, measured in a fresh process (--full-run-child) that draws off-screen as the desktop
// program's headless mode does.
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/BenchGame.h"
#include "bench/BenchProcess.h"
#include "engine/backends/desktop/SdlRenderer.h"
#include "engine/base/Random.h"
#include "engine/scene/HeadlessHost.h"
#include "game/shell/GameApplication.h"

namespace {

constexpr int kTenMinutesOfFrames = 10 * 60 * 60;

// The application's own launch: the start handler, the logo, then whatever the script does.
std::unique_ptr<engine::HeadlessHost> launch(engine::Renderer* renderer) {
    static_cast<void>(testsupport::BenchFolders::shared());
    engine::Random::shared().seed(20270101);
    engine::HeadlessHostDef def;
    def.attachView = false;
    def.renderer = renderer;
    auto host = std::make_unique<engine::HeadlessHost>(def);
    static const bool entered = [] {
        gameNativeEntryPoint();
        return true;
    }();
    static_cast<void>(entered);
    host->start();
    return host;
}

void BM_ScriptedTenMinuteRun(benchmark::State& state) {
    std::vector<double> fps;
    int games = 0;
    int results = 0;
    for (auto _ : state) {
        std::unique_ptr<engine::HeadlessHost> host = launch(nullptr);
        bench::ScriptedPlayer player(*host, false);
        const auto start = bench::Clock::now();
        for (int frame = 0; frame < kTenMinutesOfFrames; ++frame) player.step();
        const double seconds = bench::secondsSince(start);
        state.SetIterationTime(seconds);
        fps.push_back(kTenMinutesOfFrames / seconds);
        games = player.games();
        results = player.results();
    }
    state.counters["games"] = games;
    state.counters["result_screens"] = results;
    bench::report(state, "fps", bench::median(fps), 20000.0, false);
}

// First launch, the opening story, the title, a game climbed to the goal, the clear and the
// ending, then three minutes of the script (lost runs, result screens). It prints the resident
// memory and the pixel bytes of the cached pictures at each point.
int fullRunChild() {
    std::unique_ptr<engine::SdlRenderer> renderer = engine::SdlRenderer::createOffscreen(540, 960);
    if (!renderer) return 1;
    std::unique_ptr<engine::HeadlessHost> host = launch(renderer.get());
    const std::string resources = testsupport::BenchFolders::shared().resourceDir();
    auto checkpoint = [&](const char* name) {
        bench::childLine((std::string(name) + "_rss_MiB").c_str(), static_cast<double>(testsupport::residentKb()) / 1024.0);
        bench::childLine((std::string(name) + "_peak_MiB").c_str(), static_cast<double>(testsupport::peakResidentKb()) / 1024.0);
        bench::childLine((std::string(name) + "_cached_pictures_MiB").c_str(), bench::cachedPictureMiB(resources));
        bench::childLine((std::string(name) + "_renderer_copies_MiB").c_str(), static_cast<double>(renderer->copyBytes()) / 1048576.0);
    };
    // With BENCH_TRACE set, a line a second on standard error (MiB): resident and peak memory, the
    // pixels of all textures and of the cached ones, the renderer's copies, and the heap in use,
    // free in the heaps and in mappings of their own.
    const bool trace = std::getenv("BENCH_TRACE") != nullptr;
    std::uint64_t traced = 0;
    auto traceLine = [&] {
        if (!trace || renderer->framesDrawn() < traced + 60) return;
        traced = renderer->framesDrawn();
        const struct mallinfo2 heap = mallinfo2();
        constexpr double kMiB = 1048576.0;
        std::fprintf(stderr,
                     "frame %6llu %-6s rss %6.1f peak %6.1f textures %5.1f cached %5.1f copies %5.1f"
                     " heap %5.1f free %5.1f mapped %5.1f\n",
                     static_cast<unsigned long long>(traced), bench::runningSceneName(),
                     static_cast<double>(testsupport::residentKb()) / 1024.0,
                     static_cast<double>(testsupport::peakResidentKb()) / 1024.0,
                     static_cast<double>(engine::Texture::liveBytes()) / kMiB, bench::cachedPictureMiB(resources),
                     static_cast<double>(renderer->copyBytes()) / kMiB, static_cast<double>(heap.uordblks) / kMiB,
                     static_cast<double>(heap.fordblks) / kMiB, static_cast<double>(heap.hblkhd) / kMiB);
    };
    bench::ScriptedPlayer climber(*host, true);
    int frames = 0;
    bool sawTitle = false;
    bool sawGame = false;
    bool sawGoal = false;
    // Up to an hour of frames for the climb; it ends once the first game has gone.
    for (; frames < 60 * 60 * 60 && (climber.games() == 0 || bench::runningLayer<GameScene>() != nullptr); ++frames) {
        climber.step();
        traceLine();
        if (!sawTitle && bench::runningLayer<TitleScene>() != nullptr && !engine::Director::shared().isFading()) {
            sawTitle = true;
            checkpoint("title");
        }
        if (!sawGame && bench::runningLayer<GameScene>() != nullptr && !engine::Director::shared().isFading()) {
            sawGame = true;
            checkpoint("game_entered");
        }
        if (!sawGoal && climber.games() == 1 && !climber.climbing() && bench::runningLayer<GameScene>() != nullptr &&
            bench::runningLayer<GameScene>()->m_isStarted) {
            sawGoal = true;
            checkpoint("goal");
        }
    }
    bench::childLine("climb_frames", frames);
    bench::childLine("clears", climber.clears());
    for (int frame = 0; frame < 60 * 60 && bench::runningLayer<TitleScene>() == nullptr; ++frame) {
        climber.step();
        traceLine();
    }
    checkpoint("title_after_ending");
    bench::ScriptedPlayer player(*host, false);
    for (int frame = 0; frame < 3 * 60 * 60; ++frame) {
        player.step();
        traceLine();
    }
    checkpoint("end");
    bench::childLine("games_after", player.games());
    bench::childLine("frames_drawn", static_cast<double>(renderer->framesDrawn()));
    bench::childLine("peak_rss_kb", static_cast<double>(testsupport::peakResidentKb()));
    return 0;
}

void BM_FullHeadlessRunPeakMemory(benchmark::State& state) {
    double peakMb = 0.0;
    for (auto _ : state) {
        const bench::ChildRun run = bench::runChild({"--full-run-child"});
        if (!run.ok || run.lines.count("peak_rss_kb") == 0) {
            state.SkipWithError("the full run failed");
            return;
        }
        state.SetIterationTime(run.lines.at("peak_rss_kb").secondsSinceSpawn);
        peakMb = run.lines.at("peak_rss_kb").value / 1024.0;
        state.counters["clears"] = run.lines.at("clears").value;
        state.counters["climb_frames"] = run.lines.at("climb_frames").value;
        state.counters["games_after_clear"] = run.lines.at("games_after").value;
        state.counters["frames_drawn"] = run.lines.at("frames_drawn").value;
        // Where the memory goes: each checkpoint's resident, peak and cached picture figures.
        for (const auto& [name, line] : run.lines) {
            if (name.find("_MiB") != std::string::npos) state.counters[name] = line.value;
        }
    }
    bench::report(state, "MiB", peakMb, 150.0);
}

}  // namespace

BENCHMARK(BM_ScriptedTenMinuteRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FullHeadlessRunPeakMemory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--full-run-child") == 0) return fullRunChild();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
