// A face's line metrics in whole pixels from its own tables (head's units per em, hhea's
// ascender, descender and line gap), with the fixed-point arithmetic of FreeType's scaling and
// SDL2_ttf's rounding, so that the browser's text gets the desktop's label heights and line
// skips. Pure arithmetic: it reads no font.
#pragma once

namespace engine {

struct WebFontTables {
    int unitsPerEm = 0;
    int ascender = 0;
    int descender = 0;  // negative below the baseline
    int lineGap = 0;
};

struct WebFontLineMetrics {
    int ascent = 0;    // pixels above the baseline
    int height = 0;    // ascent minus descent
    int lineSkip = 0;  // baseline to baseline
};

// At pixelSize pixels per em; all zero when the tables give no em.
WebFontLineMetrics webFontLineMetrics(const WebFontTables& tables, int pixelSize);

}  // namespace engine
