// Picture files for the tests and benchmarks of the decoder's limits: JPEG files made with
// libjpeg to order, and PNG or JPEG files whose header is rewritten to claim another size, the
// rest of the bytes left as they were.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testsupport {

std::uint32_t pngCrc32(const std::uint8_t* data, std::size_t length);
void putBigEndian32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value);

// IHDR is always the first chunk: its width and height are rewritten and its CRC made anew.
std::vector<std::uint8_t> withPngHeaderSize(std::vector<std::uint8_t> png, std::uint32_t width, std::uint32_t height);
// The first frame header (baseline or progressive) gets the height and the width; a test fails
// when there is none.
std::vector<std::uint8_t> withJpegHeaderSize(std::vector<std::uint8_t> jpeg, std::uint16_t width,
                                             std::uint16_t height);

// The colour components and their resolution: full (4:4:4), half as wide (4:2:2), half as wide
// and half as high (4:2:0, libjpeg's default), or one grey component.
enum class JpegSampling { Full444, Half422, Quarter420, Grey };

struct JpegDef {
    int width = 16;
    int height = 16;
    bool progressive = false;
    JpegSampling sampling = JpegSampling::Full444;
    // Fine noise (a fixed seed) rather than plain grey: more data and more work to decode.
    bool noise = false;
    // With progressive and more than 0 (colour only): a script of this many scans, the DC scan
    // first and then each AC coefficient of each component on its own, first at low precision and then refined
    // bit by bit, so that every scan is a pass over the whole picture.
    int scans = 0;
};
std::vector<std::uint8_t> jpegFile(const JpegDef& def);

}  // namespace testsupport
