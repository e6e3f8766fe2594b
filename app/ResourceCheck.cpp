#include "app/ResourceCheck.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "BuildSettings.h"
#include "engine/services/FileIo.h"

namespace {

constexpr const char* kManifest = "manifest.tsv";
// The asset build's manifest is some 16 KB; anything far larger is not one, and is not read on.
constexpr std::size_t kMaxManifestBytes = std::size_t{1} << 20;
// A listed path longer than this, or holding a control byte, means the manifest is damaged (and
// is never printed whole).
constexpr std::size_t kMaxPathBytes = 1024;

// The PNG signature, then IHDR, which must come first: its length, its name, a width and a
// height that are not 0 and fit 31 bits, five bytes of format, and the CRC of name and data.
constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);
constexpr std::size_t kPngHeadBytes = 8 + 4 + 4 + 13 + 4;

std::uint32_t bigEndian32(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
}

std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

bool isPng(std::string_view head) {
    if (head.size() < kPngHeadBytes || head.substr(0, 8) != kPngSignature) return false;
    if (bigEndian32(head, 8) != 13 || head.substr(12, 4) != "IHDR") return false;
    const std::uint32_t width = bigEndian32(head, 16);
    const std::uint32_t height = bigEndian32(head, 20);
    if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) return false;
    return crc32(head.substr(12, 4 + 13)) == bigEndian32(head, 29);
}

// An Ogg stream's first page: its capture pattern and stream structure version 0.
bool isOgg(std::string_view head) { return head.size() >= 5 && head.substr(0, 4) == "OggS" && head[4] == '\0'; }

// A TrueType or OpenType font, or a collection of them, by its first tag.
bool isFont(std::string_view head) {
    if (head.size() < 4) return false;
    const std::string_view tag = head.substr(0, 4);
    return tag == std::string_view("\0\1\0\0", 4) || tag == "OTTO" || tag == "true" || tag == "ttcf";
}

// The animation data: a JSON object, whose first character, after an optional byte-order mark
// and white space, is its opening brace.
bool isJson(std::string_view head) {
    if (head.substr(0, 3) == "\xEF\xBB\xBF") head.remove_prefix(3);
    const std::size_t first = head.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && head[first] == '{';
}

struct FileKind {
    const char* extension;  // lower case
    const char* what;
    std::size_t headBytes;  // read from the start of the file; the rest is never read here
    bool (*matches)(std::string_view head);
};

const FileKind kKinds[] = {
    {".png", "a PNG picture", kPngHeadBytes, isPng},
    {".ogg", "an Ogg file", 5, isOgg},
    {".ttc", "a font", 4, isFont},
    {".ttf", "a font", 4, isFont},
    {".otf", "a font", 4, isFont},
    {".exportjson", "a JSON object", 4096, isJson},
    {".json", "a JSON object", 4096, isJson},
};
// Other files (the font's licence) need only be there, readable and not empty.
constexpr std::size_t kAnyHeadBytes = 1;

const FileKind* kindOf(const std::string& path) {
    const std::size_t dot = path.find_last_of("./");
    if (dot == std::string::npos || path[dot] != '.') return nullptr;
    std::string extension = path.substr(dot);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const FileKind& kind : kKinds)
        if (extension == kind.extension) return &kind;
    return nullptr;
}

// The asset build remakes every file that is missing from the folder (the build target would
// not run: its sources have not changed); the build's own folder keeps its scratch folder.
std::string rebuildCommand(const std::string& dir) {
    std::error_code error;
    const bool own = std::filesystem::equivalent(dir, settings::kResourceDir, error);
    return "python3 " MAROVANE_SOURCE_DIR "/assets/build.py --out " + dir + " --work " +
           (own ? std::string(MAROVANE_ASSET_WORK_DIR) : std::string("<scratch folder>"));
}

// One line on a manifest that cannot be used: `why` follows its name.
void refuseManifest(const std::string& dir, const std::string& why) {
    std::fprintf(stderr, "marovane: the resource folder %s is damaged: %s %s; rebuild it with: %s\n", dir.c_str(),
                 kManifest, why.c_str(), rebuildCommand(dir).c_str());
}

// The listed path of a manifest line, or empty when the line is not an entry of ours.
std::string_view listedPath(std::string_view line) {
    const std::string_view path = line.substr(0, line.find('\t'));
    if (path.size() > kMaxPathBytes) return {};
    for (const char c : path)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return {};
    return path;
}

}  // namespace

bool checkResourceFolder(const std::string& dir) {
    std::string manifest;
    std::string why;
    if (engine::readWholeFile(dir + kManifest, manifest, why, kMaxManifestBytes) != engine::FileReadStatus::Ok) {
        std::fprintf(stderr,
                     "marovane: the resource folder %s has no readable %s (%s); rebuild it with: %s\n",
                     dir.c_str(), kManifest, why.c_str(), rebuildCommand(dir).c_str());
        return false;
    }
    // An empty manifest would check nothing, and a huge one is no manifest of ours.
    if (manifest.empty()) {
        refuseManifest(dir, "is empty");
        return false;
    }
    if (manifest.size() > kMaxManifestBytes) {
        refuseManifest(dir, "is larger than " + std::to_string(kMaxManifestBytes >> 20) + " MiB");
        return false;
    }

    std::string firstDamage;
    int damaged = 0;
    int listed = 0;
    bool anyUnreadable = false;  // the asset build leaves alone what stands in a file's place
    std::size_t lineNumber = 0;
    for (std::size_t start = 0; start < manifest.size();) {
        const std::size_t end = std::min(manifest.find('\n', start), manifest.size());
        std::string_view line(manifest.data() + start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == '#') continue;
        const std::string_view listedAs = listedPath(line);
        if (listedAs.empty()) {
            refuseManifest(dir, "has a line that is not an entry (line " + std::to_string(lineNumber) + ")");
            return false;
        }
        ++listed;
        const std::string path(listedAs);
        const FileKind* kind = kindOf(path);
        // Only the first bytes are read: enough to tell the file's kind, never the whole file.
        std::string head;
        const engine::FileReadStatus status =
            engine::readWholeFile(dir + path, head, why, kind != nullptr ? kind->headBytes : kAnyHeadBytes);
        std::string damage;
        if (status == engine::FileReadStatus::Missing) {
            damage = path + " is missing";
        } else if (status != engine::FileReadStatus::Ok) {
            damage = path + " cannot be read (" + why + ")";
        } else if (head.empty()) {
            damage = path + " is empty";
        } else if (kind != nullptr && !kind->matches(head)) {
            damage = path + " is not " + kind->what;
        } else {
            continue;
        }
        // The build remakes a missing file, but keeps whatever else stands under the name.
        anyUnreadable = anyUnreadable || status != engine::FileReadStatus::Missing;
        if (damaged++ == 0) firstDamage = damage;
    }
    if (listed == 0) {
        refuseManifest(dir, "lists no file");
        return false;
    }
    if (damaged == 0) return true;
    const std::string more = damaged > 1 ? " (and " + std::to_string(damaged - 1) + " more)" : std::string();
    std::fprintf(stderr, "marovane: the resource folder %s is damaged: %s%s; %s: %s\n", dir.c_str(),
                 firstDamage.c_str(), more.c_str(),
                 anyUnreadable ? "remove what cannot be read or is damaged, then rebuild it with" : "rebuild it with",
                 rebuildCommand(dir).c_str());
    return false;
}
