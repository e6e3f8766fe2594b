// Saving the share picture: what a press of a share button does before its one-second delay
// (the picture read from the resources and written as an RGB PNG into the writable folder).
#include <filesystem>
#include <system_error>
#include <vector>

#include "bench/BenchGame.h"
#include "engine/base/Ref.h"
#include "game/shell/ShareFeature.h"

namespace {

void BM_SaveSharePicture(benchmark::State& state) {
    testsupport::BenchHost host;
    std::vector<double> samples;
    for (auto _ : state) {
        engine::RefPtr<engine::Node> screen(engine::Node::create());
        const auto start = bench::Clock::now();
        const bool saved = ShareFeature::saveAndQueueDialog(screen.get(), "share.png", [] {});
        const double seconds = bench::secondsSince(start);
        if (!saved) {
            state.SkipWithError("the share picture was not saved");
            return;
        }
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
        screen->stopAllActions();
        engine::drainDeferredReleases();
    }
    std::error_code error;
    const auto bytes = std::filesystem::file_size(testsupport::BenchFolders::shared().writableDir() + "share.png", error);
    state.counters["file_KiB"] = error ? 0.0 : static_cast<double>(bytes) / 1024.0;
    bench::report(state, "ms", bench::median(samples) * 1e3, 40.0);
}

}  // namespace

BENCHMARK(BM_SaveSharePicture)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

BENCHMARK_MAIN();
