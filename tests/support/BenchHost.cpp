/*
 * Brings the engine into a repeatable state for a benchmark and reads the process's memory
 * figures. BenchFolders is built once, by the first BenchHost or an earlier call, and ends the
 * program with status 2 when it has no folder to write to or finds no resource manifest. Each
 * BenchHost then seeds the random numbers, creates the headless host and only after that
 * configures the shared director.
 */
#include "tests/support/BenchHost.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/scene/View.h"
#include "engine/services/Files.h"

namespace testsupport {

BenchFolders& BenchFolders::shared() {
    static BenchFolders folders;
    return folders;
}

BenchFolders::BenchFolders() {
    // mkdtemp replaces the X's in place, so the pattern has to be a string of our own.
    std::string pattern = (std::filesystem::temp_directory_path() / "marovane-bench-XXXXXX").string();
    // A parent benchmark hands its children one folder, with the settings it prepared.
    if (const char* given = std::getenv("MAROVANE_BENCH_WRITABLE_DIR"); given != nullptr && *given != '\0') {
        m_writableDir = given;
        // The folder path ends in a slash whichever branch set it: "/tmp/b" becomes "/tmp/b/".
        if (m_writableDir.back() != '/') m_writableDir += '/';
        // Keeps the destructor from deleting a folder that belongs to the parent process.
        m_owned = false;
    } else if (char* made = ::mkdtemp(pattern.data())) {
        m_writableDir = std::string(made) + "/";
    } else {
        std::fprintf(stderr, "bench: cannot create a temporary folder\n");
        std::exit(2);
    }
    engine::Files::shared().setWritableDir(m_writableDir);
    const std::string manifest = engine::Files::shared().resourcePath("manifest.tsv");
    if (!std::filesystem::exists(manifest)) {
        std::fprintf(stderr,
                     "bench: no resource folder at %s (build the 'resources' target or set "
                     "MAROVANE_RESOURCE_DIR)\n",
                     engine::Files::shared().resourceDir().c_str());
        std::exit(2);
    }
}

BenchFolders::~BenchFolders() {
    if (!m_owned) return;
    // The overload with an error code reports failure without throwing, as an exception leaving a
    // destructor would terminate the program.
    std::error_code ignored;
    std::filesystem::remove_all(m_writableDir, ignored);
}

const std::string& BenchFolders::resourceDir() const { return engine::Files::shared().resourceDir(); }

BenchHost::BenchHost(const BenchHostOptions& options) {
    // Called for its side effect: the writable folder is set and the resources are checked before
    // the host exists.
    static_cast<void>(BenchFolders::shared());
    engine::Random::shared().seed(options.seed);
    engine::HeadlessHostDef def;
    def.surfaceWidthPixels = options.surfaceWidthPixels;
    def.surfaceHeightPixels = options.surfaceHeightPixels;
    def.attachView = options.attachView;
    def.renderer = options.renderer;
    m_host = std::make_unique<engine::HeadlessHost>(def);
    engine::Director& d = engine::Director::shared();
    if (options.attachView)
        d.setView(engine::View::create("bench", options.surfaceWidthPixels, options.surfaceHeightPixels));
    if (options.configureDirector) {
        d.setFrameInterval(1.0 / 60.0);
        d.setContentScaleFactor(2.0f);
        d.setDesignResolution(engine::Size(480.0f, 960.0f), engine::FitPolicy::FixedWidth);
    }
}

BenchHost::~BenchHost() {
    m_host.reset();
    // Comes after the host is gone, so that releases queued while it was being destroyed are
    // carried out too.
    engine::drainDeferredReleases();
}

namespace {

// For a line such as "VmRSS:  1234 kB", strtol skips the blanks after the colon and stops at the
// unit, giving 1234. Without the file or the field the result is 0.
long statusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(in, line)) {
        if (line.compare(0, prefix.size(), prefix) == 0) return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    }
    return 0;
}

}  // namespace

long residentKb() { return statusKb("VmRSS"); }
// A high-water mark of the whole process, so it includes whatever ran before the part being
// measured.
long peakResidentKb() { return statusKb("VmHWM"); }

}  // namespace testsupport
