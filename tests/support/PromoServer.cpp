/*
 * Runs a Python HTTP server as a child process and steers it through files in a private temporary
 * folder. The constructor writes the configuration, spawns the child and learns the port from its
 * first line of output. Later reply changes rewrite the configuration, and creating a release file
 * opens a gate. The child's standard error goes to a log, which the request queries parse afresh
 * on each call.
 */
#include "tests/support/PromoServer.h"

#include "engine/services/HttpRequest.h"
#include "engine/services/HttpResponse.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>

extern char** environ;

namespace testsupport {

engine::RefPtr<engine::HttpResponse> succeededResponse(std::vector<char> body) {
    engine::RefPtr<engine::HttpRequest> request(new engine::HttpRequest());
    // Drops the reference that new starts with, leaving the RefPtr as the owner.
    request->release();
    request->setUrl("http://127.0.0.1:9/reply");
    engine::RefPtr<engine::HttpResponse> response(new engine::HttpResponse(request.get()));
    response->release();
    response->setResponseCode(200);
    response->setSucceed(true);
    response->setResponseData(std::move(body));
    return response;
}
namespace {

// The server script: $MAROVANE_SOURCE_DIR/tools/promo_server.py, else found from this file's
// place in the source tree.
std::string serverScript() {
    // An empty variable counts as unset.
    if (const char* dir = std::getenv("MAROVANE_SOURCE_DIR"); dir != nullptr && *dir != 0)
        return (std::filesystem::path(dir) / "tools" / "promo_server.py").string();
    // Three parent_path() steps climb from this source file through support and tests to the root
    // of the tree.
    return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "tools" /
            "promo_server.py")
        .string();
}

// Reads the first line of the pipe, waiting at most timeoutMs for each chunk.
std::string readFirstLine(int fd, int timeoutMs) {
    // The wait starts again for each byte. A timeout, end of file or error returns what has
    // arrived so far, and the caller decides whether it parses.
    std::string line;
    char c = 0;
    while (true) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0)
            break;
        const ssize_t n = ::read(fd, &c, 1);
        if (n <= 0 || c == '\n')
            break;
        line += c;
    }
    return line;
}

}  // namespace

PromoServer::PromoServer() {
    std::string pattern = (std::filesystem::temp_directory_path() / "marovane-promo-XXXXXX").string();
    // mkdtemp fills in the X's in place, so pattern then holds the real name. On failure the paths
    // stay empty, which writeConfig() and the destructor check, and started() stays false.
    if (::mkdtemp(pattern.data()) == nullptr)
        return;
    m_folder = pattern;
    m_configPath = m_folder + "/replies.json";
    m_logPath = m_folder + "/requests.log";
    m_releasePath = m_folder + "/released";
    writeConfig();

    int out[2];
    if (::pipe(out) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child writes its standard output into the pipe and keeps neither of the original
    // descriptors.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, m_logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    const std::string script = serverScript();
    std::vector<std::string> args = {"python3", script, "--port", "0", "--config", m_configPath};
    // argv points into the strings of args, so args must not change before the spawn; the list has
    // to end in a null pointer.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const int spawned = ::posix_spawnp(&m_pid, "python3", &actions, nullptr, argv.data(), environ);
    // The parent then closes its own write end. If that stayed open, a child that died early would
    // not show as end of file and the read would wait out its timeout.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        // The pid is unspecified after a failed spawn; -1 makes stop() do nothing.
        m_pid = -1;
        ::close(out[0]);
        return;
    }
    // Waits up to 20 s for a line such as "port 49152". With no such line m_port stays 0, but
    // m_pid is kept, so the destructor still ends the child.
    const std::string line = readFirstLine(out[0], 20000);
    ::close(out[0]);
    int port = 0;
    if (std::sscanf(line.c_str(), "port %d", &port) == 1)
        m_port = port;
}

PromoServer::~PromoServer() {
    // The child has to be gone before its folder is removed.
    stop();
    if (!m_folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
}

void PromoServer::stop() {
    // Makes a second call harmless, and keeps kill from getting 0 or -1, which would signal a
    // group of processes or every one it may reach. waitpid then reaps the child.
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGTERM);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
}

std::string PromoServer::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(m_port) + "/";
}

void PromoServer::setReply(const std::string& name, const PromoReply& reply) {
    m_replies[name] = reply;
    writeConfig();
}

