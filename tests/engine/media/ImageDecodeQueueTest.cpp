#include "engine/media/ImageDecodeQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/services/MainThreadQueue.h"
#include "tests/engine/media/JpegFixtures.h"
#include "tests/engine/media/LogCapture.h"
#include "tests/engine/media/MediaTestSupport.h"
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

TEST_F(ImageDecodeQueueTest, DecodesOffTheMainThreadAndDeliversInOrderWhenTheQueueIsDrained) {
    const std::vector<char> jpeg = chars(test::kJpeg12x8, sizeof test::kJpeg12x8);
    const std::vector<std::uint8_t> claim =
        testsupport::withJpegHeaderSize({std::begin(test::kJpeg12x8), std::end(test::kJpeg12x8)}, 4096, 4096);
    ImageDecodeQueue queue;
    test::LogCapture log;
    queue.decode(jpeg, record("first"));
    queue.decode(std::vector<char>(claim.begin(), claim.end()), record("claims 4096 x 4096"));
    queue.decode(chars(test::kJpegGrey4x4, sizeof test::kJpegGrey4x4), record("grey"));
    EXPECT_EQ(queue.pendingCount(), 3u);

    // Nothing is delivered while the main queue is not drained, however long the worker had.
    for (int i = 0; i < 400 && !MainThreadQueue::shared().empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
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
