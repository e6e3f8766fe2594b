// The key-value settings store: integer settings kept in a small file in the writable folder.
// Every flush is crash-safe: it writes a temporary file, syncs it, renames it over the old file
// and syncs the folder, so a later process reads either the old or the new values, never a mix.
// A damaged or unreadable file reads as defaults with one log line; the next flush replaces it.
// Main thread only; it must not be read by worker threads.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/services/SettingsFile.h"

namespace engine {

class SettingsStore {
public:
    static constexpr const char* kFileName = "settings.txt";

    // The store of kFileName in Files::shared().writableDir(): when the writable folder moves
    // (each test gets its own), the next shared() reads the file there. open() pins another file.
    static SettingsStore& shared();

    // Reads the file at once; a missing file is an empty store (no log line).
    explicit SettingsStore(std::string filePath);
    // Binds the store to another file and reads it; unflushed values are dropped.
    void open(std::string filePath);
    // Back to following the writable folder (see shared()), read at once.
    void openInWritableDir();
    const std::string& filePath() const { return m_filePath; }

    // The stored value, or defaultValue when the key was never set.
    std::int32_t getInt(const std::string& key, std::int32_t defaultValue = 0) const;
    // Takes effect for reads at once; durable only after flush(). The key must not be empty.
    void setInt(const std::string& key, std::int32_t value);
    // Makes every value durable before it returns. False (with one log line) when the file
    // cannot be written; the values stay in memory. A folder that cannot be synced after the new
    // file is in place is one log line (replaceFile's), not a failed flush.
    [[nodiscard]] bool flush();

    // Called after every flush that wrote its file, with the file's path and bytes: a platform
    // whose files do not outlive the page keeps a copy where they do. Empty: nobody is told.
    using FlushObserver = std::function<void(const std::string& filePath, std::string_view bytes)>;
    static void setFlushObserver(FlushObserver observer);

    // Tests: start from chosen stored values (replaces everything, in memory and in the file).
    [[nodiscard]] bool seed(const SettingsValues& values);
    const SettingsValues& values() const { return m_values; }
    int flushCount() const { return m_flushCount; }
    // Reads a settings file without a store: nullopt when missing or damaged (no log line).
    static std::optional<SettingsValues> readFile(const std::string& path);

private:
    SettingsStore() = default;
    void load();

    std::string m_filePath;
    bool m_followsWritableDir = false;
    SettingsValues m_values;
    int m_flushCount = 0;
};

}  // namespace engine
