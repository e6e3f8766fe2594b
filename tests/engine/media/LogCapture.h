// Captures the engine's log lines for the duration of a test and restores the previous sink.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace engine::test {

class LogCapture {
public:
    LogCapture() {
        m_previous = setLogSink([this](LogLevel level, const std::string& line) {
            if (level >= LogLevel::Warning) m_warnings.push_back(line);
            m_lines.push_back(line);
        });
    }
    ~LogCapture() { setLogSink(std::move(m_previous)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return m_lines; }
    const std::vector<std::string>& warnings() const { return m_warnings; }
    void clear() {
        m_lines.clear();
        m_warnings.clear();
    }

private:
    LogSink m_previous;
    std::vector<std::string> m_lines;
    std::vector<std::string> m_warnings;
};

}  // namespace engine::test
