/*
 * Checks the picture loader from end to end: which PNG and JPEG bytes it decodes, which it refuses
 * and in what words, and what it writes back. Most inputs are built on the spot, by the PNG writer
 * under test or by a JPEG generator, and some then have their header sizes rewritten or their ends
 * cut off. The tests run tables of cases through initWithImageData, which applies the limits for
 * pictures from outside, or through initWithImageFile, which takes larger ones. The fixture
 * supplies a folder per test and content scale 2, and LogCapture collects the warnings a load or
 * save gives.
 */
#include "engine/media/Image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/media/Texture.h"
#include "tests/engine/media/JpegFixtures.h"
#include "tests/engine/media/LogCapture.h"
#include "tests/engine/media/MediaTestSupport.h"
#include "tests/support/PictureBytes.h"

namespace engine {
namespace {

using test::LogCapture;
using test::readBytes;
using test::writeBytes;
using testsupport::withJpegHeaderSize;
using testsupport::withPngHeaderSize;

// Channels are int so that table rows can be compared with a tolerance without wrapping;
// solidPixels narrows them to bytes, so values must lie in 0 to 255.
struct Rgba {
    int r, g, b, a;
};

// Repeats one colour in R, G, B, A byte order, row after row without padding: 20 x 10 pixels give
// 800 bytes.
std::vector<std::uint8_t> solidPixels(int width, int height, Rgba c) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = static_cast<std::uint8_t>(c.r);
        rgba[i + 1] = static_cast<std::uint8_t>(c.g);
        rgba[i + 2] = static_cast<std::uint8_t>(c.b);
        rgba[i + 3] = static_cast<std::uint8_t>(c.a);
    }
    return rgba;
}

// A grey JPEG at full colour resolution (no subsampling), baseline or progressive.
std::vector<std::uint8_t> jpegBytes(int width, int height, bool progressive) {
    // The sampling is left at JpegDef's default; the test of the largest JPEGs sets it explicitly
    // instead.
    testsupport::JpegDef def;
    def.width = width;
    def.height = height;
    def.progressive = progressive;
    return testsupport::jpegFile(def);
}

// N is deduced from the array's type, so a fixture passes its own length. A plain pointer would
// not compile here.
template <std::size_t N>
std::vector<std::uint8_t> bytesOf(const std::uint8_t (&array)[N]) {
    return std::vector<std::uint8_t>(array, array + N);
}

// Relies on MediaTest's SetUp having run, since path() points into the folder made there.
class ImageTest : public test::MediaTest {
protected:
    // Encodes a picture with our own PNG writer and returns the file's bytes.
    std::vector<std::uint8_t> pngBytes(int width, int height, Rgba colour, bool rgb = false) {
        // Every call writes the same made.png, so the bytes are read back before returning and a
        // case table can call this many times in a row. A failed save is reported with EXPECT_TRUE
        // because the ASSERT macros return void and cannot be used in a function with a result.
        RefPtr<Image> image(Image::create());
        image->setPixels(width, height, solidPixels(width, height, colour));
        const std::string file = path("made.png");
        EXPECT_TRUE(image->saveToFile(file, rgb));
        return readBytes(file);
    }
};

