// The hero's life story: the 348 built-in sentences in reading order, UTF-8 Japanese.
// Read only by the shared state object's creator, which copies them.
#pragma once

#include <array>
#include <string_view>

inline constexpr int kStorySentenceCount = 348;

extern const std::array<std::string_view, kStorySentenceCount> kStorySentences;
