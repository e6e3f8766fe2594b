// The desktop program's start-up check of the resource folder against the manifest that the asset
// build writes into it, so that a damaged install is reported at once instead of showing a game
// that can never start. The engine keeps its per-file fallbacks; only the program refuses.
#pragma once

#include <string>

// True when every file that `dir`'s manifest.tsv lists is there and readable. Otherwise writes
// one line to standard error naming the first damaged file (and how many more there are) and how
// to rebuild the folder, and returns false. `dir` ends in its separator.
[[nodiscard]] bool checkResourceFolder(const std::string& dir);
