/*
 * Drives HttpClient against a server on the loopback address and checks what reaches the response
 * callback: thread, status, body, error text, and the lines logged on the way. A request goes from
 * sendGet to the client's worker and comes back as a completion in MainThreadQueue; its callback
 * runs when the test drains that queue, through drainUntil or directly. Callbacks write into an
 * Outcome on the test's stack, so a test waits for its called flag before reading results. The
 * queue and the log sink belong to the whole process, so the fixture empties the one and swaps the
 * other around each test.
 */
#include "engine/services/HttpClient.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackHttpServer.h"
#include "engine/base/Log.h"
#include "engine/services/MainThreadQueue.h"
#include "tests/support/ChildProcess.h"

namespace engine {
namespace {

using test::HttpRoute;
using test::LoopbackHttpServer;

struct Outcome {
    bool called = false;
    bool succeeded = false;
    // Starts at -1 because a refused request reports 0: a 0 here proves that the callback ran and
    // set it.
    long code = -1;
    std::string body;
    std::string error;
    std::thread::id thread;
    // For comparing addresses only. The request may already be released when a test looks at this,
    // so it must not be dereferenced.
    HttpRequest* request = nullptr;
};

// Runs frames the way the director does: the queue is drained on this (the main) thread only.
// Bounded: about ten seconds of polling at most, whatever the machine.
bool drainUntil(const std::function<bool()>& done) {
    // The condition is tested before the first drain, so one that already holds runs nothing from
    // the queue. It is tested again after the drain to skip the sleep once it is met.
    for (int i = 0; i < 2000 && !done(); ++i) {
        MainThreadQueue::shared().drain();
        if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Asked once more rather than assumed false, so a completion that ran in the last turn still
    // counts.
    return done();
}

// Waits until a completion is queued, without running it.
bool waitForQueued() {
    // Looks at the queue without draining it, so a test can check the state between the end of a
    // transfer and its callback.
    for (int i = 0; i < 2000 && MainThreadQueue::shared().empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return !MainThreadQueue::shared().empty();
}

// Makes a request the way the game does: new, set up, send, release the caller's hold.
HttpRequest* sendGet(HttpClient& client, const std::string& url, Outcome& outcome) {
    auto* request = new HttpRequest();
    request->setUrl(url);
    request->setRequestType(HttpRequest::Type::Get);
    // The callback holds outcome by reference, so the Outcome must live until the callback has run
    // or the client has dropped the request. The body is built from begin and end, not from a C
    // string, so NUL bytes survive.
    request->setResponseCallback([&outcome](HttpClient*, HttpResponse* response) {
        outcome.called = true;
        outcome.thread = std::this_thread::get_id();
        outcome.request = response->httpRequest();
        outcome.succeeded = response->isSucceed();
        outcome.code = response->responseCode();
        outcome.body.assign(response->responseData().begin(), response->responseData().end());
        outcome.error = response->errorBuffer();
    });
    client.send(request);
    request->release();
    // The caller's hold is already given up here: the pointer serves for a WeakHandle or a
    // comparison, and must not be released again.
    return request;
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A proxy from the environment must not catch loopback requests.
        setenv("NO_PROXY", "127.0.0.1", 1);
        // Both spellings are set because libcurl looks up the lower-case name as well as the
        // upper-case one.
        setenv("no_proxy", "127.0.0.1", 1);
        // Runs completions left by an earlier test before the new sink goes in, so that their log
        // lines do not land in this test's m_lines.
        MainThreadQueue::shared().drain();
        m_previousSink = setLogSink([this](LogLevel, const std::string& line) { m_lines.push_back(line); });
    }
    // The sink set in SetUp captures this fixture. Left in place, it would push lines into a
    // destroyed m_lines.
    void TearDown() override { setLogSink(m_previousSink); }

    // Both limits are below the ten seconds or so that drainUntil polls, so a stuck request ends
    // with its own error instead of a bare poll failure.
    HttpClientOptions shortOptions() const {
        HttpClientOptions options;
        options.connectTimeoutMs = 2000;
        options.totalTimeoutMs = 5000;
        return options;
    }

    // GoogleTest builds a new fixture for each test, so routes and the count of requests seen
    // start afresh every time.
    LoopbackHttpServer m_server;
    std::vector<std::string> m_lines;
    LogSink m_previousSink;
};

TEST_F(HttpClientTest, CompletionRunsOnTheMainThreadOnlyWhenTheQueueIsDrained) {
    m_server.route("/hello", {LoopbackHttpServer::response(200, "hello")});
    Outcome outcome;
    HttpRequest* request = sendGet(HttpClient::shared(), m_server.url("/hello"), outcome);
    // Watches the request's lifetime without adding a hold, which would itself keep the request
    // alive and defeat the check after the drain.
    WeakHandle<HttpRequest> watch(request);
    EXPECT_TRUE(watch) << "the client keeps the request after the caller dropped it";

    ASSERT_TRUE(waitForQueued());
    EXPECT_FALSE(outcome.called) << "nothing runs before the frame drains the queue";
    // The transfer is over but the request still counts as pending: the count falls when the
    // completion has run, not when the answer arrives.
    EXPECT_EQ(HttpClient::shared().pendingCount(), 1u);
    EXPECT_TRUE(watch);

    MainThreadQueue::shared().drain();
    ASSERT_TRUE(outcome.called);
    EXPECT_EQ(outcome.thread, std::this_thread::get_id());
    EXPECT_EQ(outcome.request, request);
    EXPECT_TRUE(outcome.succeeded);
    EXPECT_EQ(outcome.code, 200);
    EXPECT_EQ(outcome.body, "hello");
    EXPECT_FALSE(watch) << "released once its completion has run";
    EXPECT_EQ(HttpClient::shared().pendingCount(), 0u);
}

TEST_F(HttpClientTest, ACompletionMaySendTheNextRequest) {
    m_server.route("/description", {LoopbackHttpServer::response(200, "/picture|x")});
    m_server.route("/picture", {LoopbackHttpServer::response(200, "PNG")});
    HttpClient client(shortOptions());
    Outcome second;
    auto* first = new HttpRequest();
    first->setUrl(m_server.url("/description"));
    // This callback runs inside a drain and sends from there, so the queue has to accept new work
    // while it is being drained. The second answer is picked up by a later turn of drainUntil.
    first->setResponseCallback([&](HttpClient* from, HttpResponse* response) {
        const std::string text(response->responseData().begin(), response->responseData().end());
        // For "/picture|x" the bar is at index 8, so substr(0, 8) gives "/picture".
        sendGet(*from, m_server.url(text.substr(0, text.find('|'))), second);
    });
    client.send(first);
    first->release();
    ASSERT_TRUE(drainUntil([&] { return second.called; }));
    EXPECT_EQ(second.body, "PNG");
}

TEST_F(HttpClientTest, BodiesAreKeptByteForByte) {
    // The explicit length 16 is needed: without it the string would end at the first NUL, after 8
    // bytes. If the literal changes, the count must change with it.
    std::string binary("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    // Appends every byte value once, which makes the binary body 16 + 256 = 272 bytes long.
    for (int b = 0; b < 256; ++b) binary.push_back(static_cast<char>(b));
    const struct {
        const char* name;
        std::string body;
        bool withLength;
    } cases[] = {
        {"text with a trailing line break", "http://a.example/p.png|http://b.example/\n", true},
        {"trailing CR LF and spaces", "error \r\n", true},
        {"NUL bytes", binary, true},
        {"NUL bytes, no length, to the end of the connection", binary + "\n", false},
        {"empty", "", true},
    };
    HttpClient client(shortOptions());
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = "/body" + std::to_string(index++);
        m_server.route(path, {LoopbackHttpServer::response(200, c.body, c.withLength)});
        Outcome outcome;
        sendGet(client, m_server.url(path), outcome);
        ASSERT_TRUE(drainUntil([&] { return outcome.called; }));
        EXPECT_TRUE(outcome.succeeded) << outcome.error;
        // Compared before the contents, so a cut or padded body shows as two plain numbers and not
        // just as a dump of binary text.
        EXPECT_EQ(outcome.body.size(), c.body.size());
        EXPECT_EQ(outcome.body, c.body);
    }
}

TEST_F(HttpClientTest, SuccessMeansACompletedExchangeWithA2xxStatus) {
    const struct {
        int status;
        bool succeeded;
    } cases[] = {{200, true}, {204, true}, {299, true}, {199, false}, {304, false}, {404, false}, {500, false}};
    HttpClient client(shortOptions());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        const std::string path = "/status" + std::to_string(c.status);
        // HTTP allows no body with 204 or 304, so these two are answered with an empty one.
        m_server.route(path, {LoopbackHttpServer::response(c.status, c.status == 204 || c.status == 304 ? "" : "body")});
        // The sink collects lines for the whole test; without this the exact comparisons below
        // would also see the lines of earlier rows.
        m_lines.clear();
        Outcome outcome;
        sendGet(client, m_server.url(path), outcome);
        ASSERT_TRUE(drainUntil([&] { return outcome.called; }));
        EXPECT_EQ(outcome.succeeded, c.succeeded);
        // The status is reported for failures too: a 404 gives succeeded false and code 404.
        EXPECT_EQ(outcome.code, c.status);
        // A reply that does not count as success is said once: its address, and the status the
        // server answered (or why curl took none, as for a 1xx final status).
        if (c.succeeded) {
            EXPECT_TRUE(m_lines.empty());
        } else if (outcome.error.empty()) {
            // Comparing whole vectors checks the text and also that there is exactly one line.
            EXPECT_EQ(m_lines, std::vector<std::string>{"http: " + m_server.url(path) + " answered with status " +
                                                        std::to_string(c.status)});
        } else {
            EXPECT_EQ(m_lines, std::vector<std::string>{"http: " + m_server.url(path) + " failed: " + outcome.error});
        }
    }
}

TEST_F(HttpClientTest, FollowsAtMostFiveRedirectsAndOnlyToHttp) {
    m_server.route("/end", {LoopbackHttpServer::response(200, "arrived")});
    for (int i = 1; i <= 6; ++i) {
        // Builds a chain that counts down: /hop1 leads to /end, /hop2 to /hop1, and so on. The
        // number in the path is therefore the number of redirects: /hop5 takes five and arrives,
        // /hop6 would need a sixth.
        const std::string next = i == 1 ? "/end" : "/hop" + std::to_string(i - 1);
        m_server.route("/hop" + std::to_string(i),
                       {"HTTP/1.0 302 Found\r\nLocation: " + next + "\r\nContent-Length: 0\r\n\r\n"});
    }
    // These two targets leave HTTP in the middle of a chain, where a check of the first address
    // alone would not catch them.
    m_server.route("/to-file", {"HTTP/1.0 302 Found\r\nLocation: file:///etc/passwd\r\nContent-Length: 0\r\n\r\n"});
    m_server.route("/to-ftp", {"HTTP/1.0 301 Moved\r\nLocation: ftp://127.0.0.1/x\r\nContent-Length: 0\r\n\r\n"});
    const struct {
        const char* path;
        bool succeeded;
    } cases[] = {{"/hop1", true}, {"/hop5", true}, {"/hop6", false}, {"/to-file", false}, {"/to-ftp", false}};
    HttpClient client(shortOptions());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Outcome outcome;
        sendGet(client, m_server.url(c.path), outcome);
        ASSERT_TRUE(drainUntil([&] { return outcome.called; }));
        EXPECT_EQ(outcome.succeeded, c.succeeded) << outcome.error;
        if (c.succeeded) {
            EXPECT_EQ(outcome.body, "arrived");
        }
    }
}

TEST_F(HttpClientTest, RefusesEveryOtherSchemeWithoutFetching) {
    const std::string port = std::to_string(m_server.port());
    // Besides other schemes, the list has near misses: an empty address, one with no scheme,
    // "httpx", which a test for the prefix "http" would let through, and one with a NUL inside.
    // That NUL is added as a char, because within a literal it would end the string when
    // converted.
    const std::vector<std::string> urls = {
        "file:///etc/passwd", "ftp://127.0.0.1:" + port + "/x", "gopher://127.0.0.1:" + port + "/",
        "", "127.0.0.1:" + port + "/hello", "httpx://127.0.0.1/", "http://127.0.0.1:" + port + "/a" + '\0' + "b",
    };
    HttpClient client(shortOptions());
    for (const auto& url : urls) {
        SCOPED_TRACE(url);
        m_lines.clear();
        Outcome outcome;
        sendGet(client, url, outcome);
        // Holds because sendGet does not drain the queue: a client that called back directly from
        // send would fail here.
        EXPECT_FALSE(outcome.called) << "even a refusal completes through the queue";
        ASSERT_TRUE(drainUntil([&] { return outcome.called; }));
        EXPECT_FALSE(outcome.succeeded);
        EXPECT_EQ(outcome.code, 0);
        EXPECT_EQ(m_lines.size(), 1u);
    }
    // Several of the addresses above carry this server's port, so an attempt to fetch them could
    // show in this count. It must be checked before the valid request below.
    EXPECT_EQ(m_server.requestsSeen(), 0);

    m_server.route("/hello", {LoopbackHttpServer::response(200, "hello")});
    Outcome upper;
    sendGet(client, "HTTP://127.0.0.1:" + port + "/hello", upper);
    ASSERT_TRUE(drainUntil([&] { return upper.called; }));
    EXPECT_TRUE(upper.succeeded) << "the scheme is case-insensitive";
}

TEST_F(HttpClientTest, EnforcesTheBodyCapWhileReceiving) {
    const std::size_t cap = HttpClientOptions{}.bodyCapBytes;
    ASSERT_EQ(cap, 8u << 20);
    const std::string atCap(cap, 'x');
    // With no length announced, the size is known only by counting bytes as they come in. The
    // third route announces 8388609 bytes, one more than the cap, so it can be refused from the
    // header.
    m_server.route("/at-cap", {LoopbackHttpServer::response(200, atCap, false)});
    m_server.route("/over-cap", {LoopbackHttpServer::response(200, atCap + "y", false)});
    m_server.route("/over-cap-announced", {LoopbackHttpServer::response(200, atCap + "y", true)});
    const struct {
        const char* path;
        bool succeeded;
    } cases[] = {{"/at-cap", true}, {"/over-cap", false}, {"/over-cap-announced", false}};
    HttpClient client;  // the default cap
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Outcome outcome;
        sendGet(client, m_server.url(c.path), outcome);
        ASSERT_TRUE(drainUntil([&] { return outcome.called; }));
        EXPECT_EQ(outcome.succeeded, c.succeeded) << outcome.error;
        // A body over the cap is not handed over in part: the callback sees no bytes at all.
        EXPECT_EQ(outcome.body.size(), c.succeeded ? cap : 0u);
    }
}

