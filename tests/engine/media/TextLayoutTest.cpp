/*
 * Checks how text is laid out into lines, sizes and a top-left point, and how that layout is then
 * drawn into a texture. The test character is one em wide and a line is as high as the font size,
 * so expected sizes are plain products of counts and the font size. Positions are in points with y
 * growing upwards from the bottom edge, while texture rows count down from the top. The fixture
 * empties the shared font cache around each test, so no test depends on fonts loaded by another.
 */
#include "engine/media/TextLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/base/Ref.h"
#include "engine/media/Font.h"
#include "engine/media/FontCache.h"
#include "engine/media/Texture.h"
#include "tests/engine/media/FontFixtures.h"
#include "tests/engine/media/MediaTestSupport.h"

namespace engine {
namespace {

const std::string kA = "\xE3\x81\x82";  // あ, one em wide in the test font

// Counts copies, not bytes: kA is three bytes in UTF-8, so n copies are n ems wide but 3n bytes
// long. Zero copies give an empty string.
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

class TextLayoutTest : public test::MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        FontCache::shared().clear();
    }
    void TearDown() override {
        // Runs before the base class's TearDown, the reverse of the order in SetUp.
        FontCache::shared().clear();
        MediaTest::TearDown();
    }
    const Font& font(float size) {
        Font* f = FontCache::shared().font(test::kMinchoPath, size);
        EXPECT_NE(f, nullptr);
        return *f;
    }
};

TEST_F(TextLayoutTest, UnboxedTextIsSizedByItsLongestLineAndItsLineCount) {
    struct Case {
        const char* name;
        std::string text;
        // One more than the number of breaks, except that empty text has no line at all.
        int lines;
        int widestEms;  // all full-width characters here
    };
    const std::vector<Case> cases = {
        {"one line", repeat(kA, 12), 1, 12},
        {"two lines, the second longer", kA + "\n" + repeat(kA, 3), 2, 3},
        {"a run of breaks gives empty lines", kA + "\n\n\n" + kA + kA, 4, 2},
        {"a trailing break gives an empty last line", kA + "\n", 2, 1},
        {"only breaks", "\n\n", 3, 0},
        {"empty text", "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A zero Size means no box, so the content takes its size from the text.
        const TextLayout layout = layoutText(font(28), c.text, Size(), TextHAlign::Left, TextVAlign::Top);
        EXPECT_EQ(static_cast<int>(layout.lines.size()), c.lines);
        // For the second case, 3 ems and 2 lines at 28 points give 84 x 56. Text of breaks only
        // has height but no width: 0 x 84.
        EXPECT_EQ(layout.contentSize, Size(28.0f * static_cast<float>(c.widestEms), 28.0f * static_cast<float>(c.lines)));
        EXPECT_EQ(layout.textSize, layout.contentSize);
        EXPECT_EQ(layout.textTopLeft, Vec2(0, layout.contentSize.height));
    }
}

TEST_F(TextLayoutTest, BoxedTextIsTheBoxAndAlignsInIt) {
    // Two lines of 2 and 4 ems at 25 points: 100 x 50 points of text in a 300 x 200 box.
    const std::string text = kA + kA + "\n" + repeat(kA, 4);
    struct Case {
        TextHAlign h;
        TextVAlign v;
        Vec2 topLeft;
    };
    // The free space is 200 points across and 150 up. Centring puts the left edge at 200 / 2 = 100
    // and the top at 200 - 150 / 2 = 125. At the bottom, the top edge is at the text's own height,
    // 50.
    const std::vector<Case> cases = {
        {TextHAlign::Left, TextVAlign::Top, Vec2(0, 200)},       {TextHAlign::Center, TextVAlign::Top, Vec2(100, 200)},
        {TextHAlign::Right, TextVAlign::Top, Vec2(200, 200)},    {TextHAlign::Left, TextVAlign::Center, Vec2(0, 125)},
        {TextHAlign::Center, TextVAlign::Center, Vec2(100, 125)}, {TextHAlign::Right, TextVAlign::Bottom, Vec2(200, 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "h " << static_cast<int>(c.h) << " v " << static_cast<int>(c.v));
        const TextLayout layout = layoutText(font(25), text, Size(300, 200), c.h, c.v);
        EXPECT_EQ(layout.contentSize, Size(300, 200));
        EXPECT_EQ(layout.textSize, Size(100, 50));
        EXPECT_EQ(layout.textTopLeft, c.topLeft);
    }
    // The box holds whatever the text: empty, or far taller than the box (not clipped).
    EXPECT_EQ(layoutText(font(25), "", Size(300, 200), TextHAlign::Center, TextVAlign::Center).contentSize,
              Size(300, 200));
    // 11 breaks make 12 lines, 12 * 25 = 300 points high and 25 wide. Centred, the left edge is
    // (300 - 25) / 2 = 137.5 and the top is (200 + 300) / 2 = 250.
    const TextLayout tall =
        layoutText(font(25), repeat(kA + "\n", 11) + kA, Size(300, 200), TextHAlign::Center, TextVAlign::Center);
    EXPECT_EQ(tall.contentSize, Size(300, 200));
    EXPECT_EQ(tall.textSize.height, 300.0f);
    EXPECT_EQ(tall.textTopLeft, Vec2(137.5f, 250.0f));  // 50 above the box's top
}

TEST_F(TextLayoutTest, FiftyTwoLinesAtSizeTwentyFiveFitTheEndingBox) {
    // 14 lines of text and 51 breaks, mostly in runs, as in the closing credits.
    std::string text;
    // The first 12 lines add 4 breaks each, the next adds 3 and the last none: 48 + 3 = 51.
    for (int line = 0; line < 14; ++line) {
        text += repeat(kA, 15);
        if (line < 12) text += "\n\n\n\n";
        if (line == 12) text += "\n\n\n";
    }
    ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 51);
    const TextLayout layout = layoutText(font(25), text, Size(480, 1402), TextHAlign::Center, TextVAlign::Center);
    ASSERT_EQ(layout.lines.size(), 52u);
    EXPECT_EQ(layout.contentSize, Size(480, 1402));
    EXPECT_LE(layout.textSize.height, 1402.0f);
    // Leaves each line at most 1402 / 52, about 26.9 points, so a font with taller lines at this
    // size fails here.
    EXPECT_LE(font(25).lineHeightPoints() * 52.0f, 1402.0f);
    // With y upwards, the block's bottom is its top minus its height, which must not fall below 0.
    EXPECT_GE(layout.textTopLeft.y, layout.textSize.height);  // the whole block inside the box
    EXPECT_LE(layout.textTopLeft.y, 1402.0f);
}

// Columns and rows of the texture that hold any ink.
struct InkBox {
    // The minimums start above any real column or row and the maximums below, so the first inked
    // pixel sets all four. Without ink maxX stays -1, which callers test for.
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
};

// Scans rows from rowFrom up to but not including rowTo. Both must lie within the texture, as
// nothing here checks them.
InkBox inkIn(const Texture& t, int rowFrom, int rowTo) {
    InkBox box;
    for (int y = rowFrom; y < rowTo; ++y) {
        for (int x = 0; x < t.pixelWidth(); ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(t.pixelWidth()) +
                                   static_cast<std::size_t>(x)) * 4;
            // The fourth byte of a pixel is its alpha. Only pixels more than half opaque count as
            // ink, so faint glyph edges do not widen the box.
            if (t.pixels()[i + 3] > 128) {
                box.minX = std::min(box.minX, x);
                box.maxX = std::max(box.maxX, x);
                box.minY = std::min(box.minY, y);
                box.maxY = std::max(box.maxY, y);
            }
        }
    }
    return box;
}

