// Hostile replies of the promotion server, drawn off-screen at 540 x 960 as the desktop's
// headless mode does: from the frame in which the title's completion runs until the picture it
// asked to decode (if any) has been handled, the longest frame and the memory taken beyond what
// the process held before (the peak resident size less the resident size before the first of
// those frames; the reply's body is in memory already, as the HTTP worker leaves it).
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchGame.h"
#include "engine/backends/desktop/SdlRenderer.h"
#include "engine/media/Image.h"
#include "engine/media/ImageDecodeQueue.h"
#include "engine/services/HttpClient.h"
#include "engine/services/HttpResponse.h"
#include "engine/services/MainThreadQueue.h"
#include "game/shell/PromotionClient.h"
#include "tests/engine/media/JpegFixtures.h"
#include "tests/support/PictureBytes.h"
#include "tests/support/PromoServer.h"

#include <zlib.h>

namespace {

constexpr double kFrameTargetMs = 50.0;
constexpr double kMemoryTargetMB = 20.0;

// The next peak resident size is counted from now (Linux: "5" resets VmHWM).
void resetPeakResident() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

// A PNG written here at zlib's best compression (the engine's writer favours speed), RGB, rows
// without filters: what a server that wants a small file would send.
std::vector<char> pngOf(int width, int height, const std::vector<std::uint8_t>& rgb) {
    std::vector<std::uint8_t> raw;
    raw.reserve(static_cast<std::size_t>(height) * (1 + static_cast<std::size_t>(width) * 3));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        const auto row = rgb.begin() + static_cast<long>(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3);
        raw.insert(raw.end(), row, row + width * 3);
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
        return {};
    packed.resize(packedSize);

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    auto chunk = [&png](const char* kind, const std::vector<std::uint8_t>& data) {
        const std::size_t at = png.size();
        png.resize(at + 4);
        testsupport::putBigEndian32(png, at, static_cast<std::uint32_t>(data.size()));
        png.insert(png.end(), kind, kind + 4);
        png.insert(png.end(), data.begin(), data.end());
        const std::uint32_t crc = testsupport::pngCrc32(&png[at + 4], 4 + data.size());
        png.resize(png.size() + 4);
        testsupport::putBigEndian32(png, png.size() - 4, crc);
    };
    std::vector<std::uint8_t> header(13);
    testsupport::putBigEndian32(header, 0, static_cast<std::uint32_t>(width));
    testsupport::putBigEndian32(header, 4, static_cast<std::uint32_t>(height));
    header[8] = 8;  // bits per sample
    header[9] = 2;  // RGB
    chunk("IHDR", header);
    chunk("IDAT", packed);
    chunk("IEND", {});
    return std::vector<char>(png.begin(), png.end());
}

// A banner of one colour per band of 64 rows: a picture that compresses to almost nothing.
std::vector<char> bandedPng(int width, int height) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    for (int y = 0; y < height; ++y) {
        const auto shade = static_cast<std::uint8_t>((y / 64) * 16);
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3];
            p[0] = shade;
            p[1] = static_cast<std::uint8_t>(255 - shade);
            p[2] = 90;
        }
    }
    return pngOf(width, height, rgb);
}

// A banner of fine noise, which compresses badly: much decoding work for its size, yet within
// the byte cap at the pixel cap.
std::vector<char> noisyPng(int width, int height) {
    std::mt19937 random(7);
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    for (std::uint8_t& b : rgb) b = static_cast<std::uint8_t>(0x80 | (random() & 0x0F));
    return pngOf(width, height, rgb);
}

std::vector<char> asChars(const std::vector<std::uint8_t>& bytes) { return std::vector<char>(bytes.begin(), bytes.end()); }

// The title's completions that a reply may reach, as the HTTP client calls them.
using Completion = void (*)(TitleScene*, engine::HttpResponse*);
void bannerDescription(TitleScene* title, engine::HttpResponse* response) {
    title->onHttpRequestCompletedGetBannerURL(nullptr, response);
}
void bannerPicture(TitleScene* title, engine::HttpResponse* response) {
    title->onHttpRequestCompletedGetBannerIMG(nullptr, response);
}
void shareLinks(TitleScene*, engine::HttpResponse* response) { PromotionClient::onTweetLinksReply(nullptr, response); }