// The real limits, each in a fresh process of its own (see ChildProcess.h): with no room for the
// worker's stack the request fails through the normal path (one log line) and a later request,
// once there is room, starts the worker; with the worker running but no room for a body, that
// request fails and the next one succeeds. Exit status: 10 no limit, 11 a completion is missing,
// 12 a wrong outcome, 13 not the one log line.
TEST_F(HttpClientTest, AnAddressSpaceLimitFailsARequestThroughTheNormalPath) {
    if (testsupport::kAddressSanitizer) GTEST_SKIP() << "an address-space limit means nothing under AddressSanitizer";
    // In this style the child process starts the test program anew and runs this test from its
    // beginning up to the death test, so it has its own fixture, server and routes.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    m_server.route("/hello", {LoopbackHttpServer::response(200, "hello")});
    // 6 MiB is under the default cap of 8 MiB, so this body can fail for want of memory but not
    // for its size.
    m_server.route("/large", {LoopbackHttpServer::response(200, std::string(6u << 20, 'x'))});

    auto noThread = [&] {
        // Built before the limit is set, so what fails under the limit is the start of the worker
        // during the send.
        HttpClient client(shortOptions());
        if (!testsupport::limitAddressSpace(std::size_t{2} << 20)) return 10;
        Outcome refused;
        sendGet(client, m_server.url("/hello"), refused);
        if (!drainUntil([&] { return refused.called; })) return 11;
        if (refused.succeeded || refused.error.find("cannot start the HTTP worker thread") == std::string::npos) return 12;
        if (m_lines.size() != 1 || m_lines[0].find("failed: cannot start the HTTP worker thread") == std::string::npos)
            return 13;
        if (!testsupport::liftAddressSpaceLimit()) return 10;
        Outcome later;
        sendGet(client, m_server.url("/hello"), later);
        if (!drainUntil([&] { return later.called; })) return 11;
        if (!later.succeeded || later.body != "hello") return 12;
        return 0;
    };
    // The lambda's result becomes the child's exit status, so a failure shows the number of the
    // step that went wrong. _Exit skips exit handlers and static destructors, which could
    // otherwise change the outcome.
    EXPECT_EXIT(std::_Exit(noThread()), ::testing::ExitedWithCode(0), "");

    auto noBody = [&] {
        // One heap for every thread, so that the limit reaches the worker's blocks too.
        mallopt(M_ARENA_MAX, 1);
        HttpClient client(shortOptions());
        // A first request gets the worker and its stack in place while there is still room, so
        // that the limit below hits the body and not the thread.
        Outcome first;
        sendGet(client, m_server.url("/hello"), first);
        if (!drainUntil([&] { return first.called; }) || !first.succeeded) return 11;
        // 3 MiB cannot hold the 6 MiB body but leaves room for the short answer requested
        // afterwards.
        if (!testsupport::limitAddressSpace(std::size_t{3} << 20)) return 10;
        Outcome large;
        sendGet(client, m_server.url("/large"), large);
        if (!drainUntil([&] { return large.called; })) return 11;
        if (large.succeeded || large.error != "not enough memory for the body") return 12;
        // Counted from the start of the child: the successful first request must have logged
        // nothing.
        if (m_lines.size() != 1 || m_lines[0].find("failed: not enough memory for the body") == std::string::npos)
            return 13;
        Outcome after;
        sendGet(client, m_server.url("/hello"), after);
        if (!drainUntil([&] { return after.called; })) return 11;
        if (!after.succeeded || after.body != "hello") return 12;
        return 0;
    };
    EXPECT_EXIT(std::_Exit(noBody()), ::testing::ExitedWithCode(0), "");
}

