#include "engine/media/TextureCache.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/media/Image.h"
#include "engine/media/Texture.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/media/LogCapture.h"
#include "tests/engine/media/MediaTestSupport.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/UnreadableFiles.h"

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
    // A small picture whose pixels all hold one value, so that textures of it can be told apart.
    void makeShadedPicture(const std::string& file, int width, int height, std::uint8_t value) {
        RefPtr<Image> image(Image::create());
        image->setPixels(width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4), value));
        ASSERT_TRUE(image->saveToFile(file, false));
    }
    // Ends the frame: the deferred-release pool lets go of the textures made in it, so the ones
    // that nobody else holds become idle.
    static void endFrame() { drainDeferredReleases(); }

    static constexpr int kSide = 8;
    static constexpr std::size_t kPictureBytes = kSide * kSide * 4;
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

// A picture that is there but cannot be read, loaded one by one or by a preload's worker threads:
// one log line naming it and the reason, no texture, a 0 by 0 sprite; the program goes on.
TEST_F(TextureCacheTest, UnreadablePictureLogsItsPathAndReasonAndGivesAnEmptySprite) {
    testsupport::BlockingWatchdog watchdog;
    TextureCache& cache = TextureCache::shared();
    makePicture(path("good.png"), 4, 6);
    for (const testsupport::UnreadableFile& file :
         testsupport::makeUnreadableFiles(path("damaged"), "Title_Back.png")) {
        SCOPED_TRACE(file.kind);
        {
            test::LogCapture log;
            EXPECT_EQ(cache.addImage(file.path), nullptr);
            ASSERT_EQ(log.warnings().size(), 1u);
            EXPECT_NE(log.warnings()[0].find(file.path), std::string::npos) << log.warnings()[0];
            EXPECT_NE(log.warnings()[0].find(file.reason), std::string::npos) << log.warnings()[0];
        }
        {
            test::LogCapture log;
            cache.addImages({path("good.png"), file.path, path("good.png")});
            EXPECT_EQ(log.warnings().size(), 1u);
            EXPECT_TRUE(cache.contains(path("good.png")));
            EXPECT_FALSE(cache.contains(file.path));
        }
        test::LogCapture log;
        RefPtr<Sprite> sprite(Sprite::create(file.path));
        ASSERT_NE(sprite.get(), nullptr);
        EXPECT_EQ(sprite->contentSize(), Size(0, 0));
    }
}

