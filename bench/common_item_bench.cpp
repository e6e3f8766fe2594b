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

// The floor under any first call: a fresh process getting as much new memory as the instance
// takes and writing every byte of it once (every cell of the table is written by the creation).
int freshMemoryChild() {
    const long faultsBefore = minorFaults();
    const auto start = bench::Clock::now();
    void* memory = ::operator new(sizeof(CommonItem));
    std::memset(memory, 1, sizeof(CommonItem));
    benchmark::DoNotOptimize(memory);
    const double seconds = bench::secondsSince(start);
    bench::childLine("fresh_memory_us", seconds * 1e6);
    bench::childLine("fresh_memory_page_faults", static_cast<double>(minorFaults() - faultsBefore));
    ::operator delete(memory);
    return 0;
}

// The first call of a fresh process, beside the cost of the fresh memory alone in another fresh
// process: the figure is the difference, the first call's own work (this machine's page faults
// cost about 2.5 us each, so 170 KB of new memory alone takes about 110 us here).
void BM_CommonItemFirstCallInFreshProcess(benchmark::State& state) {
    std::vector<double> firstCalls;
    std::vector<double> freshMemory;
    for (auto _ : state) {
        const bench::ChildRun run = bench::runChild({"--first-call-child"});
        const bench::ChildRun floor = bench::runChild({"--fresh-memory-child"});
        if (!run.ok || run.lines.count("first_call_us") == 0 || !floor.ok || floor.lines.count("fresh_memory_us") == 0) {
            state.SkipWithError("the child failed");
            return;
        }
        const double seconds = run.lines.at("first_call_us").value * 1e-6;
        state.counters["page_faults"] = run.lines.at("first_call_page_faults").value;
        state.counters["fresh_memory_page_faults"] = floor.lines.at("fresh_memory_page_faults").value;
        state.SetIterationTime(seconds);
        firstCalls.push_back(run.lines.at("first_call_us").value);
        freshMemory.push_back(floor.lines.at("fresh_memory_us").value);
    }
    state.counters["first_call_us"] = bench::median(firstCalls);
    state.counters["fresh_memory_us"] = bench::median(freshMemory);
    state.counters["instance_KiB"] = static_cast<double>(sizeof(CommonItem)) / 1024.0;
    bench::report(state, "us", bench::median(firstCalls) - bench::median(freshMemory), 100.0);
}

}  // namespace

BENCHMARK(BM_CommonItemCreation)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CommonItemFirstCallInFreshProcess)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(30);

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--first-call-child") == 0) return firstCallChild();
    if (argc == 2 && std::strcmp(argv[1], "--fresh-memory-child") == 0) return freshMemoryChild();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