// Each picture goes through both ways in, and both must give the same size, colours and texture
// size.
TEST_F(ImageTest, DecodesPicturesOfKnownSizesToPointsAtScaleTwo) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        int widthPixels, heightPixels;
        // Pixels divided by the content scale of 2, with halves kept: 3 x 7 pixels make 1.5 x 3.5
        // points.
        Size points;
        Rgba colour;
        int tolerance;  // JPEG is lossy
    };
    // PNG rows allow no deviation because the format is lossless. JPEG has no alpha channel, so
    // those rows expect 255.
    const std::vector<Case> cases = {
        {"PNG with alpha", pngBytes(20, 10, {10, 200, 30, 77}), 20, 10, Size(10, 5), {10, 200, 30, 77}, 0},
        {"PNG of odd size", pngBytes(3, 7, {1, 2, 3, 255}), 3, 7, Size(1.5f, 3.5f), {1, 2, 3, 255}, 0},
        {"PNG without alpha", pngBytes(4, 2, {9, 8, 7, 255}, true), 4, 2, Size(2, 1), {9, 8, 7, 255}, 0},
        {"baseline JPEG", bytesOf(test::kJpeg12x8), 12, 8, Size(6, 4), {200, 50, 20, 255}, 4},
        {"progressive JPEG", bytesOf(test::kJpegProgressive10x6), 10, 6, Size(5, 3), {200, 50, 20, 255}, 4},
        {"grey JPEG", bytesOf(test::kJpegGrey4x4), 4, 4, Size(2, 2), {128, 128, 128, 255}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // From bytes, as a downloaded picture arrives; then from a file, as a resource.
        const std::string file = path("picture.bin");
        writeBytes(file, c.bytes);
        for (bool fromFile : {false, true}) {
            SCOPED_TRACE(fromFile ? "from a file" : "from bytes");
            RefPtr<Image> image(Image::create());
            ASSERT_TRUE(fromFile ? image->initWithImageFile(file)
                                 : image->initWithImageData(c.bytes.data(), c.bytes.size()));
            EXPECT_EQ(image->width(), c.widthPixels);
            EXPECT_EQ(image->height(), c.heightPixels);
            // This must stop the test on a mismatch, because the loop below steps through the
            // buffer four bytes at a time. For 20 x 10 pixels it expects 800.
            ASSERT_EQ(image->pixels().size(), static_cast<std::size_t>(c.widthPixels * c.heightPixels * 4));
            for (std::size_t i = 0; i < image->pixels().size(); i += 4) {
                // ASSERT rather than EXPECT, so a wrongly decoded picture reports its first bad
                // pixel and not hundreds of them.
                ASSERT_NEAR(image->pixels()[i], c.colour.r, c.tolerance) << "pixel " << i / 4;
                ASSERT_NEAR(image->pixels()[i + 1], c.colour.g, c.tolerance) << "pixel " << i / 4;
                ASSERT_NEAR(image->pixels()[i + 2], c.colour.b, c.tolerance) << "pixel " << i / 4;
                // Alpha is compared exactly even for JPEG, as it does not come from lossy data.
                ASSERT_EQ(image->pixels()[i + 3], c.colour.a) << "pixel " << i / 4;
            }
            RefPtr<Texture> texture(Texture::createWithImage(*image));
            ASSERT_TRUE(texture);
            EXPECT_EQ(texture->contentSize(), c.points);
        }
    }
}

// Every case is a different way to be unusable, yet all must end alike: false returned, an empty
// image, one warning and nothing that can be saved.
TEST_F(ImageTest, RefusesTruncatedHugeAndGarbagePicturesWithOneLogLine) {
    const std::vector<std::uint8_t> png = pngBytes(16, 16, {1, 2, 3, 4});
    const std::vector<std::uint8_t> jpeg = bytesOf(test::kJpeg12x8);
    std::vector<std::uint8_t> garbage(300);
    // A fixed seed repeats the same bytes on each run with the same C library, so a failure can be
    // reproduced.
    std::srand(7);
    for (auto& b : garbage) b = static_cast<std::uint8_t>(std::rand());
    // The first byte must be neither 0x89 nor 0xFF, or the garbage could by chance start like a
    // PNG or a JPEG.
    garbage[0] = 0x42;
    // A noisy picture compresses badly, so cutting it at 90% cuts into its pixel data.
    std::vector<std::uint8_t> noise(64 * 64 * 4);
    for (auto& b : noise) b = static_cast<std::uint8_t>(std::rand());
    RefPtr<Image> noisy(Image::create());
    noisy->setPixels(64, 64, noise);
    ASSERT_TRUE(noisy->saveToFile(path("noise.png"), false));
    const std::vector<std::uint8_t> noisyPng = readBytes(path("noise.png"));
    // Eight bytes are exactly the PNG signature, so the reader gets past the format check and
    // meets garbage where the first chunk should be.
    std::vector<std::uint8_t> pngThenGarbage(png.begin(), png.begin() + 8);
    pngThenGarbage.insert(pngThenGarbage.end(), garbage.begin(), garbage.end());
    std::vector<std::uint8_t> jpegThenGarbage = {0xFF, 0xD8, 0xFF};
    jpegThenGarbage.insert(jpegThenGarbage.end(), garbage.begin(), garbage.end());
    // A valid PNG padded with zeros to 8388609 bytes, one over the limit.
    // AcceptsPicturesAtTheLimits shows that padding itself does no harm, so the length alone
    // causes the refusal.
    std::vector<std::uint8_t> overEightMiB = png;
    overEightMiB.resize(8u * 1024u * 1024u + 1u, 0);

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // The 4097-pixel rows hold only 4097 pixels in all, far below the total allowed, so they
    // exercise the limit on a side alone. The 5000 x 5000 rows break both limits.
    const std::vector<Case> cases = {
        {"no bytes", {}},
        {"garbage", garbage},
        {"PNG signature then garbage", pngThenGarbage},
        {"JPEG signature then garbage", jpegThenGarbage},
        {"PNG cut in half", std::vector<std::uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2))},
        {"PNG cut inside its pixel data",
         std::vector<std::uint8_t>(noisyPng.begin(), noisyPng.begin() + static_cast<long>(noisyPng.size() * 9 / 10))},
        {"JPEG cut short", std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() * 3 / 4))},
        {"PNG header saying 5000 x 5000", withPngHeaderSize(png, 5000, 5000)},
        {"JPEG header saying 5000 x 5000", withJpegHeaderSize(jpeg, 5000, 5000)},
        {"PNG 4097 pixels wide", pngBytes(4097, 1, {0, 0, 0, 255})},
        {"PNG 4097 pixels high", pngBytes(1, 4097, {0, 0, 0, 255})},
        {"more than 8 MiB", overEightMiB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Image> image(Image::create());
        image->setPixels(1, 1, {1, 2, 3, 4});  // a failed load must not leave an old picture behind
        // Created after the image is set up and before the load, so the count below covers the
        // load only.
        LogCapture log;
        EXPECT_FALSE(image->initWithImageData(c.bytes.data(), c.bytes.size()));
        EXPECT_TRUE(image->empty());
        EXPECT_EQ(image->width(), 0);
        // Counted before the saveToFile call below, which may add a warning of its own to the same
        // capture.
        EXPECT_EQ(log.warnings().size(), 1u);
        // An image emptied by a failed load has nothing to write; the save must fail without
        // leaving a file behind.
        EXPECT_FALSE(image->saveToFile(path("never.png"), true));
        EXPECT_FALSE(std::filesystem::exists(path("never.png")));
    }
}

