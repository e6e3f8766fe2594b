// Numbers in the desktop program's options and script words: read whole, in decimal, and in a
// range, or not at all. No sign, no white space, no exponent or hexadecimal form, no trailing byte.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Decimal digits only, from min to max.
[[nodiscard]] std::optional<std::uint64_t> parseWholeNumber(std::string_view word, std::uint64_t min, std::uint64_t max);

// Decimal digits with at most one point ("2", "0.5", ".5", "2."), from min to max.
[[nodiscard]] std::optional<double> parseDecimalNumber(std::string_view word, double min, double max);

// A surface size "WxH": each side whole, 1 to maxSide.
struct SurfaceSize {
    int width = 0;
    int height = 0;
};
[[nodiscard]] std::optional<SurfaceSize> parseSurfaceSize(std::string_view text, int maxSide);