TEST_F(HttpClientTest, AServerThatNeverAnswersTimesOutWithoutHoldingUpOthers) {
    m_server.route("/silent", {"", true});
    m_server.route("/hello", {LoopbackHttpServer::response(200, "hello")});
    // The silent request outlasts any wait of this test, so the answer to the other one comes
    // while it is still in flight however slowly the machine runs; a second silent request with a
    // short limit then times out.
    HttpClientOptions patient = shortOptions();
    patient.totalTimeoutMs = 120'000;
    HttpClient client(patient);
    // Destroyed before client, while its request is still in flight. This relies on a destroyed
    // client dropping such a request without calling back.
    Outcome waiting;
    Outcome hello;
    sendGet(client, m_server.url("/silent"), waiting);
    sendGet(client, m_server.url("/hello"), hello);
    ASSERT_TRUE(drainUntil([&] { return hello.called; }));
    EXPECT_FALSE(waiting.called);
    EXPECT_TRUE(hello.succeeded);
    HttpClientOptions options = shortOptions();
    // Set before the second silent request is sent, and short enough to expire well within
    // drainUntil's polling.
    options.totalTimeoutMs = 1500;
    client.setOptions(options);
    Outcome silent;
    sendGet(client, m_server.url("/silent"), silent);
    ASSERT_TRUE(drainUntil([&] { return silent.called; }));
    EXPECT_FALSE(silent.succeeded);
    EXPECT_NE(silent.error.find("timed out"), std::string::npos) << silent.error;
}