// A title on a tall screen (banner and share links asked for) with the renderer drawing on a
// surface of 9:16; its own requests go to a port where nothing answers and are settled before
// any figure is taken.
class ReplyBench {
public:
    explicit ReplyBench(int surfaceWidth)
        : m_renderer(engine::SdlRenderer::createOffscreen(surfaceWidth, surfaceWidth * 16 / 9)) {
        testsupport::BenchHostOptions options;
        options.renderer = m_renderer.get();
        options.surfaceWidthPixels = surfaceWidth;
        options.surfaceHeightPixels = surfaceWidth * 16 / 9;
        m_host = std::make_unique<testsupport::BenchHost>(options);
        PromotionClient::setBaseUrlForTesting("http://127.0.0.1:9/");
        CommonItem::sharedCommonItem()->m_sceneId = SCENE_TITLE;
        m_host->director().runWithScene(TitleScene::createScene());
        m_host->runFrames(2);
        m_title = engine::WeakHandle<TitleScene>(dynamic_cast<TitleScene*>(
            m_host->director().runningScene()->children().front().get()));
        for (int i = 0; i < 5000 && engine::HttpClient::shared().pendingCount() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            m_host->runFrames(1);
        }
        m_host->runFrames(30);
    }
    ~ReplyBench() { PromotionClient::setBaseUrlForTesting(""); }

    bool ready() const { return m_renderer && m_title.get() != nullptr; }

    struct Cost {
        double frameSeconds = 0.0;  // the longest frame
        double readySeconds = 0.0;  // from the completion's frame to the end of the last one
        double memoryMB = 0.0;
        bool bannerShown = false;
    };

    // One frame that runs the completion of a reply with this body, then the scene as it was.
    Cost deliver(Completion completion, const std::vector<char>& body) {
        TitleScene* title = m_title.get();
        const engine::RefPtr<engine::HttpResponse> response = testsupport::succeededResponse(body);
        engine::MainThreadQueue::shared().post([title, completion, response] { completion(title, response.get()); });

        resetPeakResident();
        const long before = testsupport::residentKb();
        Cost cost;
        const auto first = bench::Clock::now();
        auto frame = [&] {
            const auto start = bench::Clock::now();
            m_host->runFrames(1);
            cost.frameSeconds = std::max(cost.frameSeconds, bench::secondsSince(start));
        };
        frame();
        // A picture is decoded off the main thread; frames go on until its result was handled
        // (the time spent waiting between frames is no frame's).
        while (engine::ImageDecodeQueue::shared().pendingCount() > 0) {
            if (engine::MainThreadQueue::shared().empty()) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            } else {
                frame();
            }
        }
        frame();
        cost.readySeconds = bench::secondsSince(first);
        cost.memoryMB = static_cast<double>(testsupport::peakResidentKb() - before) * 1024.0 / 1e6;

        cost.bannerShown = title->getChildByTag(PromotionClient::kBannerTag) != nullptr;
        if (engine::Node* banner = title->getChildByTag(PromotionClient::kBannerTag)) title->removeChild(banner, true);
        title->m_bannerImageUrl.clear();
        title->m_bannerLinkUrl.clear();
        CommonItem::sharedCommonItem()->m_tweetLinkText.clear();
        m_host->runFrames(1);
        return cost;
    }

private:
    std::unique_ptr<engine::SdlRenderer> m_renderer;
    std::unique_ptr<testsupport::BenchHost> m_host;
    engine::WeakHandle<TitleScene> m_title;
};

