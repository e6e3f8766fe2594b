// Captures engine log lines for the lifetime of the object and restores the previous sink after.
// Tests assert on what was logged instead of reading standard error.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace testsupport {

struct LogEntry {
    engine::LogLevel level;
    std::string text;
};

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> entries() const;
    // Lines containing the text (any level).
    int count(const std::string& text) const;
    bool contains(const std::string& text) const { return count(text) > 0; }
    void clear();

private:
    mutable std::mutex m_mutex;
    std::vector<LogEntry> m_entries;
    engine::LogSink m_previous;
};

}  // namespace testsupport
