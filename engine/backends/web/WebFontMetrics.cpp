/*
 * Scales a face's font units to 26.6 fixed point through one 16.16 factor, then rounds each result
 * up to whole pixels; an em or size of zero or less gives zeros.
 */
#include "engine/backends/web/WebFontMetrics.h"

#include <cstdint>

namespace engine {

namespace {

// FreeType's 16.16 multiply and divide (rounded, sign kept) and 26.6 ceiling.
std::int64_t mulFix(std::int64_t a, std::int64_t b) {
    const std::int64_t product = a * b;
    return product >= 0 ? (product + 0x8000) >> 16 : -((-product + 0x8000) >> 16);
}

std::int64_t divFix(std::int64_t a, std::int64_t b) { return (a * 65536 + b / 2) / b; }

int ceil26_6(std::int64_t value) {
    const std::int64_t rounded = (value + 63) & ~std::int64_t{63};
    return static_cast<int>(rounded / 64);
}

}  // namespace

WebFontLineMetrics webFontLineMetrics(const WebFontTables& tables, int pixelSize) {
    if (tables.unitsPerEm <= 0 || pixelSize <= 0) return {};
    // pixelSize pixels per em at 72 dpi: the vertical scale in 16.16.
    const std::int64_t scale = divFix(std::int64_t{pixelSize} * 64, tables.unitsPerEm);
    const std::int64_t ascender = tables.ascender;
    const std::int64_t descender = tables.descender;
    WebFontLineMetrics metrics;
    // With 1000 units per em at 20 pixels the scale is 83886; an ascender of 900 gives 1152/64,
    // exactly 18, and a descender of -230 makes the height 1446/64, rounded up to 23.
    metrics.ascent = ceil26_6(mulFix(ascender, scale));
    metrics.height = ceil26_6(mulFix(ascender - descender, scale));
    metrics.lineSkip = ceil26_6(mulFix(ascender - descender + tables.lineGap, scale));
    return metrics;
}

}  // namespace engine
