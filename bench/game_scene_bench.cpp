// The game scene: its set-up with an empty and with a warm texture cache, the tap that recycles
// the densest grid, one frame at the densest point of the course, and the off-screen draw of that
// frame at 1080 x 1920 beside a plain SDL loop drawing the same pictures at the same places.
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <unordered_map>
#include <vector>

#include "bench/BenchGame.h"
#include "engine/backends/desktop/SdlRenderer.h"
#include "engine/base/Ref.h"
#include "engine/media/Texture.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/Touch.h"
#include "engine/services/Renderer.h"

namespace {

using bench::Clock;

// Keeps a copy of the frames it is handed while armed.
class CapturingRenderer : public engine::Renderer {
public:
    void drawFrame(const engine::DrawList& frame) override {
        if (m_armed) m_frame = frame;
        m_armed = false;
    }
    void arm() { m_armed = true; }
    const engine::DrawList& frame() const { return m_frame; }

private:
    bool m_armed = false;
    engine::DrawList m_frame;
};

void setUpScene(benchmark::State& state, bool coldCache) {
    testsupport::BenchHost host;
    std::vector<double> samples;
    int decoded = 0;
    for (auto _ : state) {
        if (coldCache) engine::TextureCache::shared().clear();
        const int loadsBefore = engine::TextureCache::shared().loadCount();
        const auto start = Clock::now();
        engine::Scene* scene = GameScene::createScene();
        const double seconds = bench::secondsSince(start);
        decoded = engine::TextureCache::shared().loadCount() - loadsBefore;
        benchmark::DoNotOptimize(scene);
        engine::drainDeferredReleases();  // the scene was never run: this releases it
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
    }
    state.counters["pictures_decoded"] = decoded;
    bench::report(state, "ms", bench::median(samples) * 1e3, coldCache ? 120.0 : 3.0);
}

void BM_GameSceneSetUpEmptyCache(benchmark::State& state) { setUpScene(state, true); }
void BM_GameSceneSetUpWarmCache(benchmark::State& state) { setUpScene(state, false); }

// One episode: a new game climbed to just before the tap that recycles the densest grid.
struct Episode {
    explicit Episode(const testsupport::BenchHostOptions& options) : host(options), climber(host) {
        climber.startGame();
        const bench::Grid grid = bench::densestGrid();
        tapsBefore = climber.climbToBefore(grid.stage, grid.section);
        target = grid;
    }
    testsupport::BenchHost host;
    bench::Climber climber;
    bench::Grid target;
    int tapsBefore = -1;
};

void BM_TapRecyclingDensestGrid(benchmark::State& state) {
    std::vector<double> samples;
    int spawned = 0;
    int flamesAfter = 0;
    for (auto _ : state) {
        Episode episode{testsupport::BenchHostOptions{}};
        if (episode.tapsBefore < 0) {
            state.SkipWithError("the climb never reached the densest grid");
            return;
        }
        GameScene* game = episode.climber.game();
        const int flamesBefore = game->m_flameCount;
        // The tap is delivered at the start of the frame; the frame's other steps are measured
        // by the frame benchmark, so only the touch dispatch and the tap are timed here.
        const engine::Vec2 p = episode.climber.nextTapPoint();
        engine::RefPtr<engine::Touch> touch(engine::Touch::create(1, p, engine::Director::shared().visibleSize().height));
        const std::vector<engine::Touch*> touches{touch.get()};
        const auto start = Clock::now();
        game->onTouchesBegan(touches, nullptr);
        const double seconds = bench::secondsSince(start);
        spawned = game->m_flameCount - flamesBefore;
        flamesAfter = episode.climber.flameChildren();
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
    }
    const bench::Grid grid = bench::densestGrid();
    state.counters["grid_stage"] = grid.stage;
    state.counters["grid_section"] = grid.section;
    state.counters["flames_spawned"] = spawned;
    state.counters["flames_in_scene"] = flamesAfter;
    bench::report(state, "us", bench::median(samples) * 1e6, 300.0);
}

// The frames after the densest recycle, the per-frame handler back on. The hit box is moved far
// to the side first, so the hit test goes through every flame (a run on which the hero is not
// hit) and the run goes on; it moves with its jump as before.
constexpr int kFramesPerEpisode = 40;

void prepareDensestFrames(Episode& episode) {
    GameScene* game = episode.climber.game();
    episode.host.host().tap(episode.climber.nextTapPoint());
    episode.host.runFrames(1);
    game->scheduleUpdate();
    game->m_hitBox->setPosition(game->m_hitBox->positionX() - 100000.0f, game->m_hitBox->positionY());
}

void BM_FrameAtDensestPoint(benchmark::State& state) {
    std::unique_ptr<Episode> episode;
    int frame = kFramesPerEpisode;
    std::vector<double> samples;
    int flames = 0;
    for (auto _ : state) {
        if (frame == kFramesPerEpisode) {
            episode.reset();
            episode = std::make_unique<Episode>(testsupport::BenchHostOptions{});
            if (episode->tapsBefore < 0) {
                state.SkipWithError("the climb never reached the densest grid");
                return;
            }
            prepareDensestFrames(*episode);
            flames = episode->climber.flameChildren();
            frame = 0;
        }
        const auto start = Clock::now();
        engine::Director::shared().stepFrame();
        const double seconds = bench::secondsSince(start);
        ++frame;
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
        if (episode->climber.game()->m_isDead) {
            state.SkipWithError("the hero was lost during the measured frames");
            return;
        }
    }
    state.counters["flames_in_scene"] = flames;
    bench::report(state, "us", bench::median(samples) * 1e6, 100.0);
}

// The plain loop: SDL's own calls, one copy per quad, on an off-screen software renderer as the
// engine's.
class PlainSdlLoop {
public:
    PlainSdlLoop(int width, int height) {
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        m_renderer = m_surface ? SDL_CreateSoftwareRenderer(m_surface) : nullptr;
    }
    ~PlainSdlLoop() {
        for (auto& entry : m_textures) SDL_DestroyTexture(entry.second);
        if (m_renderer) SDL_DestroyRenderer(m_renderer);
        if (m_surface) SDL_FreeSurface(m_surface);
    }
    bool ok() const { return m_renderer != nullptr; }

