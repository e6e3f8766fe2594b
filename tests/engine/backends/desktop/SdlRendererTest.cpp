/*
 * Draws small scenes through the SDL renderer and reads the resulting pixels back. A test builds
 * sprites or labels in a fresh scene, runs frames, then samples points given in design coordinates
 * through pixelAt or in surface pixels through pixel. Expected colours are worked out from
 * positions, z order, opacity and fade progress. The sampling comes after runFrames, since changes
 * to nodes show only in the next drawn frame.
 */
#include "engine/backends/desktop/SdlRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Ref.h"
#include "engine/media/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/support/PixelTest.h"

namespace engine {
namespace {

using testsupport::near;
using testsupport::Rgb;

const Rgb kBlack{0, 0, 0};
const Rgb kRed{255, 0, 0};
const Rgb kGreen{0, 255, 0};
const Rgb kBlue{0, 0, 255};
const std::string kMinchoPath = "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf";

class SdlRendererTest : public testsupport::PixelTest {
protected:
    // A white picture of the given size in points, tinted.
    Sprite* solid(float widthPoints, float heightPoints, Color3B color) {
        // The counter gives each picture its own path, so two solids of different sizes never
        // share one. Pictures have two pixels per point: 64x48 points need a 128x96 picture.
        const std::string path = "test/solid-" + std::to_string(m_pictures++) + ".png";
        addTestPicture(path, static_cast<int>(widthPoints * 2), static_cast<int>(heightPoints * 2));
        Sprite* sprite = Sprite::create(path);
        sprite->setColor(color);
        return sprite;
    }
    // The box (in surface pixels, right and bottom exclusive) around the pixels that differ from black.
    struct PixelBox {
        // The box starts inside out, so the first lit pixel sets all four edges. When nothing is
        // lit it stays that way with count 0, so callers check count before trusting the edges.
        int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
    };
    PixelBox litPixels() {
        PixelBox box;
        for (int row = 0; row < surfaceHeight(); ++row) {
            for (int column = 0; column < surfaceWidth(); ++column) {
                // Anything not exactly black counts, including the faint pixels at the rim of a
                // glyph.
                if (pixel(column, row) == kBlack) continue;
                ++box.count;
                box.left = std::min(box.left, column);
                box.top = std::min(box.top, row);
                box.right = std::max(box.right, column + 1);
                box.bottom = std::max(box.bottom, row + 1);
            }
        }
        return box;
    }

