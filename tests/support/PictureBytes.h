// Picture files that lie about their size: a PNG or JPEG whose header is rewritten to claim
// another width and height, the rest of the bytes left as they were. Tests and benchmarks of the
// decoder's limits use them. Header only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace testsupport {

inline std::uint32_t pngCrc32(const std::uint8_t* data, std::size_t length) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void putBigEndian32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// IHDR is always the first chunk: length at 8, type at 12, width at 16, height at 20, CRC at 29.
inline std::vector<std::uint8_t> withPngHeaderSize(std::vector<std::uint8_t> png, std::uint32_t width,
                                                   std::uint32_t height) {
    putBigEndian32(png, 16, width);
    putBigEndian32(png, 20, height);
    putBigEndian32(png, 29, pngCrc32(&png[12], 17));
    return png;
}

// The first frame header (baseline or progressive) holds the height, then the width.
inline std::vector<std::uint8_t> withJpegHeaderSize(std::vector<std::uint8_t> jpeg, std::uint16_t width,
                                                    std::uint16_t height) {
    for (std::size_t i = 2; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<std::uint8_t>(height);
            jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<std::uint8_t>(width);
            return jpeg;
        }
    }
    ADD_FAILURE() << "no frame header in the JPEG";
    return jpeg;
}

}  // namespace testsupport
