/*
 * Reads numbers strictly from text: the form of the word is checked by hand first, then the
 * standard library converts it, then the range is applied. A refusal is an empty optional, so zero
 * stays a valid result. The surface size is built from two whole numbers and inherits their rules.
 */
#include "app/Numbers.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <system_error>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<std::uint64_t> parseWholeNumber(std::string_view word, std::uint64_t min, std::uint64_t max) {
    if (word.empty())
        return std::nullopt;
    // Leading zeros pass, so "007" reads as 7.
    for (const char c : word)
        if (!isDigit(c))
            return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, 10);
    // A value too large for 64 bits, such as 18446744073709551616, comes back as an error and is
    // refused, not wrapped round.
    if (error != std::errc() || end != word.data() + word.size() || value < min || value > max)
        return std::nullopt;
    return value;
}

std::optional<double> parseDecimalNumber(std::string_view word, double min, double max) {
    std::size_t digits = 0;
    std::size_t points = 0;
    for (const char c : word) {
        if (isDigit(c))
            ++digits;
        else if (c == '.')
            ++points;
        else
            return std::nullopt;
    }
    // Refuses the empty word and a lone ".", which have no digit, and "1.2.3", which has two
    // points.
    if (digits == 0 || points > 1)
        return std::nullopt;
    double value = 0;
#if defined(__cpp_lib_to_chars)
    const auto [end, error] =
        std::from_chars(word.data(), word.data() + word.size(), value, std::chars_format::fixed);
    if (error != std::errc() || end != word.data() + word.size())
        return std::nullopt;
#else
    // A standard library without floating-point from_chars (the web build's): the word is known
    // to be digits with at most one point, which strtod reads whole in the C locale.
    const std::string text(word);
    char* end = nullptr;
    // strtod needs a terminating null, which a string_view need not have, hence the copy.
    value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size())
        return std::nullopt;
#endif
    // On overflow strtod still reads the whole word but returns infinity, which is caught here.
    if (!std::isfinite(value) || value < min || value > max)
        return std::nullopt;
    return value;
}

std::optional<SurfaceSize> parseSurfaceSize(std::string_view text, int maxSide) {
    // Splits at the first x: "540x960" gives "540" and "960", while "540x960x2" leaves "960x2",
    // which fails as a number. An empty side fails too.
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    // maxSide must not be negative, as the cast would turn it into a huge limit. Within it, both
    // sides fit an int again below.
    const auto side = static_cast<std::uint64_t>(maxSide);
    const std::optional<std::uint64_t> width = parseWholeNumber(text.substr(0, x), 1, side);
    const std::optional<std::uint64_t> height = parseWholeNumber(text.substr(x + 1), 1, side);
    if (!width || !height) return std::nullopt;
    return SurfaceSize{static_cast<int>(*width), static_cast<int>(*height)};
}