    SDL_Texture* textureFor(const engine::Texture& texture) {
        auto it = m_textures.find(&texture);
        if (it != m_textures.end()) return it->second;
        SDL_Texture* copy = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                              texture.pixelWidth(), texture.pixelHeight());
        SDL_UpdateTexture(copy, nullptr, texture.pixels().data(), texture.pixelWidth() * 4);
        SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(copy, SDL_ScaleModeLinear);
        m_textures[&texture] = copy;
        return copy;
    }

    void draw(const engine::DrawList& frame) {
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
        const float ppp = frame.pixelsPerPoint;
        const float height = static_cast<float>(frame.surfaceHeightPixels);
        for (const engine::DrawQuad& quad : frame.quads()) {
            // Bottom left, bottom right, top right, top left, in surface pixels (y down).
            const float x0 = quad.corners[0].x * ppp;
            const float y0 = height - quad.corners[0].y * ppp;
            const float x1 = quad.corners[1].x * ppp;
            const float y1 = height - quad.corners[1].y * ppp;
            const float x3 = quad.corners[3].x * ppp;
            const float y3 = height - quad.corners[3].y * ppp;
            const float w = std::hypot(x1 - x0, y1 - y0);
            const float h = std::hypot(x3 - x0, y3 - y0);
            const float angle = std::atan2(y1 - y0, x1 - x0) * 180.0f / 3.14159265f;
            const float cx = (x1 + x3) / 2.0f;
            const float cy = (y1 + y3) / 2.0f;
            const SDL_FRect dest{cx - w / 2.0f, cy - h / 2.0f, w, h};
            if (quad.texture == nullptr) {
                SDL_SetRenderDrawColor(m_renderer, quad.color.r, quad.color.g, quad.color.b, quad.opacity);
                SDL_RenderFillRectF(m_renderer, &dest);
                continue;
            }
            SDL_Texture* texture = textureFor(*quad.texture);
            const float pw = static_cast<float>(quad.texture->pixelWidth());
            const float ph = static_cast<float>(quad.texture->pixelHeight());
            const SDL_Rect source{static_cast<int>(std::lround(quad.uv.getMinX() * pw)),
                                  static_cast<int>(std::lround(quad.uv.getMinY() * ph)),
                                  static_cast<int>(std::lround(quad.uv.size.width * pw)),
                                  static_cast<int>(std::lround(quad.uv.size.height * ph))};
            SDL_SetTextureColorMod(texture, quad.color.r, quad.color.g, quad.color.b);
            SDL_SetTextureAlphaMod(texture, quad.opacity);
            if (std::fabs(angle) < 0.01f) {
                SDL_RenderCopyF(m_renderer, texture, &source, &dest);
            } else {
                SDL_RenderCopyExF(m_renderer, texture, &source, &dest, angle, nullptr, SDL_FLIP_NONE);
            }
        }
        SDL_RenderPresent(m_renderer);
    }

private:
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::unordered_map<const engine::Texture*, SDL_Texture*> m_textures;
};

