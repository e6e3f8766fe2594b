// A tiny HTTP/1.0 server on 127.0.0.1 for the HTTP client's tests. Its thread answers one
// connection after another from a table of routes; a "silent" route reads the request and never
// answers. Loopback only; every wait is bounded, and the destructor stops and joins the thread.
#pragma once

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace engine::test {

struct HttpRoute {
    std::string rawResponse;  // status line, headers and body, sent as they are
    bool silent = false;      // keep the connection open and never answer
};

class LoopbackHttpServer {
public:
    LoopbackHttpServer();
    ~LoopbackHttpServer();

    // Routes must be added before the first request for them.
    void route(const std::string& path, HttpRoute route);
    // "http://127.0.0.1:<port>" + path
    std::string url(const std::string& path) const;
    int port() const { return m_port; }
    int requestsSeen() const { return m_requests.load(); }

    static std::string response(int status, const std::string& body, bool withLength = true);

private:
    void serve();
    void answer(int client);

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
    std::map<std::string, HttpRoute> m_routes;
    std::vector<int> m_silentClients;
    std::thread m_thread;
};

}  // namespace engine::test
