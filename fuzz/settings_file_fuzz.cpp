// Feeds arbitrary bytes to the settings file reader: it must never crash or read out of bounds,
// and whatever it accepts must come back unchanged through the writer. Each input is tried as it
// is and with a matching checksum line added, so the fuzzer also reaches the line parser.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/services/SettingsFile.h"

namespace {

void check(std::string_view bytes) {
    const auto parsed = engine::parseSettingsFile(bytes);
    if (!parsed) return;
    const std::string written = engine::formatSettingsFile(*parsed);
    const auto reparsed = engine::parseSettingsFile(written);
    if (!reparsed || *reparsed != *parsed) std::abort();
    // One spelling per set of values: an accepted file is its own rewrite.
    if (written != bytes) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    check(bytes);
    std::string sealed(bytes);
    sealed += engine::settingsChecksumLine(bytes);
    check(sealed);
    return 0;
}
