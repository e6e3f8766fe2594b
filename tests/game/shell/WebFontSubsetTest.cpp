// The web build's cut of the font against the texts the game draws: every character of the story
// and of the ending has a glyph in it, with the full font's advance, so the browser lays out the
// same lines as the desktop and never falls back to another face.
#include <SDL_ttf.h>

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/services/Files.h"
#include "game/shell/EndMovie.h"
#include "game/state/StorySentences.h"

namespace {

std::set<char32_t> codePoints(std::string_view text) {
    std::set<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        if (cp >= 0x20) out.insert(cp);
        i += 1 + extra;
    }
    return out;
}

struct Fonts {
    TTF_Font* full = nullptr;
    TTF_Font* subset = nullptr;
    Fonts() {
        if (TTF_WasInit() == 0) TTF_Init();
        full = TTF_OpenFont(engine::Files::shared().resourcePath("Font/HGRME.TTC").c_str(), 56);
        subset = TTF_OpenFont(engine::Files::shared().resourcePath("Font/HGRME.web.ttf").c_str(), 56);
    }
    ~Fonts() {
        if (full) TTF_CloseFont(full);
        if (subset) TTF_CloseFont(subset);
    }
};

TEST(WebFontSubsetTest, HoldsEveryCharacterOfTheGameTextsAtTheFullFontsAdvance) {
    std::set<char32_t> wanted;
    for (std::string_view sentence : kStorySentences) wanted.merge(codePoints(sentence));
    wanted.merge(codePoints(EndMovie::kEndingText));
    for (char32_t c = 0x20; c < 0x7F; ++c) wanted.insert(c);
    ASSERT_GT(wanted.size(), 400u);

    Fonts fonts;
    ASSERT_NE(fonts.full, nullptr) << TTF_GetError();
    ASSERT_NE(fonts.subset, nullptr) << "the asset build's web font: " << TTF_GetError();
    for (char32_t c : wanted) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<std::uint32_t>(c));
        ASSERT_TRUE(TTF_GlyphIsProvided32(fonts.subset, c));
        int fullAdvance = -1;
        int subsetAdvance = -2;
        ASSERT_EQ(TTF_GlyphMetrics32(fonts.full, c, nullptr, nullptr, nullptr, nullptr, &fullAdvance), 0);
        ASSERT_EQ(TTF_GlyphMetrics32(fonts.subset, c, nullptr, nullptr, nullptr, nullptr, &subsetAdvance), 0);
        EXPECT_EQ(subsetAdvance, fullAdvance);
    }
    // Ascent and line height decide where the lines of a box stand.
    EXPECT_EQ(TTF_FontAscent(fonts.subset), TTF_FontAscent(fonts.full));
    EXPECT_EQ(TTF_FontLineSkip(fonts.subset), TTF_FontLineSkip(fonts.full));
}

}  // namespace