    int m_pictures = 0;
};

// The box follows from anchor and scaled size. With anchor (0.5, 0.5) and scale 2 the sprite is
// 128x96 points, so its left edge is 200 - 64 = 136 and its bottom 320 - 48 = 272. Sampling two
// points away from the edges keeps pixel rounding there out of the result.
TEST_F(SdlRendererTest, SpriteCoversTheBoxItsAnchorPositionAndScaleGive) {
    struct Case {
        Vec2 anchor;
        float scale;
    };
    const Case cases[] = {{{0, 0}, 1}, {{0.5f, 0.5f}, 1}, {{1, 1}, 1}, {{0, 1}, 1}, {{0.5f, 0.5f}, 2}, {{1, 0}, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "anchor " << c.anchor << " scale " << c.scale);
        Scene* scene = runEmptyScene();
        Sprite* sprite = solid(64, 48, Color3B{255, 0, 0});
        sprite->setAnchorPoint(c.anchor);
        sprite->setScale(c.scale);
        sprite->setPosition(200, 320);
        scene->addChild(sprite);
        runFrames(1);
        const float w = 64 * c.scale;
        const float h = 48 * c.scale;
        const float left = 200 - c.anchor.x * w;
        const float bottom = 320 - c.anchor.y * h;
        // Two points in from each edge is the sprite; two points out is the black background.
        for (const Vec2 inside : {Vec2(left + 2, bottom + 2), Vec2(left + w - 2, bottom + h - 2),
                                  Vec2(left + 2, bottom + h - 2), Vec2(left + w - 2, bottom + 2)}) {
            EXPECT_EQ(pixelAt(inside), kRed) << "at " << inside;
        }
        for (const Vec2 outside : {Vec2(left - 2, bottom + h / 2), Vec2(left + w + 2, bottom + h / 2),
                                   Vec2(left + w / 2, bottom - 2), Vec2(left + w / 2, bottom + h + 2)}) {
            EXPECT_EQ(pixelAt(outside), kBlack) << "at " << outside;
        }
        scene->removeChild(sprite);
    }
}

TEST_F(SdlRendererTest, HigherZDrawsOnTopAndEqualZKeepsTheOrderOfAddition) {
    Scene* scene = runEmptyScene();
    Sprite* red = solid(100, 100, Color3B{255, 0, 0});
    Sprite* green = solid(100, 100, Color3B{0, 255, 0});
    Sprite* blue = solid(100, 100, Color3B{0, 0, 255});
    red->setPosition(200, 400);
    green->setPosition(150, 400);  // left of red, under it by z although added later
    blue->setPosition(250, 400);   // right of red, same z, added later: on top
    scene->addChild(red, 1);
    scene->addChild(green, 0);
    scene->addChild(blue, 1);
    runFrames(1);
    // All three boxes span y 350..450; in x green spans 100..200, red 150..250 and blue 200..300.
    // So 110 sees green alone, 170 green and red, 230 red and blue, and 290 blue alone.
    EXPECT_EQ(pixelAt(110, 400), kGreen);
    EXPECT_EQ(pixelAt(170, 400), kRed) << "z 1 over z 0";
    EXPECT_EQ(pixelAt(230, 400), kBlue) << "same z: the later child on top";
    EXPECT_EQ(pixelAt(290, 400), kBlue);

    // A negative z goes under the parent's own drawing.
    Sprite* under = solid(40, 40, Color3B{255, 255, 255});
    under->setPosition(100, 100);
    // A child's position counts from its parent's bottom left corner, here (150, 350). The square
    // is therefore centred on (250, 450), and (245, 445) lies within it, red and blue at once.
    red->addChild(under, -1);  // red's box spans 0..100, so (100, 100) is its top right corner
    Sprite* over = solid(40, 40, Color3B{255, 255, 255});
    over->setPosition(0, 0);
    red->addChild(over, 1);
    runFrames(1);
    // Blue wins because children are drawn along with their parent: a whole subtree comes before
    // the next sibling, whatever z its members have among themselves.
    EXPECT_EQ(pixelAt(245, 445), kBlue) << "a child under red is also under blue";
    EXPECT_EQ(pixelAt(160, 360), Rgb({255, 255, 255})) << "a child over red at its bottom left";
}

TEST_F(SdlRendererTest, OpacityBlendsTheNodesOwnDrawingOnly) {
    Scene* scene = runEmptyScene();
    Sprite* red = solid(100, 100, Color3B{255, 0, 0});
    red->setPosition(240, 400);
    scene->addChild(red);
    Sprite* veil = solid(100, 100, Color3B{255, 255, 255});
    veil->setPosition(290, 400);  // half over red, half over the black background
    veil->setOpacity(128);
    scene->addChild(veil);
    Sprite* child = solid(20, 20, Color3B{0, 0, 255});
    child->setPosition(80, 80);  // in the veil's top right quarter, over the background
    veil->addChild(child);
    Sprite* hidden = solid(20, 20, Color3B{0, 255, 0});
    // Placed over red but left of the veil, which begins at x 240, so the sample there shows red
    // untouched by blending.
    hidden->setPosition(210, 400);
    hidden->setVisible(false);
    scene->addChild(hidden);
    runFrames(1);
    // Opacity 128 is about half. White over red keeps red at 255 and lifts the other channels to
    // about 128; over black all three come to about 128. near() allows for the rounding of the
    // blend.
    EXPECT_TRUE(near(pixelAt(260, 380), Rgb{255, 128, 128})) << pixelAt(260, 380);
    EXPECT_TRUE(near(pixelAt(320, 380), Rgb{128, 128, 128})) << pixelAt(320, 380);
    EXPECT_EQ(pixelAt(320, 430), kBlue) << "the parent's opacity does not pass to its child";
    EXPECT_EQ(pixelAt(210, 400), kRed) << "an invisible node draws nothing";

    // At opacity 0 the veil must leave no trace, so both earlier samples return to the plain
    // background and plain red.
    veil->setOpacity(0);
    runFrames(1);
    EXPECT_EQ(pixelAt(320, 380), kBlack);
    EXPECT_EQ(pixelAt(260, 380), kRed);
}

TEST_F(SdlRendererTest, FadeShowsBlackAtItsMiddle) {
    Scene* a = runEmptyScene();
    Sprite* red = solid(480, 960, Color3B{255, 0, 0});
    red->setAnchorPoint(Vec2(0, 0));
    a->addChild(red);
    runFrames(1);
    EXPECT_EQ(pixelAt(240, 400), kRed);

    Scene* b = Scene::create();
    Sprite* green = solid(480, 960, Color3B{0, 255, 0});
    green->setAnchorPoint(Vec2(0, 0));
    b->addChild(green);
    director().replaceSceneWithFade(0.7f, b);
    // Frame k of the fade (k = 0 is the request's frame) draws the cover at |21 - k| / 21 clear.
    for (int k = 0; k <= 42; ++k) {
        runFrames(1);
        SCOPED_TRACE(::testing::Message() << "fade frame " << k);
        if (k == 21) {
            // A coarse grid stands in for all 518400 pixels. Its steps do not land on the last row
            // or column, so the far corner is checked separately below.
            for (int row = 0; row < surfaceHeight(); row += 37) {
                for (int column = 0; column < surfaceWidth(); column += 29) {
                    ASSERT_EQ(pixel(column, row), kBlack) << "column " << column << " row " << row;
                }
            }
            ASSERT_EQ(pixel(0, 0), kBlack);
            ASSERT_EQ(pixel(surfaceWidth() - 1, surfaceHeight() - 1), kBlack);
        } else if (k == 0) {
            EXPECT_EQ(pixelAt(240, 400), kRed);
        } else if (k == 11) {
            EXPECT_TRUE(near(pixelAt(240, 400), Rgb{255 * 10 / 21, 0, 0}, 3)) << pixelAt(240, 400);
        } else if (k == 32) {
            EXPECT_TRUE(near(pixelAt(240, 400), Rgb{0, 255 * 11 / 21, 0}, 3)) << pixelAt(240, 400);
        } else if (k == 42) {
            EXPECT_EQ(pixelAt(240, 400), kGreen);
        }
    }
}

TEST_F(SdlRendererTest, LabelGlyphsLieInsideTheirBoxOnTheSideTheirAlignmentGives) {
    struct Case {
        TextHAlign align;
        const char* name;
    };
    for (const Case c : {Case{TextHAlign::Left, "left"}, Case{TextHAlign::Center, "centre"},
                         Case{TextHAlign::Right, "right"}}) {
        SCOPED_TRACE(c.name);
        Scene* scene = runEmptyScene();
        LabelDef def;
        def.text = "\xE5\xBA\x83\xE5\x91\x8A";  // two full-width characters
        def.fontPath = kMinchoPath;
        def.fontSize = 24;
        def.box = Size(240, 64);
        def.hAlign = c.align;
        def.vAlign = TextVAlign::Center;
        Label* label = Label::create(def);
        ASSERT_NE(label, nullptr);
        label->setPosition(240, 500);  // centred anchor: the box spans 120..360 by 468..532
        scene->addChild(label);
        runFrames(1);
        const PixelBox ink = litPixels();
        // Guards the edge checks: a box without ink keeps its starting values, which say nothing
        // about the text.
        ASSERT_GT(ink.count, 100) << "glyphs were drawn";
        // The view's y runs downwards, so the top left corner takes the larger design y. At 1.125
        // pixels per point the box spans rows 361.5 to 433.5; rounding outwards to 361 and 434
        // lets the partly covered edge rows hold ink.
        const Vec2 boxTopLeft = director().designToView(Vec2(120, 532));
        const Vec2 boxBottomRight = director().designToView(Vec2(360, 468));
        EXPECT_GE(ink.left, static_cast<int>(boxTopLeft.x));
        EXPECT_GE(ink.top, static_cast<int>(boxTopLeft.y));
        EXPECT_LE(ink.right, static_cast<int>(std::ceil(boxBottomRight.x)));
        EXPECT_LE(ink.bottom, static_cast<int>(std::ceil(boxBottomRight.y)));
        // Two 24-point characters are about 48 points (54 pixels) wide in a 240-point box.
        const float inkCentre = (static_cast<float>(ink.left + ink.right) / 2.0f) / director().pixelsPerPoint();
        // The text is about 48 points wide, so its centre lies 24 points in from the box's edge:
        // 120 + 24 = 144 on the left, 360 - 24 = 336 on the right. The tolerance leaves room for
        // the blank margins within the glyphs.
        const float expected = c.align == TextHAlign::Left ? 144.0f : c.align == TextHAlign::Center ? 240.0f : 336.0f;
        EXPECT_NEAR(inkCentre, expected, 6.0f);
        // Turns the rows, counted from the top, into points counted from the bottom: the surface
        // is 960 / 1.125 = 853.33 points high, from which the ink's middle is subtracted.
        const float inkMiddle = 960.0f / director().pixelsPerPoint() -
                                (static_cast<float>(ink.top + ink.bottom) / 2.0f) / director().pixelsPerPoint();
        EXPECT_NEAR(inkMiddle, 500.0f, 6.0f);
    }
}

// The design rectangle maps onto the surface at Wpx / 480 pixels per point with y = 0 on the
// bottom row; the rounded height's sub-point excess falls off the top.
TEST_F(SdlRendererTest, DesignHeightFillsTheSurfaceFromTheBottomRow) {
    struct Case {
        int width;
        int height;
        float visible;
    };
    // The visible height is height * 480 / width, rounded up: 960 * 480 / 540 = 853.33 becomes
    // 854, while the other sizes divide evenly.
    const Case cases[] = {{540, 960, 854},   {768, 1024, 640},  {640, 960, 720},
                          {800, 1280, 768},  {1080, 2160, 960}, {1080, 2340, 1040}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        restartOnSurface(c.width, c.height);
        EXPECT_EQ(visibleSize().height, c.visible);
        Scene* scene = runEmptyScene();
        Sprite* bottom = solid(480, 1, Color3B{255, 0, 0});
        bottom->setAnchorPoint(Vec2(0, 1));
        // The height of 0.9 keeps the strip thin at every scale. At 1.125 pixels per point it
        // reaches 1.01 pixels up, at 2.25 it reaches 2.03, so the bottom row is lit and the third
        // row from the bottom stays black.
        bottom->setPosition(0, 0.9f);  // the strip 0.9 points above y = 0
        scene->addChild(bottom);
        Sprite* top = solid(480, 2, Color3B{0, 255, 0});
        top->setAnchorPoint(Vec2(0, 1));
        // Two points leave enough after the rounding excess is cut off. On 540x960 the sprite's
        // top lies 0.75 pixels above the surface, so 1.5 of its 2.25 pixels remain and cover row
        // 0.
        top->setPosition(0, c.visible);  // the top two points of the visible height
        scene->addChild(top);
        runFrames(1);
        // The first, middle and last columns show that the 480-point width also reaches both
        // sides.
        for (int column : {0, c.width / 2, c.width - 1}) {
            EXPECT_EQ(pixel(column, c.height - 1), kRed) << "y = 0 is the bottom row";
            EXPECT_EQ(pixel(column, c.height - 3), kBlack);
            EXPECT_EQ(pixel(column, 0), kGreen) << "the visible height reaches the top row";
        }
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;
        ASSERT_TRUE(pixels().readPixels(width, height, rgba));
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

TEST_F(SdlRendererTest, ScreenshotIsAnRgbPngOfTheLastFrame) {
    const std::string path = writableDir() + "shot.png";
    EXPECT_FALSE(pixels().saveScreenshot(path)) << "nothing drawn yet";
    Scene* scene = runEmptyScene();
    Sprite* red = solid(40, 40, Color3B{255, 0, 0});
    red->setAnchorPoint(Vec2(0, 0));
    scene->addChild(red);
    runFrames(1);
    ASSERT_TRUE(pixels().saveScreenshot(path));
    RefPtr<Image> image(Image::create());
    ASSERT_TRUE(image->initWithImageFile(path));
    ASSERT_EQ(image->width(), 540);
    ASSERT_EQ(image->height(), 960);
    // The loaded image is read as four bytes per pixel, 540 pixels to a row, from the top row
    // down. The 40-point square is 45 pixels wide and high in the bottom left corner, so column
    // 10, row 950 falls in it.
    const auto at = [&](int column, int row) {
        const std::size_t i = (static_cast<std::size_t>(row) * 540 + static_cast<std::size_t>(column)) * 4;
        return Rgb{image->pixels()[i], image->pixels()[i + 1], image->pixels()[i + 2]};
    };
    EXPECT_EQ(at(10, 950), kRed);
    EXPECT_EQ(at(100, 100), kBlack);
    // A missing folder makes the save fail and report it; folders are not created on the way.
    EXPECT_FALSE(pixels().saveScreenshot(writableDir() + "no/such/folder/shot.png"));
}

}  // namespace
}  // namespace engine
