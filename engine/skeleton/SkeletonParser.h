// Reads the text of a .ExportJson file (FORMAT.md) into SkeletonFileData. Pure: touches no storage,
// no texture and no global state, so it can be fed any bytes (the fuzz target does).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/skeleton/SkeletonData.h"

namespace engine {

// Texts longer than this are refused before parsing.
inline constexpr std::size_t kMaxSkeletonFileBytes = 4u * 1024u * 1024u;

// True when `text` is a valid version-1 file; `out` then holds its armatures with picture paths
// relative to the file's folder and no textures. False: `error` says why in one line and `out` is
// left empty. Never throws.
[[nodiscard]] bool parseSkeletonData(std::string_view text, SkeletonFileData& out, std::string& error);

}  // namespace engine
