// Helpers shared by the ad stand-ins: copying the callers' buffers and masking keys in the log.
#pragma once

#include <string>

namespace engine {

// The text of a NUL-terminated buffer; a null pointer reads as empty.
inline std::string adText(const char* buffer) { return buffer ? std::string(buffer) : std::string(); }

// Keys stay out of the log: only their first four characters and their length are shown.
inline std::string maskedAdKey(const std::string& key) {
    return key.substr(0, 4) + "...(" + std::to_string(key.size()) + " chars)";
}

}  // namespace engine
