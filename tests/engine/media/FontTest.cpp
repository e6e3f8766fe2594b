/*
 * Checks the engine's fonts against SDL_ttf opened directly on the same files: pixel size, text
 * width, line height, sharing in the cache, and how files that cannot be used are reported. Points
 * passed to the cache become twice as many pixels, so reference faces are opened at double the
 * point size. Paths come from the fixture's directory or from fonts installed on the system.
 */
#include "engine/media/Font.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/media/FontCache.h"
#include "engine/services/Files.h"
#include "tests/engine/media/FontFixtures.h"
#include "tests/engine/media/LogCapture.h"
#include "tests/engine/media/MediaTestSupport.h"
#include "tests/support/UnreadableFiles.h"

namespace engine {
namespace {

using test::kMinchoPath;
using test::kProportionalMinchoPath;
using test::readBytes;
using test::writeBytes;

// Mixed widths: full-width kana and kanji, ASCII digits and letters.
const std::string kMixed = "12OK\xE3\x81\x82\xE9\xAB\x98iW";  // "12OKあ高iW"

class FontTest : public test::MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        // The cache is one shared object, so a face left by another test would upset the
        // openCount() checks and could hide a failed load.
        FontCache::shared().clear();
    }
    void TearDown() override {
        FontCache::shared().clear();
        MediaTest::TearDown();
    }
};

// SDL_ttf measured directly, at the pixel size the engine must use.
int referenceWidth(const std::string& path, int pixelSize, const std::string& text) {
    // The collection test measures here before it asks the engine for a font, so SDL_ttf may not
    // be running yet.
    if (TTF_WasInit() == 0) {
        EXPECT_EQ(TTF_Init(), 0);
    }
    TTF_Font* font = TTF_OpenFontIndex(path.c_str(), pixelSize, 0);
    EXPECT_NE(font, nullptr) << path;
    // ASSERT macros work only in functions returning void, so a failed open leaves by hand with
    // -1, which no real width equals.
    if (font == nullptr) return -1;
    int w = 0;
    int h = 0;
    EXPECT_EQ(TTF_SizeUTF8(font, text.c_str(), &w, &h), 0);
    TTF_CloseFont(font);
    return w;
}

TEST_F(FontTest, RasterisesAtTwoPixelsPerPointWithTheFontsOwnMetrics) {
    FontCache& cache = FontCache::shared();
    Font* font = cache.font(kMinchoPath, 28);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->pixelSize(), 56);
    EXPECT_EQ(font->lineWidthPixels(kMixed), referenceWidth(kMinchoPath, 56, kMixed));
    EXPECT_FLOAT_EQ(font->lineWidthPoints(kMixed), static_cast<float>(referenceWidth(kMinchoPath, 56, kMixed)) / 2);
    // The game's font has a line skip of exactly one em: 28 points a line at size 28.
    EXPECT_FLOAT_EQ(font->lineHeightPoints(), 28.0f);
    // The cap leaves this font alone: one em is 56 pixels, below the floor(1.075 * 56) = 60
    // allowed.
    EXPECT_LE(font->lineHeightPoints(), 28.0f * Font::kMaxLineHeightEm);
}

TEST_F(FontTest, TheGamesFontCoversTheCharactersItsTextsUse) {
    // Digits, "O" and "K", kana, the punctuation and marks the sentences use, and kanji up to the
    // highest code point among them; a missing glyph would show as a box.
    const std::uint32_t codePoints[] = {'0', '9', 'O', 'K', 0x3001, 0x3005, 0x30FB, 0x30FC,
                                        0x3042, 0x3093, 0x30A2, 0x30F3, 0x4E00, 0x9AD8};
    if (TTF_WasInit() == 0) {
        ASSERT_EQ(TTF_Init(), 0);
    }
    TTF_Font* font = TTF_OpenFontIndex(kMinchoPath.c_str(), 56, 0);
    ASSERT_NE(font, nullptr);
    for (std::uint32_t c : codePoints) {
        EXPECT_NE(TTF_GlyphIsProvided32(font, c), 0) << std::hex << "U+" << c;
    }
    TTF_CloseFont(font);
}