TEST_F(TextureCacheTest, BudgetDropsTheLeastRecentlyUsedIdleTexturesOnly) {
    for (const char* name : {"a", "b", "c", "d", "held"}) makePicture(path(std::string(name) + ".png"), kSide, kSide);
    TextureCache& cache = TextureCache::shared();
    cache.setIdleBudgetBytes(2 * kPictureBytes);
    const std::string a = path("a.png"), b = path("b.png"), c = path("c.png"), d = path("d.png");
    const std::string held = path("held.png");

    // Loaded first of all, but held by someone: never idle, never dropped.
    RefPtr<Texture> holder(cache.addImage(held));
    // Made in memory: could not be loaded again, so never dropped either.
    cache.addTexture("made-in-memory", Texture::createWithPixels(kSide, kSide, std::vector<std::uint8_t>(kPictureBytes, 1)));
    ASSERT_NE(cache.addImage(a), nullptr);
    ASSERT_NE(cache.addImage(b), nullptr);
    endFrame();
    EXPECT_EQ(cache.idleBytes(), 2 * kPictureBytes);

    // A texture just loaded is not idle before the frame ends (the release pool holds it too),
    // so the budget is checked again at the next load.
    ASSERT_NE(cache.addImage(a), nullptr);  // used again: b is now the least recently used
    ASSERT_NE(cache.addImage(c), nullptr);
    endFrame();
    EXPECT_EQ(cache.idleBytes(), 3 * kPictureBytes);
    ASSERT_NE(cache.addImage(d), nullptr);
    endFrame();
    EXPECT_TRUE(cache.contains(a));
    EXPECT_FALSE(cache.contains(b));
    EXPECT_TRUE(cache.contains(c));
    EXPECT_TRUE(cache.contains(d));
    EXPECT_TRUE(cache.contains(held));
    EXPECT_TRUE(cache.contains("made-in-memory"));
    EXPECT_EQ(cache.idleBytes(), 3 * kPictureBytes);

    // Once let go, the held texture is idle and the oldest: it goes first, then a.
    holder.reset();
    ASSERT_NE(cache.addImage(b), nullptr);
    endFrame();
    EXPECT_FALSE(cache.contains(held));
    EXPECT_FALSE(cache.contains(a));
    EXPECT_TRUE(cache.contains(b));
    EXPECT_TRUE(cache.contains(c));
    EXPECT_TRUE(cache.contains(d));
    EXPECT_TRUE(cache.contains("made-in-memory"));

    // The dropped pictures were loaded again when asked for: a, b, c, d, held, and b again.
    EXPECT_EQ(cache.loadCount(), 6);

    // Pictures that become idle without any load after them wait for the trim between frames.
    cache.setIdleBudgetBytes(kPictureBytes);
    EXPECT_EQ(cache.idleBytes(), 3 * kPictureBytes);
    cache.trimToBudget();
    EXPECT_EQ(cache.idleBytes(), kPictureBytes);
    EXPECT_TRUE(cache.contains(b)) << "the most recently used stays";
    EXPECT_TRUE(cache.contains("made-in-memory"));
}

TEST_F(TextureCacheTest, OneCallKeepsEveryTextureItNamesWhateverTheBudget) {
    for (const char* name : {"a", "b", "c", "d", "e"}) makePicture(path(std::string(name) + ".png"), kSide, kSide);
    TextureCache& cache = TextureCache::shared();
    const std::string a = path("a.png"), b = path("b.png"), c = path("c.png"), d = path("d.png"), e = path("e.png");
    cache.addImages({a, b});
    endFrame();
    cache.setIdleBudgetBytes(kPictureBytes);

    // a and b are idle and over the budget, but this call uses them: nothing goes.
    cache.addImages({a, b, c});
    endFrame();
    EXPECT_TRUE(cache.contains(a));
    EXPECT_TRUE(cache.contains(b));
    EXPECT_TRUE(cache.contains(c));

    // The next call drops the least recently used until one idle picture is left besides its own.
    cache.addImage(d);
    endFrame();
    EXPECT_FALSE(cache.contains(a));
    EXPECT_FALSE(cache.contains(b));
    EXPECT_TRUE(cache.contains(c));
    EXPECT_TRUE(cache.contains(d));

    // With no budget at all, a call's own texture still stays until a later call.
    cache.setIdleBudgetBytes(0);
    cache.addImage(e);
    EXPECT_TRUE(cache.contains(e));
    EXPECT_FALSE(cache.contains(c));
    EXPECT_FALSE(cache.contains(d));
}

TEST_F(TextureCacheTest, ALargePreloadMakesRoomForItselfWhileItLoads) {
    std::vector<std::string> story;
    for (int i = 0; i < 40; ++i) {
        story.push_back(path("story" + std::to_string(i) + ".png"));
        makePicture(story.back(), kSide, kSide);
    }
    for (const char* name : {"old", "older"}) makePicture(path(std::string(name) + ".png"), kSide, kSide);
    TextureCache& cache = TextureCache::shared();
    for (const std::size_t budgetPictures : {std::size_t{42}, std::size_t{20}}) {
        SCOPED_TRACE(budgetPictures);
        cache.clear();
        cache.addImage(path("older.png"));
        cache.addImage(path("old.png"));
        endFrame();
        cache.setIdleBudgetBytes(budgetPictures * kPictureBytes);
        // The new textures are not idle before the frame ends, yet the idle ones they will join
        // make way during the call when all of them would not fit.
        cache.addImages(story);
        const bool fits = budgetPictures >= 42;
        EXPECT_EQ(cache.contains(path("older.png")), fits);
        EXPECT_EQ(cache.contains(path("old.png")), fits);
        EXPECT_TRUE(std::all_of(story.begin(), story.end(), [&](const std::string& p) { return cache.contains(p); }));
        EXPECT_EQ(cache.loadCount(), 42);
        endFrame();
    }
}