TEST_F(HttpClientTest, ConnectTimeOutWhenTheServerNeverAccepts) {
    // A listener with a full backlog: the kernel drops further connection attempts.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, so the kernel picks a free one at bind; getsockname then writes it back
    // into address for the connections and the URL below.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    std::vector<int> fillers;
    // Linux queues a connection even for a backlog of 0, so several are opened to make sure the
    // queue is full before the client tries.
    for (int i = 0; i < 4; ++i) {
        // Non-blocking, because a connect that finds the queue full would otherwise hold up the
        // test itself.
        const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
        fillers.push_back(s);
    }
    HttpClientOptions options;
    // The total limit of 20 seconds is longer than drainUntil polls, so a result in time can come
    // from the 300 ms connect limit but not from the total one.
    options.connectTimeoutMs = 300;
    options.totalTimeoutMs = 20000;
    HttpClient client(options);
    Outcome outcome;
    sendGet(client, "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/", outcome);
    ASSERT_TRUE(drainUntil([&] { return outcome.called; }));
    EXPECT_FALSE(outcome.succeeded);
    // The first letter is left out so that both "Connection" and "connect" match.
    EXPECT_NE(outcome.error.find("onnect"), std::string::npos) << outcome.error;
    // The fillers stay open until the result is in, as they are what keeps the queue full.
    for (int s : fillers) ::close(s);
    ::close(listener);
}

