// The settings file format: a header line, one "key=value" line per setting (keys sorted, bytes
// outside [A-Za-z0-9_.-] written as %XX, values signed 32-bit decimal) and a checksum line.
// Parsing is strict and never trusts the file: anything off reads as "damaged".
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using SettingsValues = std::map<std::string, std::int32_t>;

// Files larger than this are damaged by definition.
inline constexpr std::size_t kSettingsFileMaxBytes = 1 << 20;

std::string formatSettingsFile(const SettingsValues& values);
// The checksum line that closes a file whose earlier lines are `body` (with its line feed).
std::string settingsChecksumLine(std::string_view body);
// std::nullopt for a damaged file; never throws, never reads past the view.
std::optional<SettingsValues> parseSettingsFile(std::string_view bytes);

}  // namespace engine
