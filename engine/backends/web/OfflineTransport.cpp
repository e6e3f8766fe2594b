// The web platform's stand-in HTTP transport until the fetch transport (FetchTransport.cpp, which
// the build takes in its place once it exists): every exchange fails, a moment later, as on a
// machine without a network, so the game shows what it shows offline.
#include "engine/services/HttpTransport.h"

#include <emscripten/emscripten.h>

#include <deque>

namespace engine {

struct HttpTransport::Impl {
    Done done;
    std::deque<std::uint64_t> failing;
    bool stopped = false;
    bool scheduled = false;
    bool orphaned = false;  // the transport went while a call was scheduled: the call frees this

    static void failAll(void* self) {
        auto* impl = static_cast<Impl*>(self);
        impl->scheduled = false;
        if (impl->orphaned) {
            delete impl;
            return;
        }
        while (!impl->stopped && !impl->failing.empty()) {
            const std::uint64_t id = impl->failing.front();
            impl->failing.pop_front();
            HttpExchangeResult result;
            result.error = "no network transport in this build";
            impl->done(id, std::move(result));
        }
    }
};

HttpTransport::HttpTransport(Done done) : m_impl(std::make_unique<Impl>()) { m_impl->done = std::move(done); }

HttpTransport::~HttpTransport() {
    stop();
    if (m_impl->scheduled) {
        m_impl->orphaned = true;
        (void)m_impl.release();
    }
}

void HttpTransport::submit(HttpExchange exchange) {
    if (m_impl->stopped) return;
    m_impl->failing.push_back(exchange.id);
    if (!m_impl->scheduled) {
        m_impl->scheduled = true;
        emscripten_async_call(&Impl::failAll, m_impl.get(), 0);
    }
}

void HttpTransport::stop() {
    m_impl->stopped = true;
    m_impl->failing.clear();
}

}  // namespace engine