TEST_F(HttpClientTest, ShutdownJoinsTheWorkerAndDropsRequestsInFlight) {
    m_server.route("/silent", {"", true});
    auto client = std::make_unique<HttpClient>(shortOptions());
    Outcome outcome;
    WeakHandle<HttpRequest> watch(sendGet(*client, m_server.url("/silent"), outcome));
    // Waits until the server has seen the request, so that shutdown meets it truly in flight and
    // not still waiting to be sent.
    ASSERT_TRUE(drainUntil([&] { return m_server.requestsSeen() == 1; }));
    client->shutdown();
    EXPECT_FALSE(watch) << "a request in flight is released at shutdown";
    Outcome late;
    // A send after shutdown still has to complete through the queue, as a failure, so that its
    // caller is not left waiting.
    sendGet(*client, m_server.url("/silent"), late);
    ASSERT_TRUE(drainUntil([&] { return late.called; }));
    EXPECT_FALSE(late.succeeded);
    client.reset();
    // Gives anything still queued its chance to run after the client is gone, so the check below
    // covers late completions too.
    MainThreadQueue::shared().drain();
    EXPECT_FALSE(outcome.called);
}

TEST_F(HttpClientTest, ACompletionQueuedForADestroyedClientIsDropped) {
    m_server.route("/hello", {LoopbackHttpServer::response(200, "hello")});
    auto client = std::make_unique<HttpClient>(shortOptions());
    Outcome outcome;
    sendGet(*client, m_server.url("/hello"), outcome);
    // The completion must be in the queue, and not yet run, when the client is destroyed;
    // drainUntil would run it too early.
    ASSERT_TRUE(waitForQueued());
    client.reset();
    // Runs what was queued for the destroyed client: it must notice that the client is gone and
    // leave the callback alone.
    MainThreadQueue::shared().drain();
    EXPECT_FALSE(outcome.called);
}

}  // namespace
}  // namespace engine
