// 8-bit RGB colour of labels and sprites; opacity is a separate node property.
#pragma once

#include <cstdint>
#include <iosfwd>

namespace engine {

struct Color3B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;

    constexpr bool operator==(const Color3B&) const = default;

    static const Color3B WHITE;
    static const Color3B BLACK;
};

inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};

std::ostream& operator<<(std::ostream& os, const Color3B& c);

}  // namespace engine
