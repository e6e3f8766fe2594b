/*
 * Checks the reader that learns a picture's format and size from its first bytes without decoding
 * it, and the limit check built on it. Hand-made PNG headers and generated JPEGs go in, some cut
 * short or with a rewritten size. The second test also feeds the same bytes to the full decoder
 * and demands identical error texts, so changing a message on one side alone breaks it.
 */
#include "engine/media/PictureHeader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/media/ImageCodec.h"
#include "engine/services/Files.h"
#include "tests/engine/media/MediaTestSupport.h"
#include "tests/support/PictureBytes.h"

namespace engine {
namespace {

// A PNG signature and image header of the given size; no pixel data follows (the check must not
// need any).
std::vector<std::uint8_t> pngHeader(std::uint32_t width, std::uint32_t height) {
    // Eight bytes of signature, then the chunk length 13 as a big-endian number, then the chunk
    // type. The data starts at offset 16.
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // 13 bytes of header data and 4 of checksum bring the total to 33. The zero fill also serves
    // as the compression, filter and interlace fields, which are not set below.
    png.resize(16 + 13 + 4, 0);
    testsupport::putBigEndian32(png, 16, width);
    testsupport::putBigEndian32(png, 20, height);
    png[24] = 8;
    png[25] = 6;
    // The checksum covers the chunk type and data, 4 + 13 = 17 bytes from offset 12, but not the
    // length. It has to be computed last, after the size, bit depth and colour type are in place.
    testsupport::putBigEndian32(png, 29, testsupport::pngCrc32(png.data() + 12, 17));
    return png;
}

std::vector<std::uint8_t> jpeg(int width, int height, bool progressive) {
    testsupport::JpegDef def;
    def.width = width;
    def.height = height;
    def.progressive = progressive;
    return testsupport::jpegFile(def);
}

// The format and size are compared only when the header is expected to be read. In the other rows
// Png and 0 carry no meaning.
struct HeaderCase {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool read;
    PictureHeader::Format format;
    std::uint32_t width;
    std::uint32_t height;
};

TEST(PictureHeaderTest, ReadsTheDeclaredSizeOrSaysWhyNot) {
    std::vector<std::uint8_t> noIhdr = pngHeader(10, 10);
    // Turns the chunk type into XHDR while the rest of the header stays as it was.
    noIhdr[12] = 'X';
    std::vector<std::uint8_t> shortJpeg = jpeg(20, 10, false);
    shortJpeg.resize(4);
    std::vector<std::uint8_t> shortPng = pngHeader(10, 10);
    // 20 bytes end right after the width, so the height at offset 20 is gone.
    shortPng.resize(20);
    const std::vector<HeaderCase> cases = {
        {"a banner PNG", pngHeader(960, 200), true, PictureHeader::Format::Png, 960, 200},
        {"a PNG that claims 4096 x 4096", pngHeader(4096, 4096), true, PictureHeader::Format::Png, 4096, 4096},
        {"a baseline JPEG", jpeg(33, 17, false), true, PictureHeader::Format::Jpeg, 33, 17},
        {"a progressive JPEG", jpeg(40, 24, true), true, PictureHeader::Format::Jpeg, 40, 24},
        {"a JPEG whose header claims more", testsupport::withJpegHeaderSize(jpeg(16, 16, false), 4000, 3000), true,
         PictureHeader::Format::Jpeg, 4000, 3000},
        {"a PNG cut inside its header", shortPng, false, PictureHeader::Format::Png, 0, 0},
        {"a PNG without an image header first", noIhdr, false, PictureHeader::Format::Png, 0, 0},
        {"a JPEG cut before its frame header", shortJpeg, false, PictureHeader::Format::Jpeg, 0, 0},
        {"a GIF", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, false, PictureHeader::Format::Png, 0, 0},
        {"8 KiB of separators", std::vector<std::uint8_t>(8192, '|'), false, PictureHeader::Format::Png, 0, 0},
    };
    for (const HeaderCase& c : cases) {
        PictureHeader header;
        std::string error;
        const bool read = readPictureHeader(c.bytes.data(), c.bytes.size(), header, error);
        EXPECT_EQ(read, c.read) << c.what << ": " << error;
        if (read && c.read) {
            EXPECT_EQ(header.format, c.format) << c.what;
            EXPECT_EQ(header.width, c.width) << c.what;
            EXPECT_EQ(header.height, c.height) << c.what;
        } else {
            // A refusal must give a reason, whichever way it came about.
            EXPECT_FALSE(error.empty()) << c.what;
        }
    }
}

// The web platform checks the limits here before the browser decodes; a refusal must read as
// the desktop decoder's, so both platforms log the same line for the same reply.
TEST(PictureHeaderTest, RefusesWhatTheDesktopDecoderRefusesInItsWords) {
    const ImageLimits limits;
    ImageLimits smallBytes;
    // The other limits keep their defaults, so the 64 x 64 JPEG can fail only for its length in
    // bytes.
    smallBytes.maxBytes = 100;
    struct LimitCase {
        const char* what;
        std::vector<std::uint8_t> bytes;
        ImageLimits limits;
    };
    // A whole PNG of the resource folder, its header rewritten: the desktop's decoder reads on
    // past the header before it checks the size.
    const std::vector<std::uint8_t> png = test::readBytes(Files::shared().resourcePath("back/Hantei.png"));
    // Signature and IHDR chunk together take 33 bytes; the picture must reach past them before its
    // size fields are rewritten.
    ASSERT_GT(png.size(), 33u);
    // 5000 x 10 is only 50000 pixels, so just the side is too long. 2048 x 1024 has sides within
    // bounds but 2097152 pixels, twice the cap.
    const std::vector<LimitCase> cases = {
        {"4096 x 4096 pixels", testsupport::withPngHeaderSize(png, 4096, 4096), limits},
        {"a side over 4096", testsupport::withPngHeaderSize(png, 5000, 10), limits},
        {"a JPEG of too many pixels", testsupport::withJpegHeaderSize(jpeg(16, 16, false), 2048, 1024), limits},
        {"more bytes than allowed", jpeg(64, 64, false), smallBytes},
        {"nothing", {}, limits},
    };
    for (const LimitCase& c : cases) {
        PictureHeader header;
        std::string webError;
        EXPECT_FALSE(checkPictureAgainstLimits(c.bytes.data(), c.bytes.size(), c.limits, header, webError)) << c.what;
        DecodedPixels pixels;
        std::string desktopError;
        EXPECT_FALSE(decodeImage(c.bytes.data(), c.bytes.size(), c.limits, pixels, desktopError)) << c.what;
        // The wording is not spelled out here; it only has to be the same from both functions.
        EXPECT_EQ(webError, desktopError) << c.what;
    }
    // Within the limits the check lets the picture through to the decoder.
    const std::vector<std::uint8_t> banner = pngHeader(960, 200);
    // The banner has no pixel data at all, so passing shows that the check goes by the header
    // alone; 960 x 200 is 192000 pixels.
    PictureHeader header;
    std::string error;
    EXPECT_TRUE(checkPictureAgainstLimits(banner.data(), banner.size(), limits, header, error)) << error;
}

}  // namespace
}  // namespace engine