void measure(benchmark::State& state, Completion completion, const std::vector<char>& body, int surfaceWidth = 540) {
    if (body.empty()) {
        state.SkipWithError("the reply could not be made");
        return;
    }
    ReplyBench replies(surfaceWidth);
    if (!replies.ready()) {
        state.SkipWithError("no title to deliver the reply to");
        return;
    }
    std::vector<double> frames;
    std::vector<double> memory;
    std::vector<double> ready;
    bool shown = false;
    for (auto _ : state) {
        const ReplyBench::Cost cost = replies.deliver(completion, body);
        state.SetIterationTime(cost.frameSeconds);
        frames.push_back(cost.frameSeconds);
        memory.push_back(cost.memoryMB);
        ready.push_back(cost.readySeconds);
        shown = cost.bannerShown;
    }
    const double frameMs = bench::median(frames) * 1e3;
    const double memoryMB = *std::max_element(memory.begin(), memory.end());
    state.counters["reply_KiB"] = static_cast<double>(body.size()) / 1024.0;
    state.counters["banner_shown"] = shown ? 1.0 : 0.0;
    state.counters["handled_after_ms"] = bench::median(ready) * 1e3;
    state.counters["figure_ms"] = frameMs;
    state.counters["target_ms"] = kFrameTargetMs;
    state.counters["figure_MB"] = memoryMB;
    state.counters["target_MB"] = kMemoryTargetMB;
    state.SetLabel(frameMs <= kFrameTargetMs && memoryMB <= kMemoryTargetMB ? "target met" : "TARGET MISSED");
}

// For comparison: the frame of an ordinary reply that means nothing.
void BM_ShareLinksOfError(benchmark::State& state) {
    const std::string error = "error";
    measure(state, shareLinks, std::vector<char>(error.begin(), error.end()));
}

void BM_BannerDescriptionOf8MiBSeparators(benchmark::State& state) {
    measure(state, bannerDescription, std::vector<char>(8u << 20, '|'));
}

void BM_ShareLinksOf8MiBSeparators(benchmark::State& state) {
    measure(state, shareLinks, std::vector<char>(8u << 20, '|'));
}

// A PNG's first 100 bytes with its header saying 4096 x 4096 (the header itself is whole).
void BM_TinyPngClaiming4096x4096(benchmark::State& state) {
    std::vector<char> png = bandedPng(64, 64);
    std::vector<std::uint8_t> bytes(png.begin(), png.end());
    bytes = testsupport::withPngHeaderSize(bytes, 4096, 4096);
    bytes.resize(std::min<std::size_t>(bytes.size(), 100));
    measure(state, bannerPicture, asChars(bytes));
}

void BM_TinyJpegClaiming4096x4096(benchmark::State& state) {
    const std::vector<std::uint8_t> jpeg(std::begin(engine::test::kJpeg12x8), std::end(engine::test::kJpeg12x8));
    measure(state, bannerPicture, asChars(testsupport::withJpegHeaderSize(jpeg, 4096, 4096)));
}

void BM_ValidBanner4096x4096(benchmark::State& state) {
    measure(state, bannerPicture, bandedPng(4096, 4096));
}

// Decoding work that no pixel cap bounds: 480 scans over 1024 x 1024 pixels at full colour
// resolution, so the decoder also keeps the most coefficients a picture within the cap can
// have (6 MiB). The decoding runs beside the frames.
void BM_ProgressiveJpegOf480Scans(benchmark::State& state) {
    testsupport::JpegDef def;
    def.width = 1024;
    def.height = 1024;
    def.progressive = true;
    def.sampling = testsupport::JpegSampling::Full444;
    def.noise = true;
    def.scans = 480;
    measure(state, bannerPicture, asChars(testsupport::jpegFile(def)));
}

// The largest pictures that outside replies may bring: at the pixel cap (1024 x 1024), one that
// compresses well and one of noise, on the default surface and on a 1080-pixel-wide one (where
// the renderer's copy is larger); and just past the cap (1448 x 1448), refused.
void BM_LargestAcceptedBanner(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    measure(state, bannerPicture, state.range(1) != 0 ? noisyPng(side, side) : bandedPng(side, side),
            static_cast<int>(state.range(2)));
}

}  // namespace

BENCHMARK(BM_ShareLinksOfError)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_BannerDescriptionOf8MiBSeparators)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ShareLinksOf8MiBSeparators)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TinyPngClaiming4096x4096)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TinyJpegClaiming4096x4096)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ValidBanner4096x4096)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ProgressiveJpegOf480Scans)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LargestAcceptedBanner)
    ->Args({1024, 0, 540})
    ->Args({1024, 1, 540})
    ->Args({1024, 0, 1080})
    ->Args({1024, 1, 1080})
    ->Args({1448, 0, 540})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

BENCHMARK_MAIN();
