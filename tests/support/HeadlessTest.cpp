/*
 * Gives each test a log capture, a temporary writable folder and a freshly seeded headless host,
 * and takes them down again afterwards. SetUp and restartHost both go through startHost, so a
 * restarted host is configured in the same way from its own options. The director, texture cache,
 * audio player and file settings are shared by the process, which is why the order in TearDown
 * matters. The other helpers need a host that has started.
 */
#include "tests/support/HeadlessTest.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/media/Texture.h"
#include "engine/media/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "engine/services/AudioPlayer.h"
#include "engine/services/Files.h"

namespace testsupport {

void HeadlessTest::SetUp() {
    // Comes first, and is reset last in TearDown, so that log lines from starting and stopping the
    // host are captured as well.
    m_log = std::make_unique<LogCapture>();
    std::string pattern = (std::filesystem::temp_directory_path() / "marovane-test-XXXXXX").string();
    if (char* made = ::mkdtemp(pattern.data())) {
        m_writableDir = std::string(made) + "/";
    } else {
        // FAIL returns from SetUp, leaving no host and an empty folder name; TearDown copes with
        // both.
        FAIL() << "cannot create a temporary folder";
    }
    engine::Files::shared().setWritableDir(m_writableDir);
    startHost(hostOptions());
}

void HeadlessTest::TearDown() {
    m_host.reset();
    engine::AudioPlayer::setShared(nullptr);
    engine::TextureCache::shared().clear();
    // Runs after the host, the audio player and the cached textures are gone, so that releases
    // they queued are carried out before the next test.
    engine::drainDeferredReleases();
    if (!m_writableDir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_writableDir, ignored);
    }
    m_log.reset();
}

engine::RecordingAudioPlayer& HeadlessTest::recordAudio() {
    auto recorder = std::make_unique<engine::RecordingAudioPlayer>();
    // Taken before ownership moves to AudioPlayer. The reference is valid until another player is
    // set, at the latest in TearDown.
    engine::RecordingAudioPlayer& audio = *recorder;
    // Recorded sounds are placed by the director's frame count, not by a clock, so a test can
    // compare exact frames.
    audio.setFrameSource([] { return static_cast<std::int64_t>(engine::Director::shared().frameCount()); });
    engine::AudioPlayer::setShared(std::move(recorder));
    return audio;
}

void HeadlessTest::restartHost(const HostOptions& options) {
    // Assigning a new host directly would build it while the old one still lived, with both
    // working on the same director.
    m_host.reset();
    startHost(options);
}

void HeadlessTest::startHost(const HostOptions& options) {
    engine::Random::shared().seed(options.seed);
    engine::HeadlessHostDef def;
    def.surfaceWidthPixels = options.surfaceWidthPixels;
    def.surfaceHeightPixels = options.surfaceHeightPixels;
    def.attachView = options.attachView;
    def.renderer = &m_renderer;
    // Drops what an earlier host drew. The assignment keeps the member's address, so the pointer
    // stored in def stays good.
    m_renderer = engine::RecordingRenderer();
    m_host = std::make_unique<engine::HeadlessHost>(def);
    engine::Director& d = engine::Director::shared();
    if (options.attachView)
        d.setView(engine::View::create("headless", options.surfaceWidthPixels, options.surfaceHeightPixels));
    if (options.configureDirector) {
        d.setFrameInterval(1.0 / 60.0);
        d.setContentScaleFactor(2.0f);
        d.setDesignResolution(engine::Size(480.0f, 960.0f), engine::FitPolicy::FixedWidth);
    }
}

engine::Size HeadlessTest::visibleSize() const { return engine::Director::shared().visibleSize(); }

void HeadlessTest::tap(float x, float y) {
    m_host->tap(x, y);
    m_host->runFrames(1);
}

engine::Scene* HeadlessTest::runEmptyScene() {
    engine::Scene* scene = engine::Scene::create();
    engine::Director::shared().runWithScene(scene);
    m_host->runFrames(1);
    return scene;
}

// Fills each of the four bytes per pixel with 0xff, which is opaque white; 2 by 3 pixels take 24
// bytes. Casting before multiplying keeps the size from overflowing int. The texture is cached
// under `path`, with no file behind it, until TearDown clears the cache.
engine::Texture* HeadlessTest::addTestPicture(const std::string& path, int widthPixels, int heightPixels) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(widthPixels) * static_cast<std::size_t>(heightPixels) * 4u,
                                     0xff);
    engine::Texture* texture = engine::Texture::createWithPixels(widthPixels, heightPixels, std::move(pixels));
    engine::TextureCache::shared().addTexture(path, texture);
    return texture;
}

}  // namespace testsupport