TEST_F(TextureCacheTest, PreloadedTexturesGoAfterTheOnesLoadedOneByOne) {
    for (const char* name : {"story1", "story2", "screen1", "screen2", "screen3"}) makePicture(path(std::string(name) + ".png"), kSide, kSide);
    TextureCache& cache = TextureCache::shared();
    const std::string story1 = path("story1.png"), story2 = path("story2.png");
    cache.setIdleBudgetBytes(3 * kPictureBytes);
    // A set-up preloads its story pictures, then its screen pictures are used after them.
    cache.addImages({story1, story2});
    cache.addImage(path("screen1.png"));
    cache.addImage(path("screen2.png"));
    endFrame();
    // More recently used, the screen pictures still go first: the preload says the story
    // pictures are wanted later without being drawn now.
    cache.addImage(path("screen3.png"));
    endFrame();
    EXPECT_TRUE(cache.contains(story1));
    EXPECT_TRUE(cache.contains(story2));
    EXPECT_FALSE(cache.contains(path("screen1.png")));
    EXPECT_TRUE(cache.contains(path("screen2.png")));
    EXPECT_TRUE(cache.contains(path("screen3.png")));

    // With nothing else idle left to drop, the least recently used preloaded picture goes.
    cache.setIdleBudgetBytes(kPictureBytes);
    cache.addImage(story2);
    cache.addImage(path("screen1.png"));
    endFrame();
    EXPECT_FALSE(cache.contains(path("screen2.png")));
    EXPECT_FALSE(cache.contains(path("screen3.png")));
    EXPECT_FALSE(cache.contains(story1));
    EXPECT_TRUE(cache.contains(story2));
}

TEST_F(TextureCacheTest, RemovedTextureStaysWithItsHoldersAndIsLoadedAgainLater) {
    const std::string file = path("once.png");
    makeShadedPicture(file, kSide, kSide, 77);
    TextureCache& cache = TextureCache::shared();
    RefPtr<Texture> shown(cache.addImage(file));
    ASSERT_TRUE(shown);
    cache.removeTexture(file);
    cache.removeTexture(path("never-cached.png"));
    endFrame();
    EXPECT_FALSE(cache.contains(file));
    EXPECT_EQ(cache.cached(file), nullptr);
    EXPECT_EQ(shown->getReferenceCount(), 1);
    EXPECT_EQ(shown->pixels().front(), 77);

    Texture* again = cache.addImage(file);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, shown.get());
    EXPECT_EQ(cache.loadCount(), 2);
}

TEST_F(TextureCacheTest, RemovingUnusedTexturesKeepsTheHeldAndTheMadeInMemory) {
    for (const char* name : {"held", "idle", "preloaded"}) makePicture(path(std::string(name) + ".png"), kSide, kSide);
    TextureCache& cache = TextureCache::shared();
    RefPtr<Texture> held(cache.addImage(path("held.png")));
    cache.addImage(path("idle.png"));
    cache.addImages({path("preloaded.png")});
    RefPtr<Texture> made(Texture::createWithPixels(kSide, kSide, std::vector<std::uint8_t>(kPictureBytes, 1)));
    cache.addTexture("made", made.get());
    made.reset();
    endFrame();
    ASSERT_EQ(cache.idleBytes(), 2 * kPictureBytes) << "idle.png and preloaded.png";

    cache.removeUnusedTextures();
    EXPECT_EQ(cache.cached(path("held.png")), held.get());
    EXPECT_FALSE(cache.contains(path("idle.png")));
    EXPECT_FALSE(cache.contains(path("preloaded.png")));
    EXPECT_TRUE(cache.contains("made")) << "it could not be loaded again";
    EXPECT_EQ(cache.idleBytes(), 0u);
    EXPECT_NE(cache.addImage(path("preloaded.png")), nullptr);
    EXPECT_EQ(cache.loadCount(), 4);
}

