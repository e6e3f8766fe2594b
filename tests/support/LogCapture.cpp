/*
 * Swaps in a log sink that appends each line to a list under a mutex, and puts the earlier sink
 * back on destruction, so nested captures must be destroyed in reverse order of creation.
 */
#include "tests/support/LogCapture.h"

namespace testsupport {

LogCapture::LogCapture() {
    // The sink keeps a raw this, so the object must outlive its time as the installed sink.
    m_previous = engine::setLogSink([this](engine::LogLevel level, const std::string& text) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.push_back({level, text});
    });
}

LogCapture::~LogCapture() { engine::setLogSink(std::move(m_previous)); }

std::vector<LogEntry> LogCapture::entries() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries;
}

int LogCapture::count(const std::string& text) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    int n = 0;
    for (const LogEntry& e : m_entries)
        if (e.text.find(text) != std::string::npos) ++n;
    return n;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.clear();
}

}  // namespace testsupport
