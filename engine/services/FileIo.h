// Whole-file reads for the engine's loaders and whole-file replacements for the writable folder.
// A read takes a regular file only: it never blocks on a FIFO, never opens a device, and turns
// every failure into a reason. A replacement never writes through a link or leaves a partial file.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace engine {

enum class FileReadStatus { Ok, Missing, Failed };

// No cap on a read (one less than the largest size, so that "one byte past the cap" exists).
inline constexpr std::size_t kNoReadCap = std::numeric_limits<std::size_t>::max() - 1;

// Whether `path` names a regular file that this process can open for reading. Missing when
// nothing is there; Failed with the reason in `why` otherwise (a folder, a FIFO, no permission).
[[nodiscard]] FileReadStatus checkReadableFile(const std::string& path, std::string& why);

// Reads a regular file whole into `bytes`, under the rules of checkReadableFile; a failed read
// (an I/O error) is Failed with its reason. Reads at most maxBytes + 1 bytes, so that a caller
// can tell a file over its cap without reading all of it. Never throws: a file too large for
// the memory there is is Failed with that reason. The descriptor is closed on every path.
[[nodiscard]] FileReadStatus readWholeFile(const std::string& path, std::string& bytes, std::string& why,
                                           std::size_t maxBytes = kNoReadCap);

// Replaces the file at `path` with `bytes`, so that any reader, a kill or a full disk finds
// either the old file whole or the new one: writes a temporary file beside it, named
// "<path>.<pid>-<n>.tmp" (created exclusively, so never through a planted link nor into a file
// that is there: a taken name is stepped over), with the old file's permission bits (0644 for a
// new file), syncs it, renames it over `path` (a link at `path` is replaced, not followed) and
// syncs the folder. False with the reason in `why` when any step up to the rename fails; the old file is then untouched and no
// temporary file is left. A failed sync of the folder after the rename is one log line and true:
// the new file is in place.
[[nodiscard]] bool replaceFile(const std::string& path, std::string_view bytes, std::string& why);

// The name the replacement of `path` after `ahead` more replacements in this process tries first
// (tests plant a link there).
std::string nextTemporaryPath(const std::string& path, unsigned ahead = 0);

// Removes from `folder` the temporary files of replaceFile whose process no longer exists (a
// process killed during a save); those of this process and of live ones stay. One log line when
// any went; returns how many. The program calls it at start on its writable folder.
int removeStaleTemporaryFiles(const std::string& folder);

}  // namespace engine
