// The Japanese test fonts (Debian's IPA Mincho: ipam.ttf has full-width glyphs one em wide,
// ipamp.ttf is its proportional twin, DejaVu Sans a Latin font with a line skip above one em) and a builder of TrueType collections from plain fonts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/media/MediaTestSupport.h"

namespace engine::test {

inline const std::string kMinchoPath = "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf";
inline const std::string kProportionalMinchoPath = "/usr/share/fonts/opentype/ipafont-mincho/ipamp.ttf";
// A font with a looser line skip than one em (Debian's fonts-dejavu-core).
inline const std::string kLooseLineFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

inline std::uint32_t readBigEndian32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
           std::uint32_t{b[at + 3]};
}

inline void writeBigEndian32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

// A 'ttcf' collection holding the given plain fonts in order, each font's bytes copied whole
// and its table offsets moved to where the font now starts.
inline std::vector<std::uint8_t> makeCollection(const std::vector<std::string>& fontPaths) {
    const std::size_t count = fontPaths.size();
    std::vector<std::uint8_t> ttc = {'t', 't', 'c', 'f', 0, 1, 0, 0};
    ttc.resize(12 + 4 * count, 0);
    writeBigEndian32(ttc, 8, static_cast<std::uint32_t>(count));
    for (std::size_t f = 0; f < count; ++f) {
        std::vector<std::uint8_t> font = readBytes(fontPaths[f]);
        EXPECT_GT(font.size(), 12u) << fontPaths[f];
        while (ttc.size() % 4 != 0) ttc.push_back(0);
        const auto start = static_cast<std::uint32_t>(ttc.size());
        writeBigEndian32(ttc, 12 + 4 * f, start);
        const std::size_t tables = (std::size_t{font[4]} << 8) | font[5];
        for (std::size_t t = 0; t < tables; ++t) {
            const std::size_t record = 12 + 16 * t;
            writeBigEndian32(font, record + 8, readBigEndian32(font, record + 8) + start);
        }
        ttc.insert(ttc.end(), font.begin(), font.end());
    }
    return ttc;
}

}  // namespace engine::test