TEST_F(ImageTest, RefusesBySizeBeforeDecodingAPixel) {
    // What the header claims decides, whether the rest of the file is there or not: too many
    // pixels in all is refused as surely as too many on a side, and the log line says so.
    const std::vector<std::uint8_t> png = pngBytes(16, 16, {1, 2, 3, 4});
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    // 4096 is still allowed as a side, so 4096 x 4096 is refused for its 16777216 pixels. 1024 x
    // 1025 makes 1049600, just 1024 over the limit of 1048576, which pins the boundary from above.
    const std::vector<Case> cases = {
        {"a small PNG claiming 4096 x 4096", withPngHeaderSize(png, 4096, 4096),
         "PNG of 4096 x 4096 pixels refused (limit 1048576 pixels)"},
        {"a small JPEG claiming 4096 x 4096", withJpegHeaderSize(bytesOf(test::kJpeg12x8), 4096, 4096),
         "JPEG of 4096 x 4096 pixels refused (limit 1048576 pixels)"},
        {"a small progressive JPEG claiming 1024 x 1025",
         withJpegHeaderSize(bytesOf(test::kJpegProgressive10x6), 1024, 1025),
         "JPEG of 1024 x 1025 pixels refused (limit 1048576 pixels)"},
        {"a whole PNG of 4096 x 4096", pngBytes(4096, 4096, {20, 30, 40, 255}, true),
         "PNG of 4096 x 4096 pixels refused (limit 1048576 pixels)"},
        {"a whole PNG of 1024 x 1025", pngBytes(1024, 1025, {20, 30, 40, 255}, true),
         "PNG of 1024 x 1025 pixels refused (limit 1048576 pixels)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Image> image(Image::create());
        LogCapture log;
        EXPECT_FALSE(image->initWithImageData(c.bytes.data(), c.bytes.size()));
        EXPECT_TRUE(image->empty());
        // Comparing the whole list checks the wording and the number of warnings at once; a second
        // line would fail it too.
        EXPECT_EQ(log.warnings(), std::vector<std::string>{std::string("image: picture refused: ") + c.reason});
    }
}

// The counterpart of the refusals: each value sits on its limit or, for the 800 x 800 JPEG, below
// it, so a comparison that is off by one shows up here.
TEST_F(ImageTest, AcceptsPicturesAtTheLimits) {
    std::vector<std::uint8_t> eightMiB = pngBytes(2, 2, {5, 6, 7, 255});
    eightMiB.resize(8u * 1024u * 1024u, 0);  // bytes after the PNG's end are ignored
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        int width, height;
    };
    // 1024 x 1024 and 4096 x 256 both make exactly 1048576 pixels, the second with one side at its
    // maximum as well. The 800 x 800 picture needs 800 * 800 * 3 components * 2 bytes = 3840000
    // bytes of coefficients.
    const std::vector<Case> cases = {
        {"4096 pixels wide", pngBytes(4096, 1, {0, 0, 0, 255}), 4096, 1},
        {"4096 pixels high", pngBytes(1, 4096, {0, 0, 0, 255}), 1, 4096},
        {"1 MiPx as 1024 x 1024", pngBytes(1024, 1024, {0, 0, 0, 255}), 1024, 1024},
        {"1 MiPx as 4096 x 256", pngBytes(4096, 256, {0, 0, 0, 255}), 4096, 256},
        {"a baseline JPEG of 1024 x 1024", jpegBytes(1024, 1024, false), 1024, 1024},
        {"a progressive JPEG of 800 x 800", jpegBytes(800, 800, true), 800, 800},  // 3.7 MiB of coefficients
        {"exactly 8 MiB", eightMiB, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Image> image(Image::create());
        ASSERT_TRUE(image->initWithImageData(c.bytes.data(), c.bytes.size()));
        EXPECT_EQ(image->width(), c.width);
        EXPECT_EQ(image->height(), c.height);
    }
}

// Every kind of JPEG at the pixel cap decodes, whatever the working memory it takes: a
// progressive picture at full colour resolution keeps 6 MiB of coefficients while it is read, 1.5
// times its pixels, and sides that are not a multiple of the blocks add their padding.
TEST_F(ImageTest, DecodesTheLargestJpegOfEachKindAtThePixelCap) {
    using testsupport::JpegSampling;
    struct Shape {
        int width, height;
    };
    struct Kind {
        const char* name;
        JpegSampling sampling;
    };
    // 257 x 4080 is 1048560 pixels, 16 short of the cap, but 257 is no multiple of 8. With 8-pixel
    // blocks the width is padded to 264, so the coefficients of a 4:4:4 picture take 264 * 4080 *
    // 6 = 6462720 bytes, more than the 6 MiB of the square one.
    for (const Shape shape : {Shape{1024, 1024}, Shape{4096, 256}, Shape{257, 4080}}) {
        // Guards the list of shapes itself: if the default cap were lowered, this would fail first
        // instead of looking like a decoder error.
        ASSERT_LE(static_cast<std::size_t>(shape.width) * static_cast<std::size_t>(shape.height), ImageLimits{}.maxPixels);
        for (const Kind kind : {Kind{"4:4:4", JpegSampling::Full444}, Kind{"4:2:2", JpegSampling::Half422},
                                Kind{"4:2:0", JpegSampling::Quarter420}, Kind{"grey", JpegSampling::Grey}}) {
            for (const bool progressive : {false, true}) {
                SCOPED_TRACE(::testing::Message() << shape.width << " x " << shape.height << " " << kind.name
                                                  << (progressive ? " progressive" : " baseline"));
                testsupport::JpegDef def;
                def.width = shape.width;
                def.height = shape.height;
                def.progressive = progressive;
                def.sampling = kind.sampling;
                const std::vector<std::uint8_t> bytes = testsupport::jpegFile(def);
                RefPtr<Image> image(Image::create());
                LogCapture log;
                // The captured warnings are printed on failure because they carry the decoder's
                // reason.
                ASSERT_TRUE(image->initWithImageData(bytes.data(), bytes.size())) << ::testing::PrintToString(log.warnings());
                EXPECT_EQ(image->width(), shape.width);
                EXPECT_EQ(image->height(), shape.height);
                // The grey of the source, opaque, in the last pixel as in the first.
                const std::vector<std::uint8_t>& pixels = image->pixels();
                // pixels.size() - 4 is the first byte of the last pixel. The subtraction is
                // unsigned and needs a non-empty buffer, which the successful load above provides.
                // A picture whose decoding stopped early would show at that end.
                for (const std::size_t at : {std::size_t{0}, pixels.size() - 4}) {
                    EXPECT_NEAR(pixels[at], 128, 2);
                    EXPECT_EQ(pixels[at + 3], 255);
                }
            }
        }
    }
}

// initWithImageFile is held to looser limits than initWithImageData: 5000 x 1 breaks the outside
// limit on a side, and 1100 x 1100 = 1210000 pixels breaks the one on the total.
TEST_F(ImageTest, ResourceFilesMayExceedTheOutsideLimits) {
    const std::string file = path("big.png");
    writeBytes(file, pngBytes(5000, 1, {0, 0, 0, 255}));
    RefPtr<Image> image(Image::create());
    ASSERT_TRUE(image->initWithImageFile(file));
    EXPECT_EQ(image->width(), 5000);
    writeBytes(file, pngBytes(1100, 1100, {0, 0, 0, 255}));  // more pixels in all than from outside
    // The same Image is loaded a second time, so the width check also proves that the new picture
    // replaces the old one.
    ASSERT_TRUE(image->initWithImageFile(file));
    EXPECT_EQ(image->width(), 1100);
}

TEST_F(ImageTest, SavedShareImageReadsBackAsEightBitRgbWithTheStraightColours) {
    // Semi-transparent and fully transparent pixels must keep their own colour, not a darkened one.
    const std::vector<std::uint8_t> source = {
        200, 100, 50, 128,  10, 20, 30, 0,    //
        255, 255, 255, 255, 0, 128, 255, 1,   //
        90, 91, 92, 254,    7, 7, 7, 64,      //
    };
    RefPtr<Image> image(Image::create());
    image->setPixels(2, 3, source);
    const std::string file = path("share.png");
    writeBytes(file, std::vector<std::uint8_t>(100000, 0xAB));  // an older, larger file is overwritten

    ASSERT_TRUE(image->saveToFile(file, true));
    const std::vector<std::uint8_t> bytes = readBytes(file);
    // 33 bytes are the 8-byte signature plus the whole IHDR chunk: 4 for the length, 4 for the
    // type, 13 of data and 4 for the checksum. The fixed offsets read below all lie inside them.
    ASSERT_GT(bytes.size(), 33u);
    // Anything left of the older 100000-byte file would show in the length.
    EXPECT_LT(bytes.size(), 100000u);
    EXPECT_EQ(bytes[0], 0x89);
    // The chunk type follows the signature (8 bytes) and the chunk length (4 bytes), hence offset
    // 12.
    EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "IHDR");
    // Width and height take bytes 16 to 23, so the bit depth is at 24 and the colour type right
    // after it.
    EXPECT_EQ(bytes[24], 8) << "bit depth";
    EXPECT_EQ(bytes[25], 2) << "colour type: RGB without alpha";

    RefPtr<Image> back(Image::create());
    ASSERT_TRUE(back->initWithImageFile(file));
    ASSERT_EQ(back->width(), 2);
    ASSERT_EQ(back->height(), 3);
    // The second pixel, 10, 20, 30 with alpha 0, must come back as 10, 20, 30, 255. Had the
    // colours been multiplied by alpha on the way, it would be black.
    for (std::size_t i = 0; i < source.size(); i += 4) {
        SCOPED_TRACE("pixel " + std::to_string(i / 4));
        EXPECT_EQ(back->pixels()[i], source[i]);
        EXPECT_EQ(back->pixels()[i + 1], source[i + 1]);
        EXPECT_EQ(back->pixels()[i + 2], source[i + 2]);
        EXPECT_EQ(back->pixels()[i + 3], 255);
    }

    // Without isRGB the alpha channel stays.
    ASSERT_TRUE(image->saveToFile(file, false));
    const std::vector<std::uint8_t> withAlpha = readBytes(file);
    EXPECT_EQ(withAlpha[25], 6) << "colour type: RGBA";
    ASSERT_TRUE(back->initWithImageFile(file));
    // With alpha kept, the round trip is exact for all 24 bytes, including the colour under the
    // fully transparent pixel.
    EXPECT_EQ(back->pixels(), source);
}

TEST_F(ImageTest, SaveReportsFailureForAFailedLoadOrAnUnwritablePath) {
    RefPtr<Image> missing(Image::create());
    {
        // The inner scope ends this capture and restores the previous sink, so the capture further
        // down starts with no warnings.
        LogCapture log;
        EXPECT_FALSE(missing->initWithImageFile(path("no-such-picture.png")));
        ASSERT_EQ(log.warnings().size(), 1u);
        // The warning must name the file, or a missing resource could not be found from the log.
        EXPECT_NE(log.warnings()[0].find("no-such-picture.png"), std::string::npos) << log.warnings()[0];
    }
    EXPECT_FALSE(missing->saveToFile(path("share.png"), true));
    EXPECT_FALSE(std::filesystem::exists(path("share.png")));

    RefPtr<Image> image(Image::create());
    image->setPixels(1, 1, {1, 2, 3, 255});
    LogCapture log;
    // The image itself is valid here; only the missing folder makes the save fail, and that too
    // gives exactly one warning.
    EXPECT_FALSE(image->saveToFile(path("no-such-folder/share.png"), true));
    EXPECT_EQ(log.warnings().size(), 1u);
}

}  // namespace
}  // namespace engine
