/*
 * Tells PNG from JPEG by the leading bytes, then digs the declared width and height out of the
 * chunk or segment that holds them. checkPictureAgainstLimits tests the byte count first, then
 * calls readPictureHeader, then tests the size it found, stopping at the first failure with a
 * reason in `error`. Nothing is kept between calls.
 */
#include "engine/media/PictureHeader.h"

#include <cstring>

namespace engine {

namespace {

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

std::uint32_t bigEndian16(const std::uint8_t* p) { return (std::uint32_t{p[0]} << 8) | std::uint32_t{p[1]}; }

// The caller must have matched the signature already. Its 8 bytes, 4 of length, 4 of type and two
// sizes of 4 make the 24 that must be present. `out` stays untouched on failure.
bool readPng(const std::uint8_t* data, std::size_t length, PictureHeader& out, std::string& error) {
    // Signature, then the IHDR chunk: length (13), type, width, height.
    if (length < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) {
        error = "bad PNG header (no image header chunk)";
        return false;
    }
    out.format = PictureHeader::Format::Png;
    out.width = bigEndian32(data + 16);
    out.height = bigEndian32(data + 20);
    return true;
}

bool isStartOfFrame(std::uint8_t marker) {
    // SOF0 to SOF15, less DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool readJpeg(const std::uint8_t* data, std::size_t length, PictureHeader& out, std::string& error) {
    std::size_t at = 2;  // after SOI
    // Hops from marker to marker; a marker and its length take four bytes. Each pass either leaves
    // the loop or moves `at` forward, so malformed data cannot keep it running.
    while (at + 4 <= length) {
        if (data[at] != 0xFF) {
            error = "bad JPEG header (no marker where one is due)";
            return false;
        }
        const std::uint8_t marker = data[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {  // no length
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) break;  // end of picture or scan before any frame header
        const std::size_t segment = bigEndian16(data + at + 2);
        // The length counts its own two bytes, so a smaller value is malformed.
        if (segment < 2) break;
        if (isStartOfFrame(marker)) {
            // The width ends 9 bytes after the marker's start. Seven of these belong to the
            // segment: length 2, precision 1, height 2, width 2.
            if (at + 9 > length || segment < 7) break;
            out.format = PictureHeader::Format::Jpeg;
            out.height = bigEndian16(data + at + 5);
            out.width = bigEndian16(data + at + 7);
            return true;
        }
        // The marker's two bytes lie outside the length: a segment of 16 at offset 2 puts the next
        // marker at 20.
        at += 2 + segment;
    }
    error = "bad JPEG header (no frame header)";
    return false;
}

}  // namespace

bool readPictureHeader(const std::uint8_t* data, std::size_t length, PictureHeader& out, std::string& error) {
    static const std::uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    if (data == nullptr || length == 0) {
        error = "no bytes to decode";
        return false;
    }
    if (length >= 8 && std::memcmp(data, pngSignature, 8) == 0) return readPng(data, length, out, error);
    if (length >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return readJpeg(data, length, out, error);
    error = "unknown picture format (" + std::to_string(length) + " bytes)";
    return false;
}

bool checkPictureAgainstLimits(const std::uint8_t* data, std::size_t length, const ImageLimits& limits,
                               PictureHeader& out, std::string& error) {
    if (data == nullptr || length == 0) {
        error = "no bytes to decode";
        return false;
    }
    if (length > limits.maxBytes) {
        error = std::to_string(length) + " bytes refused (limit " + std::to_string(limits.maxBytes) + ")";
        return false;
    }
    if (!readPictureHeader(data, length, out, error)) return false;
    const char* format = out.format == PictureHeader::Format::Png ? "PNG" : "JPEG";
    const auto maxSide = static_cast<std::uint64_t>(limits.maxSidePixels);
    // Widened to 64 bits so that the product below cannot wrap: 65536 x 65536 would be 0 in 32
    // bits and pass.
    const std::uint64_t width = out.width;
    const std::uint64_t height = out.height;
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    if (width == 0 || height == 0 || width > maxSide || height > maxSide) {
        error = std::string(format) + " of " + size + " pixels refused (limit " + std::to_string(limits.maxSidePixels) +
                " on a side)";
        return false;
    }
    if (width * height > limits.maxPixels) {
        error = std::string(format) + " of " + size + " pixels refused (limit " + std::to_string(limits.maxPixels) +
                " pixels)";
        return false;
    }
    return true;
}

}  // namespace engine
