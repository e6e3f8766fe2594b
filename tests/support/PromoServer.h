// A promotion server for one test: runs tools/promo_server.py on 127.0.0.1 (any free port) with a
// configuration file of its own, which the test rewrites to change the replies between requests.
// The server's request log is kept in a file, so tests can see which addresses were asked for.
#pragma once

#include <sys/types.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {
class HttpResponse;
}  // namespace engine

namespace testsupport {

// A reply as the HTTP client hands it to a completion, without a server: succeeded, status 200,
// these bytes, for a request of a made-up address.
engine::RefPtr<engine::HttpResponse> succeededResponse(std::vector<char> body);

// One reply of the server, for a script or file name ("getBannerURL.php", "banner.png", ...).
struct PromoReply {
    std::optional<std::string> body;     // the reply bytes (sent as UTF-8 text)
    std::optional<std::string> bodyHex;  // or the reply bytes in hexadecimal
    int status = 200;
    double delaySeconds = 0.0;  // the server waits this long before it answers
    bool drop = false;          // close the connection without answering
    bool held = false;          // the server answers only once the test has called releaseHeld()
    std::string gate;           // with held: the releaseHeld(gate) that lets it go ("": the common one)
};

class PromoServer {
public:
    // Starts the server; started() tells whether it listens.
    PromoServer();
    // Stops the server and removes its folder.
    ~PromoServer();
    PromoServer(const PromoServer&) = delete;
    PromoServer& operator=(const PromoServer&) = delete;

    bool started() const { return m_port > 0; }
    int port() const { return m_port; }
    // "http://127.0.0.1:N/", the base address the game appends the script names to.
    std::string baseUrl() const;
    // The address of a file the server serves, for example url("banner.png").
    std::string url(const std::string& name) const { return baseUrl() + name; }

    // Replaces the reply for one name (the others keep theirs); the next request reads it.
    void setReply(const std::string& name, const PromoReply& reply);
    // Back to the server's built-in replies for every name; replies set to be held are held again.
    void clearReplies();
    // Lets the replies held at this gate go, those waiting now and every later one until
    // clearReplies(); the other gates stay shut.
    void releaseHeld(const std::string& gate = "");

    // The request lines the server has answered so far ("GET /getBannerURL.php?osid=1&aid=999").
    std::vector<std::string> requests() const;
    // How many answered requests asked for this path (without the query).
    int requestCount(const std::string& name) const;
    // Waits (up to 30 s) until `count` requests for this path have arrived and read their replies,
    // answered or not; false when they did not come.
    [[nodiscard]] bool waitForArrivals(const std::string& name, int count) const;

    // Stops the server now (replies still in flight fail); the destructor does nothing more.
    void stop();

    // A JSON string literal holding the bytes (UTF-8 passes through, control bytes escaped).
    static std::string jsonString(const std::string& bytes);

private:
    void writeConfig();
    std::string releasePath(const std::string& gate) const;

    std::string m_folder;
    std::string m_configPath;
    std::string m_logPath;
    std::string m_releasePath;  // exists once the held replies may go; "-gate" added for the others
    pid_t m_pid = -1;
    int m_port = 0;
    std::map<std::string, PromoReply> m_replies;
};

}  // namespace testsupport