TEST_F(TextLayoutTest, RendersWhiteGlyphsAtTwoPixelsPerPointWithEachLineAligned) {
    const std::string text = kA + "\n\n" + repeat(kA, 3);
    for (TextHAlign align : {TextHAlign::Left, TextHAlign::Center, TextHAlign::Right}) {
        SCOPED_TRACE(static_cast<int>(align));
        // Without a box the block is as wide as its widest line, 3 ems, so the alignment shows
        // only in where the one-em line sits.
        const TextLayout layout = layoutText(font(25), text, Size(), align, TextVAlign::Top);
        RefPtr<Texture> texture(renderTextTexture(font(25), layout, align));
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->pixelWidth(), 150);  // 3 ems of 50 pixels
        EXPECT_EQ(texture->pixelHeight(), 150);  // 3 lines of 50 pixels
        EXPECT_EQ(texture->contentSize(), layout.textSize);
        // Colour must be white even in fully transparent pixels; the glyph shapes are in the alpha
        // alone.
        for (std::size_t i = 0; i < texture->pixels().size(); i += 4) {
            ASSERT_EQ(texture->pixels()[i], 255);
            ASSERT_EQ(texture->pixels()[i + 1], 255);
            ASSERT_EQ(texture->pixels()[i + 2], 255);
        }
        const InkBox first = inkIn(*texture, 0, 50);
        const InkBox empty = inkIn(*texture, 50, 100);
        const InkBox third = inkIn(*texture, 100, 150);
        EXPECT_EQ(empty.maxX, -1) << "the empty line has no ink";
        // Stops here if a line has no ink, since the minimums compared below would still hold
        // their starting values.
        ASSERT_GE(first.maxX, 0);
        ASSERT_GE(third.maxX, 0);
        // A span over 100 pixels cannot fit in two 50-pixel cells, so the ink must reach from the
        // first glyph's cell into the third's.
        EXPECT_GT(third.maxX - third.minX, 100);
        // The one-em line sits in the first, middle or last 50 pixels.
        const int column = align == TextHAlign::Left ? 0 : align == TextHAlign::Center ? 50 : 100;
        EXPECT_GE(first.minX, column);
        EXPECT_LT(first.maxX, column + 50);
    }
    // Empty text lays out to no lines and a zero size, so rendering gives null instead of an empty
    // texture.
    EXPECT_EQ(renderTextTexture(font(25), layoutText(font(25), "", Size(), TextHAlign::Left, TextVAlign::Top),
                                TextHAlign::Left),
              nullptr);
}

}  // namespace
}  // namespace engine