TEST_F(TextureCacheTest, LookingWithoutUsingNeitherLoadsNorRefreshes) {
    for (const char* name : {"a", "b", "c"}) makePicture(path(std::string(name) + ".png"), kSide, kSide);
    TextureCache& cache = TextureCache::shared();
    const std::string a = path("a.png"), b = path("b.png");
    EXPECT_EQ(cache.cached(a), nullptr);
    EXPECT_EQ(cache.loadCount(), 0);
    Texture* first = cache.addImage(a);
    cache.addImage(b);
    endFrame();
    EXPECT_EQ(cache.cached(a), first);
    cache.setIdleBudgetBytes(2 * kPictureBytes - 1);
    cache.addImage(path("c.png"));
    EXPECT_FALSE(cache.contains(a)) << "a was looked at, not used, so it stayed the oldest";
    EXPECT_TRUE(cache.contains(b));
}

// What the cache ends up holding for each path, as seen from outside: the picture's size and
// first pixel, or nothing.
struct CachedPicture {
    bool cached = false;
    int width = 0;
    std::uint8_t firstPixel = 0;
    bool operator==(const CachedPicture& o) const {
        return cached == o.cached && width == o.width && firstPixel == o.firstPixel;
    }
};

TEST_F(TextureCacheTest, AddImagesMatchesAddImagePathByPath) {
    makeShadedPicture(path("one.png"), 4, 4, 11);
    makeShadedPicture(path("two.png"), 6, 4, 22);
    makeShadedPicture(path("three.png"), 8, 4, 33);
    test::writeBytes(path("broken.png"), {0x89, 'P', 'N', 'G', 1, 2, 3});
    const std::string one = path("one.png"), two = path("two.png"), three = path("three.png");
    const std::string missing = path("missing.png"), broken = path("broken.png");
    struct Case {
        const char* name;
        std::vector<std::string> cachedBefore;
        std::vector<std::string> paths;
    };
    const Case cases[] = {
        {"all new", {}, {one, two, three}},
        {"duplicates", {}, {one, two, one, two, two}},
        {"a missing picture, twice", {}, {one, missing, two, missing}},
        {"a broken picture and a missing one", {}, {broken, one, missing, broken}},
        {"some cached before", {two}, {one, two, three, missing, one}},
        {"one new picture", {one}, {one, two}},
        {"nothing new", {one, two}, {two, one, two}},
        {"empty", {one}, {}},
    };
    const std::vector<std::string> everyPath = {one, two, three, missing, broken};
    auto outcome = [&] {
        std::vector<CachedPicture> pictures;
        for (const std::string& p : everyPath) {
            const Texture* texture = TextureCache::shared().cached(p);
            pictures.push_back(texture ? CachedPicture{true, texture->pixelWidth(), texture->pixels().front()} : CachedPicture{});
        }
        return pictures;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextureCache& cache = TextureCache::shared();

        cache.clear();
        for (const std::string& p : c.cachedBefore) ASSERT_NE(cache.addImage(p), nullptr);
        std::vector<std::string> oneByOneLog;
        {
            test::LogCapture log;
            for (const std::string& p : c.paths) static_cast<void>(cache.addImage(p));
            oneByOneLog = log.warnings();
        }
        const int oneByOneLoads = cache.loadCount();
        const std::vector<CachedPicture> oneByOne = outcome();
        endFrame();

        cache.clear();
        for (const std::string& p : c.cachedBefore) ASSERT_NE(cache.addImage(p), nullptr);
        std::vector<std::string> togetherLog;
        {
            test::LogCapture log;
            cache.addImages(c.paths);
            togetherLog = log.warnings();
        }
        EXPECT_EQ(cache.loadCount(), oneByOneLoads);
        const std::vector<CachedPicture> together = outcome();
        for (std::size_t i = 0; i < everyPath.size(); ++i) {
            EXPECT_TRUE(together[i] == oneByOne[i]) << everyPath[i];
        }
        // The lines about broken pictures may come in another order, never another number.
        std::sort(oneByOneLog.begin(), oneByOneLog.end());
        std::sort(togetherLog.begin(), togetherLog.end());
        EXPECT_EQ(togetherLog, oneByOneLog);

        // What addImages put in is what addImage then returns, without loading again.
        const int loads = cache.loadCount();
        for (const std::string& p : c.paths) {
            if (const Texture* texture = cache.cached(p)) {
                EXPECT_EQ(cache.addImage(p), texture) << p;
            }
        }
        EXPECT_EQ(cache.loadCount(), loads);
        endFrame();
    }
}

