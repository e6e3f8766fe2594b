#include "engine/media/ImageDecodeQueue.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/services/MainThreadQueue.h"
#include "tests/engine/media/JpegFixtures.h"
#include "tests/engine/media/LogCapture.h"
#include "tests/engine/media/MediaTestSupport.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/PictureBytes.h"

namespace engine {
namespace {

struct Delivered {
    std::string name;
    int width = 0;  // 0: refused
    int height = 0;
    std::thread::id thread;
};

class ImageDecodeQueueTest : public test::MediaTest {
protected:
    void SetUp() override {
        test::MediaTest::SetUp();
        MainThreadQueue::shared().drain();
    }

    ImageDecodeQueue::Completion record(const std::string& name) {
        return [this, name](Image* image) {
            m_delivered.push_back({name, image ? image->width() : 0, image ? image->height() : 0,
                                   std::this_thread::get_id()});
        };
    }
    // Drains the main queue as frames do until `count` completions ran; bounded to about ten seconds.
    bool drainUntil(std::size_t count) {
        for (int i = 0; i < 2000 && m_delivered.size() < count; ++i) {
            MainThreadQueue::shared().drain();
            if (m_delivered.size() < count) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return m_delivered.size() >= count;
    }

    std::vector<Delivered> m_delivered;
};

std::vector<char> chars(const std::uint8_t* bytes, std::size_t length) { return {bytes, bytes + length}; }

// A worker that waits for the test to let it go before it takes its first job: while it waits,
// nothing can have been decoded unless the calling thread decoded it.
class HeldWorker {
public:
    ImageDecodeQueue::ThreadStarter starter() {
        return [this](std::function<void()> body) {
            ++m_started;
            return std::thread([gate = m_gate, body = std::move(body)] {
                gate.wait();
                body();
            });
        };
    }
    void release() { m_open.set_value(); }
    int started() const { return m_started; }

private:
    std::promise<void> m_open;
    std::shared_future<void> m_gate = m_open.get_future().share();
    int m_started = 0;
};

// Refuses every thread as a process limit does; counts the attempts.
ImageDecodeQueue::ThreadStarter refusingStarter(int& attempts) {
    return [&attempts](std::function<void()>) -> std::thread {
        ++attempts;
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    };
}

TEST_F(ImageDecodeQueueTest, DecodesOffTheMainThreadAndDeliversInOrderWhenTheQueueIsDrained) {
    const std::vector<char> jpeg = chars(test::kJpeg12x8, sizeof test::kJpeg12x8);
    const std::vector<std::uint8_t> claim =
        testsupport::withJpegHeaderSize({std::begin(test::kJpeg12x8), std::end(test::kJpeg12x8)}, 4096, 4096);
    HeldWorker worker;
    ImageDecodeQueue queue(worker.starter());
    test::LogCapture log;
    queue.decode(jpeg, record("first"));
    queue.decode(std::vector<char>(claim.begin(), claim.end()), record("claims 4096 x 4096"));
    queue.decode(chars(test::kJpegGrey4x4, sizeof test::kJpegGrey4x4), record("grey"));
    EXPECT_EQ(queue.pendingCount(), 3u);
    EXPECT_EQ(worker.started(), 1);
    EXPECT_TRUE(MainThreadQueue::shared().empty()) << "a picture was decoded on the calling thread";

    // Nothing is delivered while the main queue is not drained, however long the worker had.
    worker.release();
    for (int i = 0; i < 2000 && MainThreadQueue::shared().empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(MainThreadQueue::shared().empty()) << "the worker handed nothing over";
    EXPECT_TRUE(m_delivered.empty());

    ASSERT_TRUE(drainUntil(3));
    ASSERT_EQ(m_delivered.size(), 3u);
    EXPECT_EQ(m_delivered[0].name, "first");
    EXPECT_EQ(m_delivered[0].width, 12);
    EXPECT_EQ(m_delivered[0].height, 8);
    EXPECT_EQ(m_delivered[1].name, "claims 4096 x 4096");
    EXPECT_EQ(m_delivered[1].width, 0);
    EXPECT_EQ(m_delivered[2].name, "grey");
    EXPECT_EQ(m_delivered[2].width, 4);
    for (const Delivered& d : m_delivered) EXPECT_EQ(d.thread, std::this_thread::get_id()) << d.name;
    EXPECT_EQ(queue.pendingCount(), 0u);
    EXPECT_EQ(log.warnings(), std::vector<std::string>{
                                  "image: picture refused: JPEG of 4096 x 4096 pixels refused (limit 1048576 pixels)"});
    EXPECT_EQ(worker.started(), 1);
}

// Where the system refuses the worker (a process limit, a platform without threads), the calling
// thread decodes, the completions still come in order with the frame's drain, one line says why,
// and a later decode tries the worker again.
TEST_F(ImageDecodeQueueTest, AWorkerThatCannotStartLeavesTheDecodingToTheCallingThread) {
    int attempts = 0;
    bool refuse = true;
    HeldWorker worker;
    ImageDecodeQueue queue([&](std::function<void()> body) {
        return refuse ? refusingStarter(attempts)(std::move(body)) : worker.starter()(std::move(body));
    });
    test::LogCapture log;
    queue.decode(chars(test::kJpeg12x8, sizeof test::kJpeg12x8), record("first"));
    queue.decode(std::vector<char>{'n', 'o'}, record("not a picture"));
    queue.decode(chars(test::kJpegGrey4x4, sizeof test::kJpegGrey4x4), record("grey"));
    EXPECT_EQ(attempts, 3);
    EXPECT_TRUE(m_delivered.empty()) << "completions run in the frame's drain, not in decode()";
    MainThreadQueue::shared().drain();
    ASSERT_EQ(m_delivered.size(), 3u);
    EXPECT_EQ(m_delivered[0].name, "first");
    EXPECT_EQ(m_delivered[0].width, 12);
    EXPECT_EQ(m_delivered[1].width, 0);
    EXPECT_EQ(m_delivered[2].name, "grey");
    EXPECT_EQ(m_delivered[2].width, 4);
    ASSERT_EQ(log.warnings().size(), 2u);
    EXPECT_EQ(log.warnings()[0].rfind("image: cannot start the decoding thread (", 0), 0u) << log.warnings()[0];
    EXPECT_NE(log.warnings()[0].find("pictures are decoded on the main thread"), std::string::npos);
    EXPECT_EQ(log.warnings()[1], "image: picture refused: unknown picture format (2 bytes)");

    // Once a thread can be had, the worker takes over.
    refuse = false;
    queue.decode(chars(test::kJpeg12x8, sizeof test::kJpeg12x8), record("later"));
    EXPECT_EQ(worker.started(), 1);
    EXPECT_TRUE(MainThreadQueue::shared().empty());
    worker.release();
    ASSERT_TRUE(drainUntil(4));
    EXPECT_EQ(m_delivered[3].name, "later");
    EXPECT_EQ(m_delivered[3].width, 12);
    EXPECT_EQ(log.warnings().size(), 2u);
}

// The real limits, in a fresh process of their own (a process that ran threads before would
// find a stack in glibc's cache): with no room for a thread's stack the worker cannot start, and
// with the worker running but no room for a picture's pixels, that picture is refused and the
// next one still decodes. Exit status: 10 no limit, 11 a completion is missing, 12 wrong
// pictures, 13 not the one log line.
TEST_F(ImageDecodeQueueTest, AnAddressSpaceLimitNeitherEndsTheProgramNorLosesACompletion) {
    if (testsupport::kAddressSanitizer) GTEST_SKIP() << "an address-space limit means nothing under AddressSanitizer";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::vector<char> small = chars(test::kJpeg12x8, sizeof test::kJpeg12x8);

    auto noThread = [&] {
        test::LogCapture log;
        ImageDecodeQueue queue;
        if (!testsupport::limitAddressSpace(std::size_t{2} << 20)) return 10;
        queue.decode(small, record("small"));
        if (!drainUntil(1)) return 11;
        if (m_delivered[0].width != 12) return 12;
        if (log.warnings().size() != 1 || log.warnings()[0].find("cannot start the decoding thread") == std::string::npos)
            return 13;
        return 0;
    };
    EXPECT_EXIT(std::_Exit(noThread()), ::testing::ExitedWithCode(0), "");

    auto noPixels = [&] {
        testsupport::JpegDef large;
        large.width = 1024;
        large.height = 1024;
        const std::vector<std::uint8_t> largeJpeg = testsupport::jpegFile(large);
        test::LogCapture log;
        // One heap for every thread, so that the limit reaches the worker's blocks too (glibc
        // would otherwise serve them from a thread heap whose space it took beforehand).
        mallopt(M_ARENA_MAX, 1);
        ImageDecodeQueue queue;
        queue.decode(small, record("before the limit"));
        if (!drainUntil(1)) return 11;
        if (!testsupport::limitAddressSpace(std::size_t{1} << 20)) return 10;
        queue.decode(std::vector<char>(largeJpeg.begin(), largeJpeg.end()), record("large"));
        queue.decode(small, record("after"));
        if (!drainUntil(3)) return 11;
        if (m_delivered[1].width != 0 || m_delivered[2].width != 12) return 12;
        if (log.warnings() != std::vector<std::string>{"image: picture refused: not enough memory for a JPEG of 1024 x 1024 pixels"})
            return 13;
        return 0;
    };
    EXPECT_EXIT(std::_Exit(noPixels()), ::testing::ExitedWithCode(0), "");
}

TEST_F(ImageDecodeQueueTest, ShutdownDropsWhatIsPendingAndRefusesWhatComesAfter) {
    const std::vector<char> jpeg = chars(test::kJpeg12x8, sizeof test::kJpeg12x8);
    auto queue = std::make_unique<ImageDecodeQueue>();
    queue->decode(jpeg, record("before"));
    queue->shutdown();
    EXPECT_EQ(queue->pendingCount(), 0u);
    test::LogCapture log;
    queue->decode(jpeg, record("after"));
    ASSERT_TRUE(drainUntil(1));
    ASSERT_EQ(m_delivered.size(), 1u);
    EXPECT_EQ(m_delivered[0].name, "after");
    EXPECT_EQ(m_delivered[0].width, 0);
    EXPECT_EQ(log.warnings(), std::vector<std::string>{"image: picture refused: the picture decoder is shut down"});

    // A result still queued for a queue that is gone is dropped.
    queue = std::make_unique<ImageDecodeQueue>();
    queue->decode(jpeg, record("orphan"));
    for (int i = 0; i < 400 && MainThreadQueue::shared().empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    queue.reset();
    MainThreadQueue::shared().drain();
    EXPECT_EQ(m_delivered.size(), 1u);
}

}  // namespace
}  // namespace engine
