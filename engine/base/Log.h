// The log facility: printf-style lines with a level under the tag "marovane".
// By default lines go to standard error as "D/marovane: text"; tests install a capturing sink.
#pragma once

#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// Receives every finished line (without the level marker and tag).
using LogSink = std::function<void(LogLevel, const std::string&)>;

// Replaces the sink; an empty sink restores standard error. Returns the previous sink.
LogSink setLogSink(LogSink sink);

void logLine(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace engine

#define ENGINE_LOGD(...) ::engine::logLine(::engine::LogLevel::Debug, __VA_ARGS__)
#define ENGINE_LOGI(...) ::engine::logLine(::engine::LogLevel::Info, __VA_ARGS__)
#define ENGINE_LOGW(...) ::engine::logLine(::engine::LogLevel::Warning, __VA_ARGS__)
#define ENGINE_LOGE(...) ::engine::logLine(::engine::LogLevel::Error, __VA_ARGS__)
