#include "engine/media/TextureCache.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Ref.h"
#include "engine/media/Image.h"
#include "engine/media/Texture.h"
#include "tests/engine/media/LogCapture.h"
#include "tests/engine/media/MediaTestSupport.h"

namespace engine {
namespace {

class TextureCacheTest : public test::MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        TextureCache::shared().clear();
    }
    void TearDown() override {
        TextureCache::shared().clear();
        MediaTest::TearDown();
    }
    void makePicture(const std::string& file, int width, int height) {
        RefPtr<Image> image(Image::create());
        image->setPixels(width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4), 200));
        ASSERT_TRUE(image->saveToFile(file, false));
    }
};

TEST_F(TextureCacheTest, LoadsOnceAndGivesTheSizeInPoints) {
    const std::string file = path("story.png");
    makePicture(file, 960, 640);
    TextureCache& cache = TextureCache::shared();
    Texture* first = cache.addImage(file);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->contentSize(), Size(480, 320));
    EXPECT_EQ(first->pixelWidth(), 960);

    // A later set-up finds it cached, even after the file has changed on disk.
    makePicture(file, 10, 10);
    EXPECT_EQ(cache.addImage(file), first);
    EXPECT_EQ(cache.loadCount(), 1);
    EXPECT_TRUE(cache.contains(file));
}

TEST_F(TextureCacheTest, MissingPictureLogsItsPathAndIsTriedAgainLater) {
    const std::string file = path("late.png");
    TextureCache& cache = TextureCache::shared();
    {
        test::LogCapture log;
        EXPECT_EQ(cache.addImage(file), nullptr);
        ASSERT_EQ(log.warnings().size(), 1u);
        EXPECT_NE(log.warnings()[0].find("late.png"), std::string::npos) << log.warnings()[0];
    }
    EXPECT_FALSE(cache.contains(file));
    makePicture(file, 4, 6);
    Texture* texture = cache.addImage(file);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->contentSize(), Size(2, 3));
}

}  // namespace
}  // namespace engine
