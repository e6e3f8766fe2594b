/*
 * Writes and reads the settings text so that each set of values has exactly one accepted spelling.
 * formatSettingsFile() emits the header and the escaped key lines, then closes them with
 * settingsChecksumLine() over everything before it. parseSettingsFile() walks the lines in the
 * same order and returns values only once the checksum line has matched, so a partly read map
 * never gets out. A change to the writer's escaping, ordering or number format needs the matching
 * change in the decoders.
 */
#include "engine/services/SettingsFile.h"

#include <charconv>
#include <cstdio>

namespace engine {
namespace {

constexpr std::string_view kHeader = "marovane-settings 1\n";
// The space is not a plain key byte and is written as %20, so no key line from the writer can
// start with this prefix.
constexpr std::string_view kChecksumPrefix = "checksum ";

bool isPlainKeyByte(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
           c == '-';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;  // lower case is never written, so it is never accepted
}

// FNV-1a: catches truncation and bit rot; the rename already rules out torn writes.
std::uint32_t checksum(std::string_view bytes) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

std::optional<std::string> decodeKey(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::string key;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '%') {
            // Two characters must follow the percent sign; "%2" at the end of a key is refused
            // here.
            if (i + 2 >= text.size()) return std::nullopt;
            const int hi = hexValue(text[i + 1]);
            const int lo = hexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            const auto decoded = static_cast<unsigned char>(hi * 16 + lo);
            // "%20" decodes to 2 * 16 + 0 = 32, a space, and is accepted; "%41" would be "A",
            // which has to be written plainly.
            if (isPlainKeyByte(decoded)) return std::nullopt;  // one spelling per key
            key.push_back(static_cast<char>(decoded));
            i += 2;
        } else if (isPlainKeyByte(c)) {
            key.push_back(static_cast<char>(c));
        } else {
            return std::nullopt;
        }
    }
    return key;
}

std::optional<std::int32_t> decodeValue(std::string_view text) {
    // The longest valid value, "-2147483648", has 11 characters.
    if (text.empty() || text.size() > 11) return std::nullopt;
    const std::string_view digits = text.front() == '-' ? text.substr(1) : text;
    // Refuses a lone "-" and padded numbers such as "007" or "-05", while a single "0" passes.
    if (digits.empty() || (digits.size() > 1 && digits.front() == '0')) return std::nullopt;
    if (text == "-0") return std::nullopt;
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reports 2147483648 as out of range, and stops early on "12x", which the end check
    // catches.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::string formatSettingsFile(const SettingsValues& values) {
    std::string text(kHeader);
    // The map yields raw keys in byte order, and the parser checks that order on decoded keys. The
    // escaped text may look unsorted: byte C3 follows "a", though "%C3" would sort before it.
    for (const auto& [key, value] : values) {
        for (unsigned char c : key) {
            if (isPlainKeyByte(c)) {
                text.push_back(static_cast<char>(c));
            } else {
                char escaped[4];
                std::snprintf(escaped, sizeof escaped, "%%%02X", c);
                text += escaped;
            }
        }
        text += '=';
        text += std::to_string(value);
        text += '\n';
    }
    text += settingsChecksumLine(text);
    return text;
}

std::string settingsChecksumLine(std::string_view body) {
    char line[32];
    // Padding to eight digits matters, because the parser refuses any other length.
    std::snprintf(line, sizeof line, "checksum %08x\n", checksum(body));
    return line;
}

std::optional<SettingsValues> parseSettingsFile(std::string_view bytes) {
    if (bytes.size() > kSettingsFileMaxBytes) return std::nullopt;
    if (bytes.substr(0, kHeader.size()) != kHeader) return std::nullopt;
    SettingsValues values;
    std::size_t pos = kHeader.size();
    while (pos < bytes.size()) {
        const std::size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos) return std::nullopt;  // every line ends in a line feed
        const std::string_view line = bytes.substr(pos, end - pos);
        if (line.substr(0, kChecksumPrefix.size()) == kChecksumPrefix) {
            if (end + 1 != bytes.size()) return std::nullopt;  // nothing may follow the checksum
            const std::string_view hex = line.substr(kChecksumPrefix.size());
            if (hex.size() != 8) return std::nullopt;
            std::uint32_t stored = 0;
            for (char c : hex) {
                const int v = (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= '0' && c <= '9') ? c - '0' : -1;
                if (v < 0) return std::nullopt;
                stored = stored * 16 + static_cast<std::uint32_t>(v);
            }
            // The sum covers everything before this line, including the header and the last line
            // feed, just as the writer computed it.
            if (stored != checksum(bytes.substr(0, pos))) return std::nullopt;
            return values;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) return std::nullopt;
        auto key = decodeKey(line.substr(0, eq));
        auto value = decodeValue(line.substr(eq + 1));
        if (!key || !value) return std::nullopt;
        if (!values.empty() && !(values.rbegin()->first < *key)) return std::nullopt;  // sorted, no repeats
        values.emplace(std::move(*key), *value);
        pos = end + 1;
    }
    return std::nullopt;  // no checksum line: truncated
}

}  // namespace engine
