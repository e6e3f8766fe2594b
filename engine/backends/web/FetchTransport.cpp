// The HTTP transport of the web platform: each exchange is one fetch of the page, under the
// client's caps (time-outs by timers, the body cap while receiving, http and https only; the
// browser bounds redirects itself, and none are followed when the client allows none). There is
// no worker: results arrive from the browser's event loop on the main thread, between frames,
// and the client hands them on through its queue as it does the desktop's. The browser does not
// tell a connection from an answer: the connect time-out runs until the reply's headers arrive.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <map>

#include "engine/backends/web/WebServiceCalls.h"
#include "engine/services/HttpTransport.h"

namespace engine {
namespace {

int g_nextOwner = 1;

// The callbacks of the transports that are not stopped, by owner: a result for any other owner
// is dropped.
std::map<int, HttpTransport::Done>& liveTransports() {
    static std::map<int, HttpTransport::Done> transports;
    return transports;
}

}  // namespace

struct HttpTransport::Impl {
    int owner = 0;
    bool stopped = false;
};

HttpTransport::HttpTransport(Done done) : m_impl(std::make_unique<Impl>()) {
    m_impl->owner = g_nextOwner++;
    liveTransports()[m_impl->owner] = std::move(done);
}

HttpTransport::~HttpTransport() { stop(); }

void HttpTransport::submit(HttpExchange exchange) {
    if (m_impl->stopped) return;
    const HttpClientOptions& o = exchange.options;
    marovane_fetch_start(m_impl->owner, static_cast<unsigned>(exchange.id & 0xFFFFFFFFu),
                         static_cast<unsigned>(exchange.id >> 32), exchange.url.c_str(),
                         static_cast<int>(o.connectTimeoutMs), static_cast<int>(o.totalTimeoutMs),
                         static_cast<double>(o.bodyCapBytes), static_cast<int>(o.maxRedirects));
}

void HttpTransport::stop() {
    if (m_impl->stopped) return;
    m_impl->stopped = true;
    marovane_fetch_abandon_all(m_impl->owner);
    liveTransports().erase(m_impl->owner);
}

}  // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void marovane_web_fetch_done(int owner, unsigned idLow, unsigned idHigh, int completed,
                                                            int status, char* body, int size, char* error) {
    engine::HttpExchangeResult result;
    result.completed = completed != 0;
    result.status = status;
    if (body != nullptr && size > 0) result.body.assign(body, body + size);
    if (error != nullptr) result.error = error;
    std::free(body);
    std::free(error);
    const auto& live = engine::liveTransports();
    const auto it = live.find(owner);
    if (it == live.end()) return;
    const std::uint64_t id = (static_cast<std::uint64_t>(idHigh) << 32) | idLow;
    // A copy: the callback may stop this very transport.
    const engine::HttpTransport::Done done = it->second;
    done(id, std::move(result));
}
