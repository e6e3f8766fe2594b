// Keeps the settings file in the browser's local storage, so that it outlives the page: the kept
// bytes are put back into the writable folder before the store reads them, and every flush of
// that file is kept again before the flush returns. The bytes are the desktop's file format,
// unchanged, so a damaged kept value reads as defaults with the store's own log line.
// It must not interpret the settings.
#pragma once

namespace engine {

class WebSettings {
public:
    WebSettings() = delete;

    // Local storage key of the settings file.
    static constexpr const char* kStorageKey = "marovane/settings.txt";

    // Main thread, after the writable folder is set and before anything reads the shared store:
    // restores the kept file (nothing kept: no file), has the store read it, and keeps its
    // later flushes.
    static void install();
};

}  // namespace engine
