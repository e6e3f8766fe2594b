// The one test fixture over the engine's headless host: a fixed random seed, a temporary writable
// folder, a recording renderer, captured log lines, and frames counted at 1/60 s.
// By default the director is set up as the game's start handler does (1/60 s, content scale 2,
// 480-point fixed-width design resolution) on a 540 x 960 pixel surface (visible height 854).
// Tests, screenshots and benchmarks use it; it never reads the clock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/HeadlessHost.h"
#include "engine/services/RecordingAudioPlayer.h"
#include "engine/services/RecordingRenderer.h"
#include "tests/support/LogCapture.h"

namespace engine {
class Scene;
class Texture;
}  // namespace engine

namespace testsupport {

struct HostOptions {
    int surfaceWidthPixels = 540;
    int surfaceHeightPixels = 960;
    // Frame interval, content scale 2 and the design resolution, as the game's start handler.
    bool configureDirector = true;
    // Attach a view of the surface before any start handler (as a phone does).
    bool attachView = true;
    std::uint64_t seed = 20270101;
};

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Override to choose another surface or set-up for a whole test class.
    virtual HostOptions hostOptions() const { return {}; }
    // Replaces the host (and the director's state) with one on another surface.
    void restartHost(const HostOptions& options);

    engine::HeadlessHost& host() { return *m_host; }
    engine::Director& director() { return engine::Director::shared(); }
    engine::RecordingRenderer& renderer() { return m_renderer; }
    LogCapture& log() { return *m_log; }
    const std::string& writableDir() const { return m_writableDir; }
    engine::Size visibleSize() const;

    void runFrames(int frames) { m_host->runFrames(frames); }
    void runSeconds(double seconds) { m_host->runSeconds(seconds); }
    // Queues a began and an ended batch of one touch at (x, y) design points, then runs one frame
    // (both batches are delivered at its start).
    void tap(float x, float y);
    // Queued batches, delivered at the start of the next frame (no frame is run).
    void touchesBegan(const std::vector<engine::TouchPoint>& touches) { m_host->touchesBegan(touches); }
    void touchesMoved(const std::vector<engine::TouchPoint>& touches) { m_host->touchesMoved(touches); }
    void touchesEnded(const std::vector<engine::TouchPoint>& touches) { m_host->touchesEnded(touches); }
    void enterBackground() { m_host->enterBackground(); }
    void enterForeground() { m_host->enterForeground(); }

    // Installs a fresh recording audio player whose calls carry the director's frame number, for
    // the rest of the test (TearDown puts a plain recorder back).
    engine::RecordingAudioPlayer& recordAudio();

    // Runs a new empty scene as the first scene and steps the frame in which it enters.
    engine::Scene* runEmptyScene();

    // Puts a plain picture of the given pixel size in the texture cache under a path, so that
    // sprites and buttons can be made from it without files.
    engine::Texture* addTestPicture(const std::string& path, int widthPixels, int heightPixels);

private:
    void startHost(const HostOptions& options);

    std::unique_ptr<LogCapture> m_log;
    engine::RecordingRenderer m_renderer;
    std::unique_ptr<engine::HeadlessHost> m_host;
    std::string m_writableDir;
};

}  // namespace testsupport
