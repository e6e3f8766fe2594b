#include "engine/backends/web/WebSettings.h"

#include <cstdlib>
#include <string>

#include "engine/backends/web/WebServiceCalls.h"
#include "engine/base/Log.h"
#include "engine/services/FileIo.h"
#include "engine/services/Files.h"
#include "engine/services/SettingsStore.h"

namespace engine {

void WebSettings::install() {
    const std::string path = Files::shared().writableDir() + SettingsStore::kFileName;
    char* kept = nullptr;
    const int size = marovane_storage_read(kStorageKey, &kept);
    if (size >= 0) {
        const std::string bytes(kept, kept + size);
        std::free(kept);
        std::string why;
        if (!replaceFile(path, bytes, why)) ENGINE_LOGW("settings: cannot restore the kept file (%s)", why.c_str());
    }
    SettingsStore::setFlushObserver([path](const std::string& filePath, std::string_view bytes) {
        if (filePath != path) return;  // a store pinned to another file stays in the page
        static_cast<void>(marovane_storage_write(kStorageKey, bytes.data(), static_cast<int>(bytes.size())));
    });
    // Its first use reads the restored file (once: a damaged one gives one log line).
    static_cast<void>(SettingsStore::shared());
}

}  // namespace engine