void PromoServer::clearReplies() {
    m_replies.clear();
    if (!m_folder.empty()) {
        // Gate files share this prefix ("released", "released-a"), so one test finds the common
        // gate and the named ones.
        const std::string mark = std::filesystem::path(m_releasePath).filename().string();
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder, ignored))
            if (entry.path().filename().string().starts_with(mark))
                std::filesystem::remove(entry.path(), ignored);
    }
    writeConfig();
}

std::string PromoServer::releasePath(const std::string& gate) const {
    return gate.empty() ? m_releasePath : m_releasePath + "-" + gate;
}

void PromoServer::releaseHeld(const std::string& gate) {
    // Only the file's existence counts; it is created empty, and releasing the same gate twice
    // changes nothing.
    std::ofstream(releasePath(gate)).close();
}

std::string PromoServer::jsonString(const std::string& bytes) {
    std::string out = "\"";
    for (const char c : bytes) {
        // char may be signed: without the cast, UTF-8 bytes from 0x80 up would be negative and get
        // escaped as control bytes.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;  // UTF-8 passes through; the server reads the file as UTF-8
        }
    }
    return out + "\"";
}

void PromoServer::writeConfig() {
    if (m_configPath.empty())
        return;
    std::ostringstream json;
    json << "{";
    bool first = true;
    for (const auto& [name, reply] : m_replies) {
        json << (first ? "" : ",") << jsonString(name) << ":{";
        first = false;
        json << "\"status\":" << reply.status;
        // Tests whether a body was set, not whether it has text: an empty string is still written
        // as "body":"".
        if (reply.body)
            json << ",\"body\":" << jsonString(*reply.body);
        if (reply.bodyHex)
            json << ",\"bodyHex\":" << jsonString(*reply.bodyHex);
        if (reply.delaySeconds > 0.0)
            json << ",\"delay\":" << reply.delaySeconds;
        if (reply.drop)
            json << ",\"drop\":true";
        if (reply.held)
            json << ",\"holdUntil\":" << jsonString(releasePath(reply.gate));
        json << "}";
    }
    json << "}";
    // Written whole and renamed, so that a request never reads half a file.
    const std::string temporary = m_configPath + ".tmp";
    {
        // The block closes the stream, and so flushes it, before the rename. The temporary file
        // lies in the same folder, so the rename replaces the old file in one step.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << json.str();
    }
    std::error_code ignored;
    std::filesystem::rename(temporary, m_configPath, ignored);
}

std::vector<std::string> PromoServer::requests() const {
    std::vector<std::string> lines;
    std::ifstream in(m_logPath);
    std::string line;
    while (std::getline(in, line)) {
        // promo: 127.0.0.1 - - [date] "GET /path HTTP/1.1" 200 -
        const auto open = line.find('"');
        // Cuts out the method and address: "GET /a.png?x=1 HTTP/1.1" gives GET /a.png?x=1. Lines
        // without a quoted request, such as the arrival marks, are skipped.
        const auto close = line.find(" HTTP/", open == std::string::npos ? 0 : open);
        if (open == std::string::npos || close == std::string::npos)
            continue;
        lines.push_back(line.substr(open + 1, close - open - 1));
    }
    return lines;
}

bool PromoServer::waitForArrivals(const std::string& name, int count) const {
    // Compared with whole lines, so a longer name with the same beginning does not count.
    const std::string mark = "promo: arrived /" + name;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        // The log is reread from its start on each round, so count is a total since the server
        // started, not the number of new arrivals. clearReplies() does not reset it.
        int arrived = 0;
        std::ifstream in(m_logPath);
        std::string line;
        while (std::getline(in, line)) {
            if (line == mark) ++arrived;
        }
        if (arrived >= count) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

int PromoServer::requestCount(const std::string& name) const {
    int n = 0;
    for (const std::string& request : requests()) {
        const auto slash = request.find('/');
        if (slash == std::string::npos)
            continue;
        // For "GET /banner.png?x=1" the slash is at 4 and the question mark at 15, giving 10
        // characters, banner.png. Without a query, npos makes the length huge and substr stops at
        // the end.
        const std::string path = request.substr(slash + 1, request.find('?') - slash - 1);
        if (path == name)
            ++n;
    }
    return n;
}

}  // namespace testsupport
