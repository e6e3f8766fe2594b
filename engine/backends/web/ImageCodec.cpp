// The web platform's picture codecs. The browser decodes: the page decodes every picture of the
// resource folder before the game starts (WebPictures.js), and a decode here hands back those
// exact pixels, found by the file's bytes; the header is read and checked first, as on the
// desktop. Bytes the page did not decode ahead (outside pictures) go through the asynchronous
// ImageDecodeQueue instead. PNG files are written uncompressed (stored deflate blocks): valid
// everywhere and needing no compression library.
#include "engine/media/ImageCodec.h"

#include <emscripten/emscripten.h>

#include <array>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/media/PictureHeader.h"
#include "engine/services/FileIo.h"

// The page's picture with these bytes, copied as straight RGBA into `out` (width x height x 4
// bytes): 1 when done, 0 when the page has no such picture or its size differs.
EM_JS(int, marovane_web_copy_preloaded_picture,
      (const std::uint8_t* data, std::size_t length, int width, int height, std::uint8_t* out), {
          return MarovaneWeb.pictures.copyPreloaded(HEAPU8.subarray(data, data + length), width, height,
                                                    HEAPU8.subarray(out, out + width * height * 4)) ? 1 : 0;
      });

namespace engine {

namespace {

std::uint32_t crc32(const std::uint8_t* data, std::size_t length, std::uint32_t crc = 0) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < length; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void put32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void chunk(std::string& out, const char* type, const std::string& body) {
    put32(out, static_cast<std::uint32_t>(body.size()));
    const std::size_t start = out.size();
    out.append(type, 4);
    out += body;
    put32(out, crc32(reinterpret_cast<const std::uint8_t*>(out.data() + start), out.size() - start));
}

}  // namespace

bool decodeImage(const std::uint8_t* data, std::size_t length, const ImageLimits& limits, DecodedPixels& out,
                 std::string& error) {
    PictureHeader header;
    if (!checkPictureAgainstLimits(data, length, limits, header, error)) return false;
    const int width = static_cast<int>(header.width);
    const int height = static_cast<int>(header.height);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    if (!marovane_web_copy_preloaded_picture(data, length, width, height, rgba.data())) {
        error = "the page did not decode these " + std::to_string(length) + " bytes ahead";
        return false;
    }
    out.width = width;
    out.height = height;
    out.rgba = std::move(rgba);
    return true;
}

bool encodePngFile(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                   bool dropAlpha) {
    ENGINE_ASSERT(width > 0 && height > 0 &&
                      rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4,
                  "PNG pixels do not match the size");
    const int channels = dropAlpha ? 3 : 4;
    // Filter byte 0 (none) before every row.
    std::string raw;
    raw.reserve(static_cast<std::size_t>(height) * (static_cast<std::size_t>(width) * channels + 1));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        const std::uint8_t* row = rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4;
        for (int x = 0; x < width; ++x) raw.append(reinterpret_cast<const char*>(row + x * 4), channels);
    }
    // A zlib stream of stored blocks (at most 65535 bytes each), with its Adler-32.
    std::string zlib("\x78\x01", 2);
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    for (std::size_t at = 0; at < raw.size() || at == 0; at += 65535) {
        const std::size_t size = std::min<std::size_t>(65535, raw.size() - at);
        const bool last = at + size >= raw.size();
        zlib.push_back(last ? 1 : 0);
        zlib.push_back(static_cast<char>(size & 0xFF));
        zlib.push_back(static_cast<char>(size >> 8));
        zlib.push_back(static_cast<char>(~size & 0xFF));
        zlib.push_back(static_cast<char>((~size >> 8) & 0xFF));
        zlib.append(raw, at, size);
        if (last) break;
    }
    put32(zlib, (b << 16) | a);

    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    put32(header, static_cast<std::uint32_t>(width));
    put32(header, static_cast<std::uint32_t>(height));
    header.push_back(8);                                   // bit depth
    header.push_back(static_cast<char>(dropAlpha ? 2 : 6));  // RGB or RGBA
    header.append(3, '\0');                                // deflate, adaptive filters, no interlace
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", zlib);
    chunk(png, "IEND", std::string());

    std::string why;
    if (!replaceFile(path, png, why)) {
        ENGINE_LOGW("image: cannot save %s: %s", path.c_str(), why.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
