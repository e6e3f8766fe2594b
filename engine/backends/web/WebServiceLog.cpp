// The page's log lines into the engine's log: each already carries its subsystem's tag.
#include <emscripten/emscripten.h>

#include "engine/backends/web/WebServiceCalls.h"
#include "engine/base/Log.h"

extern "C" EMSCRIPTEN_KEEPALIVE void marovane_web_service_log(const char* line) {
    ENGINE_LOGW("%s", line ? line : "");
}
