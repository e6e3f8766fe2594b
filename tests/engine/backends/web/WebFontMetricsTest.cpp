#include "engine/backends/web/WebFontMetrics.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/media/FontFixtures.h"

namespace engine {
namespace {

// head's units per em and hhea's vertical metrics of a plain TrueType file, as the page reads them.
WebFontTables readTables(const std::vector<std::uint8_t>& font) {
    auto u16 = [&](std::size_t at) { return (font[at] << 8) | font[at + 1]; };
    auto s16 = [&](std::size_t at) { return static_cast<int>(static_cast<std::int16_t>(u16(at))); };
    WebFontTables tables;
    const int count = u16(4);
    for (int i = 0; i < count; ++i) {
        const std::size_t record = 12 + static_cast<std::size_t>(i) * 16;
        const std::string tag(font.begin() + static_cast<std::ptrdiff_t>(record),
                              font.begin() + static_cast<std::ptrdiff_t>(record + 4));
        const std::size_t offset = test::readBigEndian32(font, record + 8);
        if (tag == "head") tables.unitsPerEm = u16(offset + 18);
        if (tag == "hhea") {
            tables.ascender = s16(offset + 4);
            tables.descender = s16(offset + 6);
            tables.lineGap = s16(offset + 8);
        }
    }
    return tables;
}

// The browser's text must get SDL2_ttf's line metrics from the same tables: every font the tests
// know, at every pixel size from 6 to 160 (the game's labels are 50 to 140 pixels).
TEST(WebFontMetricsTest, GivesSdlTtfsAscentHeightAndLineSkip) {
    ASSERT_EQ(TTF_Init(), 0);
    for (const std::string& path : {test::kMinchoPath, test::kProportionalMinchoPath, test::kLooseLineFontPath}) {
        const WebFontTables tables = readTables(test::readBytes(path));
        ASSERT_GT(tables.unitsPerEm, 0) << path;
        for (int size = 6; size <= 160; ++size) {
            TTF_Font* font = TTF_OpenFont(path.c_str(), size);
            ASSERT_NE(font, nullptr) << path;
            const WebFontLineMetrics metrics = webFontLineMetrics(tables, size);
            EXPECT_EQ(metrics.ascent, TTF_FontAscent(font)) << path << " at " << size;
            EXPECT_EQ(metrics.height, TTF_FontHeight(font)) << path << " at " << size;
            EXPECT_EQ(metrics.lineSkip, TTF_FontLineSkip(font)) << path << " at " << size;
            TTF_CloseFont(font);
        }
    }
    TTF_Quit();
}

}  // namespace
}  // namespace engine
