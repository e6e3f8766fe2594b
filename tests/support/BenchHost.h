// The benchmarks' set-up over the engine's headless host, without the test framework: a fixed
// random seed, a temporary writable folder, the real resource folder, and the director set up as
// the game's start handler does. Also the process's memory figures. It never reads the clock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene/HeadlessHost.h"

namespace engine {
class Renderer;
}  // namespace engine

namespace testsupport {

struct BenchHostOptions {
    int surfaceWidthPixels = 540;
    int surfaceHeightPixels = 960;
    // Frame interval, content scale 2 and the design resolution, as the game's start handler.
    bool configureDirector = true;
    // Attach a view of the surface before any start handler (as a phone does).
    bool attachView = true;
    std::uint64_t seed = 20270101;
    engine::Renderer* renderer = nullptr;  // non-owning; null draws nothing
};

// A temporary writable folder for the whole process, set as the engine's writable folder and
// removed at exit (or the folder named by $MAROVANE_BENCH_WRITABLE_DIR, kept). The resource folder is checked once: a missing one ends the program with a
// message, since every figure would be meaningless without the real assets.
class BenchFolders {
public:
    static BenchFolders& shared();
    const std::string& writableDir() const { return m_writableDir; }
    const std::string& resourceDir() const;

private:
    BenchFolders();
    ~BenchFolders();
    std::string m_writableDir;
    bool m_owned = true;
};

class BenchHost {
public:
    explicit BenchHost(const BenchHostOptions& options = BenchHostOptions{});
    ~BenchHost();
    BenchHost(const BenchHost&) = delete;
    BenchHost& operator=(const BenchHost&) = delete;

    engine::HeadlessHost& host() { return *m_host; }
    engine::Director& director() { return engine::Director::shared(); }
    void runFrames(int frames) { m_host->runFrames(frames); }
    void runSeconds(double seconds) { m_host->runSeconds(seconds); }
    // A began and an ended batch of one touch at (x, y) design points, then one frame.
    void tap(float x, float y) {
        m_host->tap(x, y);
        m_host->runFrames(1);
    }

private:
    std::unique_ptr<engine::HeadlessHost> m_host;
};

// Resident and peak resident memory of this process, in kibibytes (0 when unreadable).
long residentKb();
long peakResidentKb();

}  // namespace testsupport
