/*
 * Checks the size, placement, drawing and missing-font behaviour of text labels with a real
 * Japanese font. Unboxed labels are measured against SDL_ttf directly, while boxed ones must keep
 * their box whatever the text. Points are half of pixels throughout, so fonts are opened at twice
 * the point size and the measures halved again. The fixture empties the shared font cache around
 * each test, so that no font carries over from one to the next.
 */
#include "engine/scene/Label.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/base/Ref.h"
#include "engine/media/FontCache.h"
#include "engine/media/Texture.h"
#include "engine/scene/DrawList.h"
#include "tests/engine/media/FontFixtures.h"
#include "tests/engine/media/LogCapture.h"
#include "tests/engine/media/MediaTestSupport.h"

namespace engine {
namespace {

using test::kMinchoPath;

// Twelve full-width characters, the widest sentence the game shows.
const std::string kSentence =
    "\xE7\xA7\x81\xE3\x81\xAF\xE4\xBB\x8A\xE3\x80\x81\xE7\xA9\xBA\xE3\x82\x92\xE9\xA3\x9B\xE3\x81"
    "\xB6\xE3\x83\xBB\xE3\x83\xBC\xE3\x80\x85\xE9\xAB\x98";  // 私は今、空を飛ぶ・ー々高
const std::string kShort = "\xE3\x81\xAF\xE3\x81\x84";      // はい
const std::string kTheEnd = "\xE3\x81\x8A\xE3\x81\x97\xE3\x81\xBE\xE3\x81\x84";  // おしまい

// SDL_ttf's own measure of one line, in points at 2 pixels per point.
Size referenceSize(const std::string& text, float sizePoints) {
    if (TTF_WasInit() == 0) {
        EXPECT_EQ(TTF_Init(), 0);
    }
    // The size is doubled to pixels before the cast: 28 points open the font at 56.
    TTF_Font* font = TTF_OpenFontIndex(kMinchoPath.c_str(), static_cast<int>(sizePoints * 2), 0);
    EXPECT_NE(font, nullptr);
    // A failed EXPECT does not end the function, so a null font has to be turned away here before
    // it is measured.
    if (font == nullptr) return Size();
    int w = 0;
    int h = 0;
    EXPECT_EQ(TTF_SizeUTF8(font, text.c_str(), &w, &h), 0);
    const int lineSkip = TTF_FontLineSkip(font);
    TTF_CloseFont(font);
    // The height is the font's line skip and not the measured h, since a label counts whole lines.
    return Size(static_cast<float>(w) / 2.0f, static_cast<float>(lineSkip) / 2.0f);
}

LabelDef sentenceDef(const std::string& text) {
    LabelDef def;
    def.text = text;
    def.fontPath = kMinchoPath;
    def.fontSize = 28;
    return def;
}

// The closing credits: 14 lines of text and 51 breaks, mostly in runs of empty lines.
std::string endingText() {
    std::string text;
    for (int line = 0; line < 14; ++line) {
        text += line % 3 == 0 ? kSentence : kShort;
        // Twelve lines with four breaks and one with three give 12 * 4 + 3 = 51 breaks; the last
        // line has none, so the text has 52 lines.
        if (line < 12) text += "\n\n\n\n";
        if (line == 12) text += "\n\n\n";
    }
    return text;
}

class LabelTest : public test::MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        FontCache::shared().clear();
    }
    void TearDown() override {
        // Pending releases run first, while the font cache and the base fixture are still in
        // place.
        drainDeferredReleases();
        FontCache::shared().clear();
        MediaTest::TearDown();
    }
};

TEST_F(LabelTest, UnboxedSizeIsTheFontsMetricsForJapaneseText) {
    struct Case {
        std::string text;
        float size;
    };
    for (const Case& c : {Case{kSentence, 28}, Case{kTheEnd, 70}, Case{kShort + "12OK", 28}}) {
        SCOPED_TRACE(c.text);
        LabelDef def = sentenceDef(c.text);
        def.fontSize = c.size;
        RefPtr<Label> label(Label::create(def));
        ASSERT_TRUE(label);
        EXPECT_EQ(label->contentSize(), referenceSize(c.text, c.size));
        EXPECT_EQ(label->string(), c.text);
    }
    // The widest sentence is 12 ems of 28 points.
    RefPtr<Label> label(Label::create(sentenceDef(kSentence)));
    EXPECT_EQ(label->contentSize(), Size(336, 28));
}

