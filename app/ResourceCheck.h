// The desktop program's start-up check of the resource folder against the manifest that the asset
// build writes into it, so that a damaged install is reported at once instead of showing a game
// that can never start. The engine keeps its per-file fallbacks; only the program refuses.
#pragma once

#include <string>

// True when `dir`'s manifest.tsv lists files (it is read up to 1 MiB, and refused when empty,
// larger or damaged) and every file it lists is there, readable, not empty, and of the kind its
// name gives by its first bytes (a PNG's signature and header, an Ogg page, a font's tag, JSON's
// first character); no file is read further. Otherwise writes one line to standard error naming
// the first damaged file (and how many more there are) and how to rebuild the folder, and
// returns false. `dir` ends in its separator.
[[nodiscard]] bool checkResourceFolder(const std::string& dir);
