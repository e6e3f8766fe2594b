// The HTTP client: GET requests exchanged on one worker thread of the client's own, completions
// delivered on the main thread through MainThreadQueue (so they run when the director drains it
// in the frame, never on the worker). Holds each request from send() to the end of its completion.
// Safe defaults: connect time-out 10 s, whole exchange 30 s, body cap 8 MiB enforced while
// receiving, only http and https (redirects too), at most 5 redirects; success means the exchange
// completed with a status from 200 to 299. Every sent request gets exactly one completion; one
// that does not succeed gets one log line (its error, or the status the server answered).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

#include "engine/base/Ref.h"
#include "engine/services/HttpRequest.h"
#include "engine/services/HttpResponse.h"

namespace engine {

class HttpTransport;
struct HttpExchangeResult;

struct HttpClientOptions {
    long connectTimeoutMs = 10'000;
    long totalTimeoutMs = 30'000;
    std::size_t bodyCapBytes = 8u << 20;
    long maxRedirects = 5;
};

class HttpClient {
public:
    // The process's one client. Its worker starts at the first send and is joined at exit.
    static HttpClient& shared();

    explicit HttpClient(HttpClientOptions options = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Applies to requests sent afterwards (tests shorten the time-outs).
    void setOptions(const HttpClientOptions& options) { m_options = options; }
    const HttpClientOptions& options() const { return m_options; }

    // Main thread. Retains the request until its completion has run. A request that cannot be
    // sent (bad scheme, client shut down) still completes, as failed, through the queue.
    void send(HttpRequest* request);
    // Requests sent whose completions have not run yet.
    std::size_t pendingCount() const { return m_pending.size(); }

    // Stops and joins the worker, abandons exchanges in flight and drops their requests without
    // running their completions. Later sends fail. Called by the destructor.
    void shutdown();

private:
    // logFailure: false when the failure was logged already (at send).
    void complete(std::uint64_t id, HttpExchangeResult result, bool logFailure);
    void postFailure(std::uint64_t id, std::string error);

    HttpClientOptions m_options;
    std::unique_ptr<HttpTransport> m_transport;
    std::map<std::uint64_t, RefPtr<HttpRequest>> m_pending;
    std::uint64_t m_nextId = 1;
    bool m_shutDown = false;
    // Queued completions check it, so a client destroyed before the queue is drained is safe.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}  // namespace engine
