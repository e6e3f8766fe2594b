/*
 * Serves canned HTTP replies to one connection at a time from a background thread. The constructor
 * binds and then starts the thread, serve() waits for connections, and answer() reads a request,
 * looks its path up in m_routes and sends the stored bytes or a 404. The test's thread and the
 * server's thread share the route table and the atomics m_stop and m_requests; m_silentClients
 * belongs to the server's thread until the destructor has joined it.
 */
#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace engine::test {

LoopbackHttpServer::LoopbackHttpServer() {
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port, which getsockname reads back below.
    address.sin_port = 0;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 16) != 0) {
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    socklen_t length = sizeof address;
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    // Started last, since serve() needs the listening socket.
    m_thread = std::thread([this] { serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    m_stop = true;
    m_thread.join();
    // The join comes first: until then answer() may still append to this list.
    for (int client : m_silentClients) ::close(client);
    ::close(m_listener);
}

void LoopbackHttpServer::route(const std::string& path, HttpRoute route) { m_routes[path] = std::move(route); }

std::string LoopbackHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::string LoopbackHttpServer::response(int status, const std::string& body, bool withLength) {
    std::string text = "HTTP/1.0 " + std::to_string(status) + " Whatever\r\nContent-Type: application/octet-stream\r\n";
    if (withLength) text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    text += "Connection: close\r\n\r\n";
    return text + body;
}

void LoopbackHttpServer::serve() {
    while (!m_stop) {
        pollfd waiting{m_listener, POLLIN, 0};
        if (::poll(&waiting, 1, 20) <= 0) continue;
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0) answer(client);
    }
}

void LoopbackHttpServer::answer(int client) {
    // Read the request head (bounded: 64 KiB or 200 polls of 20 ms).
    std::string head;
    char buffer[4096];
    // The size is tested before each recv, so head can end up to 4095 bytes above the bound.
    for (int polls = 0; polls < 200 && head.find("\r\n\r\n") == std::string::npos && head.size() < 65536 && !m_stop;
         ++polls) {
        pollfd readable{client, POLLIN, 0};
        if (::poll(&readable, 1, 20) <= 0) continue;
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        head.append(buffer, static_cast<std::size_t>(n));
    }
    ++m_requests;
    std::string path;
    // For "GET /a HTTP/1.0" the second space is at 6, so 6 - 4 = 2 characters give "/a". Other
    // methods leave path empty.
    if (head.rfind("GET ", 0) == 0) path = head.substr(4, head.find(' ', 4) - 4);
    const auto it = m_routes.find(path);
    if (it != m_routes.end() && it->second.silent) {
        m_silentClients.push_back(client);
        return;
    }
    // Sent from the route itself, not a copy: a test that limits the memory of its process has
    // made its replies before, and the server must not need that much again.
    static const std::string notFound = response(404, "no such route\n");
    const std::string& reply = it != m_routes.end() ? it->second.rawResponse : notFound;
    std::size_t sent = 0;
    while (sent < reply.size() && !m_stop) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; a SIGPIPE would
        // end the test process.
        const ssize_t n = ::send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;  // the client hung up (for example at the body cap)
        sent += static_cast<std::size_t>(n);
    }
    ::shutdown(client, SHUT_WR);
    ::close(client);
}

}  // namespace engine::test
