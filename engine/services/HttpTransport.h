// The HTTP client's transport, implemented by each platform (the desktop's over libcurl on one
// worker thread with a multi handle, so a server that never answers does not hold up the other
// requests). It knows nothing of requests, responses or the main thread: results go to the
// callback, on whatever thread the platform completes them. No platform type appears here.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/HttpClient.h"

namespace engine {

struct HttpExchange {
    std::uint64_t id = 0;
    std::string url;
    HttpClientOptions options;
};

struct HttpExchangeResult {
    bool completed = false;  // a reply came and was received whole (any status)
    long status = 0;
    std::vector<char> body;
    std::string error;
};

class HttpTransport {
public:
    // Called once per submitted exchange that is not abandoned by stop(): on the worker thread,
    // or on the submitting thread before submit() returns when no worker can run (the system
    // refused a thread), the result then failed with the reason.
    using Done = std::function<void(std::uint64_t id, HttpExchangeResult result)>;

    explicit HttpTransport(Done done);
    ~HttpTransport();  // stop()
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    // Any thread. Starts the worker at the first call, or at the next one if it could not.
    void submit(HttpExchange exchange);
    // Wakes the worker, abandons the exchanges in flight and joins it. Idempotent.
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
