/*
 * Tracks each request from send to its completion, which runs from MainThreadQueue. send files the
 * request in m_pending under a fresh id; the transport's result or a local failure is then posted
 * to the queue with that id, and complete takes the entry out and calls the callback. Worker code
 * only posts, so m_pending needs no lock.
 */
#include "engine/services/HttpClient.h"

#include <cctype>
#include <string_view>

#include "engine/services/HttpTransport.h"
#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/services/MainThreadQueue.h"

namespace engine {
namespace {

// Only the text is folded, so the prefix must be given in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

bool isFetchable(const std::string& url) {
    // Code reading the address as a C string would stop at the NUL and see a shorter address.
    if (url.find('\0') != std::string::npos) return false;
    return startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://");
}

}  // namespace

HttpClient& HttpClient::shared() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient(HttpClientOptions options) : m_options(options) {
    // Built first, so the queue outlives the client at exit while the worker is joined.
    MainThreadQueue::shared();
}

HttpClient::~HttpClient() { shutdown(); }

void HttpClient::send(HttpRequest* request) {
    ENGINE_ASSERT(request != nullptr, "HttpClient::send needs a request");
    const std::uint64_t id = m_nextId++;
    // Filed before the checks, so a refused request completes through the same lookup as a fetched
    // one.
    m_pending.emplace(id, RefPtr<HttpRequest>(request));
    if (m_shutDown) {
        postFailure(id, "the HTTP client is shut down");
        return;
    }
    if (!isFetchable(request->url())) {
        ENGINE_LOGW("http: refused %.200s (only http and https are fetched)", request->url().c_str());
        postFailure(id, "only http and https are fetched");
        return;
    }
    if (!m_transport) {
        m_transport = std::make_unique<HttpTransport>(
            [this, alive = std::weak_ptr<int>(m_alive)](std::uint64_t doneId, HttpExchangeResult result) {
                // The alive check runs on the main thread, inside the task, because the client may
                // be destroyed between this post and the drain.
                MainThreadQueue::shared().post([this, alive, doneId, result = std::move(result)]() mutable {
                    if (alive.lock()) complete(doneId, std::move(result), true);
                });
            });
    }
    m_transport->submit({id, request->url(), m_options});
}

void HttpClient::postFailure(std::uint64_t id, std::string error) {
    HttpExchangeResult result;
    result.error = std::move(error);
    // Queued even though the failure is known already, so a callback never runs inside send.
    MainThreadQueue::shared().post([this, alive = std::weak_ptr<int>(m_alive), id, result = std::move(result)]() mutable {
        if (alive.lock()) complete(id, std::move(result), false);
    });
}

void HttpClient::complete(std::uint64_t id, HttpExchangeResult result, bool logFailure) {
    const auto it = m_pending.find(id);
    // shutdown empties the map, so a result still queued at that point ends here without a
    // callback.
    if (it == m_pending.end()) return;
    // Ours until the end of this function, whatever the completion does with the caller's holds.
    const RefPtr<HttpRequest> request = std::move(it->second);
    m_pending.erase(it);

    // The new object starts with one hold and RefPtr adds its own; the release leaves RefPtr's as
    // the only one.
    auto* raw = new HttpResponse(request.get());
    const RefPtr<HttpResponse> response(raw);
    raw->release();
    response->setResponseCode(result.status);
    // A 204 succeeds and a 304 does not; a 200 whose body broke off fails too, as completed is
    // false.
    response->setSucceed(result.completed && result.status >= 200 && result.status <= 299);
    response->setResponseData(std::move(result.body));
    response->setErrorBuffer(result.error);
    if (logFailure && !response->isSucceed()) {
        if (!result.error.empty()) {
            ENGINE_LOGD("http: %.200s failed: %s", request->url().c_str(), result.error.c_str());
        } else {
            ENGINE_LOGD("http: %.200s answered with status %ld", request->url().c_str(), result.status);
        }
    }
    // A copy: the completion may replace the request's callback while it runs.
    const HttpRequest::Callback callback = request->responseCallback();
    if (callback) callback(this, response.get());
}

void HttpClient::shutdown() {
    // Stays set, so a later send fails before it could build another transport.
    m_shutDown = true;
    if (m_transport) m_transport->stop();
    m_transport.reset();
    m_pending.clear();
}

}  // namespace engine