TEST_F(FontTest, ALooseLineSkipIsCappedSoFiftyTwoLinesFitTheEndingBox) {
    if (TTF_WasInit() == 0) {
        ASSERT_EQ(TTF_Init(), 0);
    }
    TTF_Font* reference = TTF_OpenFontIndex(test::kLooseLineFontPath.c_str(), 50, 0);
    ASSERT_NE(reference, nullptr);
    const int lineSkip = TTF_FontLineSkip(reference);
    TTF_CloseFont(reference);
    // Without a skip this large the test would prove nothing: 53 pixels or fewer would pass with
    // no cap at all. An uncapped 55 pixels is 27.5 points, and 52 such lines need 1430.
    ASSERT_GT(lineSkip, 54) << "the reference font no longer has a loose line skip";

    Font* font = FontCache::shared().font(test::kLooseLineFontPath, 25);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->lineHeightPixels(), 53);  // floor(1.075 em of 50 pixels)
    // 53 pixels are 26.5 points, so 52 lines take 1378 points.
    EXPECT_LE(font->lineHeightPoints() * 52.0f, 1402.0f);
}

TEST_F(FontTest, CacheSharesOneFacePerFileAndSize) {
    FontCache& cache = FontCache::shared();
    Font* a = cache.font(kMinchoPath, 25);
    EXPECT_EQ(cache.font(kMinchoPath, 25), a);
    Font* b = cache.font(kMinchoPath, 70);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b, a);
    EXPECT_EQ(b->pixelSize(), 140);
    // Three requests, two faces: the repeated size 25 must not open a second one.
    EXPECT_EQ(cache.openCount(), 2);
}

TEST_F(FontTest, MissingOrBrokenFontGivesNullAndOneLogLineNamingThePath) {
    // This file exists but holds no font header, so it fails while being parsed; the missing one
    // fails while being opened.
    writeBytes(path("broken.ttc"), std::vector<std::uint8_t>(2000, 0x5A));
    for (const std::string& name : {std::string("missing.ttf"), std::string("broken.ttc")}) {
        SCOPED_TRACE(name);
        test::LogCapture log;
        EXPECT_EQ(FontCache::shared().font(path(name), 28), nullptr);
        ASSERT_EQ(log.warnings().size(), 1u);
        EXPECT_NE(log.warnings()[0].find(name), std::string::npos) << log.warnings()[0];
    }
}

TEST_F(FontTest, UnreadableFontGivesNullAndOneLogLineNamingThePath) {
    testsupport::BlockingWatchdog watchdog;
    for (const testsupport::UnreadableFile& file :
         testsupport::makeUnreadableFiles(path("damaged"), "HGRME.TTC")) {
        SCOPED_TRACE(file.kind);
        test::LogCapture log;
        EXPECT_EQ(FontCache::shared().font(file.path, 28), nullptr);
        ASSERT_EQ(log.warnings().size(), 1u);
        EXPECT_NE(log.warnings()[0].find(file.path), std::string::npos) << log.warnings()[0];
    }
    // A refused file must not be counted as an open face.
    EXPECT_EQ(FontCache::shared().openCount(), 0);
}

TEST_F(FontTest, OpensFaceZeroOfACollectionOrAPlainFontUnderTheCollectionsName) {
    // Under the resource name the game uses, three kinds of file; face 0 is always the one used.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::string faceZero;
    };
    const std::vector<Case> cases = {
        {"plain font", readBytes(kMinchoPath), kMinchoPath},
        {"collection of one", test::makeCollection({kMinchoPath}), kMinchoPath},
        {"collection of two", test::makeCollection({kProportionalMinchoPath, kMinchoPath}), kProportionalMinchoPath},
    };
    // Restores the shared resource directory even when an ASSERT returns early. It must be built
    // before setResourceDir() below, because it reads the old value on construction.
    struct ResourceDirGuard {
        std::string previous = Files::shared().resourceDir();
        ~ResourceDirGuard() { Files::shared().setResourceDir(previous); }
    } guard;
    Files::shared().setResourceDir(path("resources"));
    std::filesystem::create_directories(path("resources/Font"));
    const std::string sample = "iiiWWW\xE3\x81\x82";  // the two faces differ in the Latin widths
    // If both faces gave the same width, the comparison in the loop could not tell which one was
    // opened.
    ASSERT_NE(referenceWidth(kMinchoPath, 56, sample), referenceWidth(kProportionalMinchoPath, 56, sample));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rewrites the same path at the same size, so without this the cache would hand
        // back the previous case's face.
        FontCache::shared().clear();
        writeBytes(path("resources/Font/HGRME.TTC"), c.bytes);
        Font* font = FontCache::shared().font("Font/HGRME.TTC", 28);
        ASSERT_NE(font, nullptr);
        // In the collection of two the proportional face comes first, so its width is expected;
        // opening face 1 would give the full-width font's instead.
        EXPECT_EQ(font->lineWidthPixels(sample), referenceWidth(c.faceZero, 56, sample));
    }
}

}  // namespace
}  // namespace engine