void BM_DrawDensestFrame1080x1920(benchmark::State& state) {
    constexpr int kWidth = 1080;
    constexpr int kHeight = 1920;
    CapturingRenderer capture;
    testsupport::BenchHostOptions options;
    options.surfaceWidthPixels = kWidth;
    options.surfaceHeightPixels = kHeight;
    options.renderer = &capture;
    // The episode (and so every picture of the frame) stays alive while the frame is drawn.
    Episode episode(options);
    if (episode.tapsBefore < 0) {
        state.SkipWithError("the climb never reached the densest grid");
        return;
    }
    prepareDensestFrames(episode);
    episode.host.runFrames(5);
    capture.arm();
    episode.host.runFrames(1);
    const engine::DrawList& frame = capture.frame();

    std::unique_ptr<engine::SdlRenderer> renderer = engine::SdlRenderer::createOffscreen(kWidth, kHeight);
    PlainSdlLoop plain(kWidth, kHeight);
    if (!renderer || !plain.ok()) {
        state.SkipWithError("no off-screen renderer");
        return;
    }
    // Uploads happen once per picture in both; the figures are of steady frames.
    renderer->drawFrame(frame);
    plain.draw(frame);

    std::vector<double> engineSamples;
    std::vector<double> plainSamples;
    for (auto _ : state) {
        auto start = Clock::now();
        renderer->drawFrame(frame);
        const double engineSeconds = bench::secondsSince(start);
        start = Clock::now();
        plain.draw(frame);
        const double plainSeconds = bench::secondsSince(start);
        state.SetIterationTime(engineSeconds);
        engineSamples.push_back(engineSeconds);
        plainSamples.push_back(plainSeconds);
    }
    const double engineMs = bench::median(engineSamples) * 1e3;
    const double plainMs = bench::median(plainSamples) * 1e3;
    const double ratio = plainMs > 0.0 ? engineMs / plainMs : 0.0;
    state.counters["quads"] = static_cast<double>(frame.quads().size());
    state.counters["plain_sdl_ms"] = plainMs;
    state.counters["ratio_to_plain"] = ratio;
    state.counters["target_ratio"] = 1.2;
    const bool met = engineMs <= 8.0 && ratio <= 1.2;
    bench::report(state, "ms", engineMs, 8.0);
    state.SetLabel(met ? "target met" : "TARGET MISSED");
}

}  // namespace

BENCHMARK(BM_GameSceneSetUpEmptyCache)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_GameSceneSetUpWarmCache)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_TapRecyclingDensestGrid)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(15);
BENCHMARK(BM_FrameAtDensestPoint)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(kFramesPerEpisode * 15);
BENCHMARK(BM_DrawDensestFrame1080x1920)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

BENCHMARK_MAIN();