// The real limits, each in a fresh process of its own (see ChildProcess.h): with no room for a
// thread's stack the preload decodes on the calling thread (one log line) and loads everything;
// with room for the threads but not for the pictures, each picture fails with its line, nothing
// ends the program, and the same preload loads them all once there is room. Exit status: 10 no
// limit, 12 a wrong outcome, 13 not the log lines.
TEST_F(TextureCacheTest, AnAddressSpaceLimitNeverEndsAPreload) {
    if (testsupport::kAddressSanitizer) GTEST_SKIP() << "an address-space limit means nothing under AddressSanitizer";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const bool threadsWanted = std::thread::hardware_concurrency() > 1;

    auto noThread = [&] {
        std::vector<std::string> paths;
        for (int i = 0; i < 6; ++i) {
            paths.push_back(path("small" + std::to_string(i) + ".png"));
            makeShadedPicture(paths.back(), 32, 32, static_cast<std::uint8_t>(i));
        }
        test::LogCapture log;
        if (!testsupport::limitAddressSpace(std::size_t{2} << 20)) return 10;
        TextureCache::shared().addImages(paths);
        for (const std::string& p : paths) {
            if (TextureCache::shared().cached(p) == nullptr) return 12;
        }
        const std::size_t lines = threadsWanted ? 1 : 0;
        if (log.warnings().size() != lines) return 13;
        if (lines == 1 && log.warnings()[0].rfind("textures: cannot start a preload thread (", 0) != 0) return 13;
        return 0;
    };
    EXPECT_EXIT(std::_Exit(noThread()), ::testing::ExitedWithCode(0), "");

    auto noPixels = [&] {
        // 64 MiB of pixels each, more than is left beside the threads' stacks (at most 7 of 8 MiB).
        const std::vector<std::string> paths = {path("large1.png"), path("large2.png")};
        for (const std::string& p : paths) makePicture(p, 4096, 4096);
        drainDeferredReleases();
        test::LogCapture log;
        // One heap for every thread, so that the limit reaches the workers' blocks too.
        mallopt(M_ARENA_MAX, 1);
        if (!testsupport::limitAddressSpace(std::size_t{60} << 20)) return 10;
        TextureCache::shared().addImages(paths);
        for (const std::string& p : paths) {
            if (TextureCache::shared().cached(p) != nullptr) return 12;
        }
        if (log.warnings().size() != paths.size()) return 13;
        for (const std::string& line : log.warnings()) {
            if (line.find("not enough memory") == std::string::npos) return 13;
        }
        if (!testsupport::liftAddressSpaceLimit()) return 10;
        TextureCache::shared().addImages(paths);
        for (const std::string& p : paths) {
            if (TextureCache::shared().cached(p) == nullptr) return 12;
        }
        return 0;
    };
    EXPECT_EXIT(std::_Exit(noPixels()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace engine
