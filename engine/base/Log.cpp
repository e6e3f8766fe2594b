/*
 * Formats a line on the calling thread, then hands it to the installed sink, or to standard error
 * when there is none. One mutex guards the sink, so lines from several threads come out one at a
 * time.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {

std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}

LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

char levelMarker(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return 'D';
        case LogLevel::Info: return 'I';
        case LogLevel::Warning: return 'W';
        case LogLevel::Error: return 'E';
    }
    return '?';
}

}  // namespace

LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    LogSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

void logLine(LogLevel level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // The first pass only measures, and it uses up its argument list, hence the copy. A formatting
    // error gives a negative length and an empty line.
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (length > 0) {
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        text.assign(buffer.data(), static_cast<size_t>(length));
    }
    va_end(args);

    std::lock_guard<std::mutex> lock(sinkMutex());
    if (currentSink()) {
        // The sink runs with the mutex held, so it must not log or call setLogSink itself.
        currentSink()(level, text);
    } else {
        std::fprintf(stderr, "%c/marovane: %s\n", levelMarker(level), text.c_str());
    }
}

}  // namespace engine
