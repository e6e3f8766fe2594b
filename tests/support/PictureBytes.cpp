/*
 * Builds picture bytes in memory for decoder tests. The two header patchers edit a copy taken by
 * value and return it, changing only the declared size and, for PNG, the checksum that covers it.
 * jpegFile compresses generated rows through libjpeg, with a scan script from scanScript when a
 * number of scans is asked for.
 */
#include "tests/support/PictureBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

// jpeglib.h needs FILE and size_t declared before it.
#include <cstdio>
#include <jpeglib.h>

namespace testsupport {

// Bitwise reflected CRC-32. 0u - (crc & 1u) is all ones when the low bit is set and zero
// otherwise, so the polynomial is mixed in only for a set bit. Empty input gives 0.
std::uint32_t pngCrc32(const std::uint8_t* data, std::size_t length) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The shifts run 24, 16, 8, 0, so 0x01020304 is stored as 01 02 03 04. The vector must already
// hold at + 4 bytes.
void putBigEndian32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// Length at 8, type at 12, width at 16, height at 20, CRC at 29.
std::vector<std::uint8_t> withPngHeaderSize(std::vector<std::uint8_t> png, std::uint32_t width, std::uint32_t height) {
    putBigEndian32(png, 16, width);
    putBigEndian32(png, 20, height);
    // The checksum comes last because it covers both new sizes: 4 type bytes and 13 data bytes, 17
    // in all from offset 12.
    putBigEndian32(png, 29, pngCrc32(&png[12], 17));
    return png;
}

std::vector<std::uint8_t> withJpegHeaderSize(std::vector<std::uint8_t> jpeg, std::uint16_t width, std::uint16_t height) {
    // Starts after the two-byte start marker; the bound keeps i + 8, the last byte written, inside
    // the data.
    for (std::size_t i = 2; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            // Marker (2 bytes), segment length (2) and sample precision (1) come before the
            // height, hence the offset of 5.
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

namespace {

std::vector<jpeg_scan_info> scanScript(int scans) {
    std::vector<jpeg_scan_info> script;
    jpeg_scan_info dc{};
    dc.comps_in_scan = 3;
    for (int c = 0; c < 3; ++c) dc.component_index[c] = c;
    script.push_back(dc);
    for (int c = 0; c < 3; ++c) {
        for (int k = 1; k <= 63; ++k) {
            jpeg_scan_info ac{};
            ac.comps_in_scan = 1;
            ac.component_index[0] = c;
            ac.Ss = k;
            ac.Se = k;
            ac.Al = 5;
            // Six scans for each coefficient: first Ah 0, Al 5, then the refinements (5,4), (4,3)
            // down to (1,0). The full script is 1 + 3 * 63 * 6 = 1135 scans.
            for (int bit = 5; bit >= 0; --bit) {
                script.push_back(ac);
                ac.Ah = bit;
                ac.Al = bit - 1;
            }
        }
    }
    // Asking for more than 1135 scans gives 1135; asking for 1 leaves the DC scan alone.
    script.resize(std::min(script.size(), static_cast<std::size_t>(scans)));
    return script;
}

}  // namespace

std::vector<std::uint8_t> jpegFile(const JpegDef& def) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer libjpeg allocates the output itself and may replace it as it grows, so
    // buffer and size are read only after jpeg_finish_compress, and the memory is released with
    // free.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(def.width);
    info.image_height = static_cast<JDIMENSION>(def.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    switch (def.sampling) {
        case JpegSampling::Full444:
        case JpegSampling::Half422:
            for (int i = 0; i < info.num_components; ++i) {
                info.comp_info[i].h_samp_factor = 1;
                info.comp_info[i].v_samp_factor = 1;
            }
            // Luma sampled twice as often across as the chroma components leaves those at half the
            // width.
            if (def.sampling == JpegSampling::Half422) info.comp_info[0].h_samp_factor = 2;
            break;
        case JpegSampling::Quarter420:
            break;
        case JpegSampling::Grey:
            jpeg_set_colorspace(&info, JCS_GRAYSCALE);
            break;
    }
    // info keeps only a pointer into this vector, so it must live, unchanged, until compression is
    // finished.
    std::vector<jpeg_scan_info> script;
    if (def.progressive && def.scans > 0) {
        script = scanScript(def.scans);
        info.scan_info = script.data();
        info.num_scans = static_cast<int>(script.size());
    } else if (def.progressive) {
        jpeg_simple_progression(&info);
    }
    jpeg_start_compress(&info, TRUE);
    std::mt19937 random(11);
    // One row serves the whole picture: it stays at 128 throughout, or is refilled before each
    // write when noise is on.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(def.width) * 3, 128);
    while (info.next_scanline < info.image_height) {
        if (def.noise) {
            for (std::uint8_t& b : row) b = static_cast<std::uint8_t>(random());
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<std::uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

}  // namespace testsupport