TEST_F(LabelTest, ChangingTheTextChangesTheSizeAndKeepsTheRest) {
    RefPtr<Label> label(Label::create(sentenceDef(kShort)));
    // Anchored at the middle of its left edge, the label grows to the right and equally up and
    // down: with a height of 56 it spans 786 to 842 around y = 814.
    label->setAnchorPoint(Vec2(0.0f, 0.5f));
    label->setPosition(15, 814);
    label->setColor(Color3B::BLACK);
    label->setOpacity(0);
    EXPECT_EQ(label->contentSize(), Size(56, 28));

    label->setString(kSentence + "\n" + kShort);
    // The width is that of the longest line, 12 * 28 = 336, and the height is two lines of 28. The
    // texture is twice as wide in pixels, 672.
    EXPECT_EQ(label->contentSize(), Size(336, 56));
    EXPECT_EQ(label->boundingBox().getMinX(), 15.0f);  // the left end stays put
    EXPECT_EQ(label->boundingBox().getMidY(), 814.0f);
    EXPECT_EQ(label->color(), Color3B::BLACK);
    EXPECT_EQ(label->opacity(), 0);
    EXPECT_EQ(label->anchorPoint(), Vec2(0.0f, 0.5f));
    ASSERT_NE(label->texture(), nullptr);
    EXPECT_EQ(label->texture()->pixelWidth(), 672);

    label->setString("");
    // Empty text leaves no texture at all, so code that uses texture() must expect null.
    EXPECT_EQ(label->contentSize(), Size(0, 0));
    EXPECT_EQ(label->texture(), nullptr);
}

TEST_F(LabelTest, BoxedSizeIsTheBoxWhateverTheText) {
    const std::string ending = endingText();
    ASSERT_EQ(std::count(ending.begin(), ending.end(), '\n'), 51);
    LabelDef def = sentenceDef(ending);
    def.fontSize = 25;
    def.box = Size(480, 1402);
    def.hAlign = TextHAlign::Center;
    def.vAlign = TextVAlign::Center;
    RefPtr<Label> label(Label::create(def));
    EXPECT_EQ(label->contentSize(), Size(480, 1402));

    // All 52 lines fit the box: the drawn text lies inside it, centred both ways.
    EXPECT_LE(label->lineHeightPoints(), 1402.0f / 52.0f);
    const Rect text = label->textRect();
    EXPECT_GE(text.getMinY(), 0.0f);
    EXPECT_LE(text.getMaxY(), 1402.0f);
    EXPECT_FLOAT_EQ(text.size.height, 52 * label->lineHeightPoints());
    // The middle of the box is (240, 701); half a point of slack allows for text placed on whole
    // pixels.
    EXPECT_NEAR(text.getMidY(), 701.0f, 0.5f);
    EXPECT_NEAR(text.getMidX(), 240.0f, 0.5f);

    // The order matters: the doubled text comes last and stays set for the checks after the loop.
    // Its 102 breaks make 103 lines.
    for (const std::string& other : {std::string(), kShort, ending + ending}) {
        label->setString(other);
        EXPECT_EQ(label->contentSize(), Size(480, 1402));
    }
    // 103 lines overflow the box on both sides and are drawn all the same (no clipping).
    EXPECT_LT(label->textRect().getMinY(), 0.0f);
    EXPECT_GT(label->textRect().getMaxY(), 1402.0f);
    EXPECT_EQ(label->texture()->contentSize().height, label->textRect().size.height);
}

TEST_F(LabelTest, DrawsItsTextTintedByItsColourAndOpacity) {
    RefPtr<Label> label(Label::create(sentenceDef(kTheEnd)));
    EXPECT_EQ(label->color(), Color3B::WHITE);
    EXPECT_EQ(label->anchorPoint(), Vec2(0.5f, 0.5f)) << "placed by its centre by default";
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(100, 200);
    label->setOpacity(128);
    DrawList list;
    label->visit(list, AffineTransform::identity());
    ASSERT_EQ(list.quads().size(), 1u);
    const DrawQuad& quad = list.quads()[0];
    EXPECT_EQ(quad.texture, label->texture());
    EXPECT_EQ(quad.color, Color3B::WHITE);
    EXPECT_EQ(quad.opacity, 128);
    EXPECT_EQ(quad.corners[0], Vec2(100, 200));
    // Corner 2 lies opposite corner 0: four characters of 28 points make 112, so the label ends at
    // (100 + 112, 200 + 28).
    EXPECT_EQ(quad.corners[2], Vec2(212, 228));

    label->setColor(Color3B{10, 20, 30});
    // Without this the quad of the first visit would still be in the list, and the count of one
    // could not vouch for the second visit.
    list.clear();
    label->visit(list, AffineTransform::identity());
    ASSERT_EQ(list.quads().size(), 1u);
    EXPECT_EQ(list.quads()[0].color, (Color3B{10, 20, 30}));
}

TEST_F(LabelTest, MissingFontGivesAnEmptyLabelAndOneLogLine) {
    // The capture has to exist before the label is created, as the warning is logged during
    // creation.
    test::LogCapture log;
    LabelDef def = sentenceDef(kSentence);
    def.fontPath = path("Font/HGRME.TTC");
    RefPtr<Label> label(Label::create(def));
    // A missing font does not make create fail: the caller gets a label of zero size that draws no
    // quads and still stores the text it is given.
    ASSERT_TRUE(label);
    EXPECT_EQ(label->contentSize(), Size());
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_NE(log.warnings()[0].find("HGRME.TTC"), std::string::npos);
    DrawList list;
    label->visit(list, AffineTransform::identity());
    EXPECT_TRUE(list.quads().empty());
    label->setString(kShort);
    EXPECT_EQ(label->string(), kShort);
}

}  // namespace
}  // namespace engine
