// The creation of the shared state with all of its content. The instance is a process singleton,
// so the work is measured twice: in this process, by setting the singleton aside and creating
// another exactly as the first call does; and as the first call of a fresh process.
#include <sys/resource.h>

#include <cstring>
#include <vector>

#include "bench/BenchGame.h"
#include "bench/BenchProcess.h"

namespace {

void BM_CommonItemCreation(benchmark::State& state) {
    CommonItem* kept = CommonItem::sharedCommonItem();
    std::vector<double> samples;
    for (auto _ : state) {
        CommonItem::m_mySingleton = nullptr;
        const auto start = bench::Clock::now();
        CommonItem* made = CommonItem::sharedCommonItem();
        const double seconds = bench::secondsSince(start);
        benchmark::DoNotOptimize(made);
        CommonItem::m_mySingleton = kept;
        delete made;
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
    }
    bench::report(state, "us", bench::median(samples) * 1e6, 100.0);
}

long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

int firstCallChild() {
    const long faultsBefore = minorFaults();
    const auto start = bench::Clock::now();
    CommonItem* made = CommonItem::sharedCommonItem();
    const double seconds = bench::secondsSince(start);
    benchmark::DoNotOptimize(made);
    bench::childLine("first_call_us", seconds * 1e6);
    // First touches of new memory are most of the difference from a creation in a warm process.
    bench::childLine("first_call_page_faults", static_cast<double>(minorFaults() - faultsBefore));
    return 0;
}

void BM_CommonItemFirstCallInFreshProcess(benchmark::State& state) {
    std::vector<double> samples;
    for (auto _ : state) {
        const bench::ChildRun run = bench::runChild({"--first-call-child"});
        if (!run.ok || run.lines.count("first_call_us") == 0) {
            state.SkipWithError("the child failed");
            return;
        }
        const double seconds = run.lines.at("first_call_us").value * 1e-6;
        state.counters["page_faults"] = run.lines.count("first_call_page_faults") ? run.lines.at("first_call_page_faults").value : 0.0;
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
    }
    bench::report(state, "us", bench::median(samples) * 1e6, 100.0);
}

}  // namespace

BENCHMARK(BM_CommonItemCreation)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CommonItemFirstCallInFreshProcess)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(30);

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--first-call-child") == 0) return firstCallChild();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
