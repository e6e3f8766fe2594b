/*
 * Fetches URLs over HTTP on one worker thread that drives all transfers through a single curl
 * multi handle. submit() queues an exchange under the mutex, starts the worker if there is none,
 * and wakes it; run() takes the queue, begins each transfer, lets curl work and finishes what is
 * done. Results go out through the done callback on the worker thread, or on the submitting thread
 * when the worker cannot start. After stop() the exchanges still queued or in flight end without a
 * result.
 */
#include "engine/services/HttpTransport.h"

#include <curl/curl.h>

#include <chrono>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// The flag is shared by the whole process, so several transports still initialise curl a single
// time.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// curl holds this object's address as write target, private pointer and error buffer, so it stays
// at one place on the heap and must outlive its easy handle. There is no destructor: whoever drops
// a Transfer cleans up easy first.
struct Transfer {
    std::uint64_t id = 0;
    CURL* easy = nullptr;
    std::vector<char> body;
    std::size_t cap = 0;
    bool overCap = false;
    bool outOfMemory = false;
    char error[CURL_ERROR_SIZE] = {};
};

// Enforces the cap while receiving: refusing the bytes makes curl abort the transfer.
std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // The body never outgrows the cap, so the subtraction cannot wrap, while adding n to the size
    // could. With a cap of 10 and 8 bytes held, 2 more fit exactly and 3 are refused.
    if (n > transfer->cap - transfer->body.size()) {
        transfer->overCap = true;
        return 0;
    }
    // No exception may pass through curl: a body that memory cannot hold ends the transfer.
    try {
        transfer->body.insert(transfer->body.end(), data, data + n);
    } catch (const std::bad_alloc&) {
        transfer->outOfMemory = true;
        // Assigning an empty vector gives the storage back now, where clear() would keep it;
        // reporting the failure needs memory too.
        transfer->body = std::vector<char>();
        return 0;
    }
    return n;
}

// A failure's text short enough to need no allocation.
constexpr const char* kOutOfMemory = "out of memory";

}  // namespace

struct HttpTransport::Impl {
    Done done;
    CURLM* multi = nullptr;
    std::thread worker;
    std::mutex mutex;
    std::vector<HttpExchange> incoming;  // guarded by mutex
    bool stopping = false;               // guarded by mutex
    std::vector<std::unique_ptr<Transfer>> active;  // worker only

    // False with the reason when the worker cannot run (curl's state or a thread refused); the
    // next submit tries again.
    bool start(std::string& why) {
        initCurlOnce();
        // A handle left from an attempt whose thread did not start is used again. It must exist
        // before the thread does, since run() uses it unchecked.
        if (!multi) multi = curl_multi_init();
        if (!multi) {
            why = "curl_multi_init failed";
            return false;
        }
        try {
            worker = std::thread([this] { run(); });
            return true;
        } catch (const std::system_error& error) {
            why = std::string("cannot start the HTTP worker thread (") + error.what() + ")";
        } catch (const std::bad_alloc&) {
            why = "cannot start the HTTP worker thread (out of memory)";
        }
        return false;
    }

    // From the worker: hands a result over, retrying while even a failure cannot be handed over
    // for lack of memory, so that every exchange still gets its one result; false when stopping.
    bool deliver(std::uint64_t id, HttpExchangeResult result) {
        for (bool first = true;; first = false) {
            try {
                if (!first) {
                    // The failed attempt may already have moved the result away, so a retry sends
                    // a fresh, short failure in its place, even if the exchange had succeeded.
                    result = HttpExchangeResult();
                    result.error = kOutOfMemory;
                }
                done(id, std::move(result));
                return true;
            } catch (const std::bad_alloc&) {
            }
            {
                // Checked after each failed attempt, otherwise stop() could wait in join for as
                // long as memory stays short.
                std::lock_guard<std::mutex> lock(mutex);
                if (stopping) return false;
            }
            // Pauses for up to 50 ms so that memory can come free; the wakeup from stop() cuts it
            // short.
            curl_multi_poll(multi, nullptr, 0, 50, nullptr);
        }
    }

    std::unique_ptr<Transfer> makeTransfer(const HttpExchange& exchange, std::string& why) {
        auto transfer = std::make_unique<Transfer>();
        transfer->id = exchange.id;
        transfer->cap = exchange.options.bodyCapBytes;
        transfer->easy = curl_easy_init();
        if (!transfer->easy) {
            why = "curl_easy_init failed";
            return nullptr;
        }
        CURL* e = transfer->easy;
        bool ok = true;
        // One refused option fails the whole request, so none runs with, say, its time-out or
        // protocol limit missing.
        auto set = [&ok](CURLcode code) { ok = ok && code == CURLE_OK; };
        set(curl_easy_setopt(e, CURLOPT_URL, exchange.url.c_str()));
        set(curl_easy_setopt(e, CURLOPT_HTTPGET, 1L));
        set(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
        set(curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
        set(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L));
        set(curl_easy_setopt(e, CURLOPT_MAXREDIRS, exchange.options.maxRedirects));
        set(curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, exchange.options.connectTimeoutMs));
        set(curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, exchange.options.totalTimeoutMs));
        set(curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(exchange.options.bodyCapBytes)));
        set(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
        set(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &writeBody));
        set(curl_easy_setopt(e, CURLOPT_WRITEDATA, transfer.get()));
        set(curl_easy_setopt(e, CURLOPT_ERRORBUFFER, transfer->error));
        set(curl_easy_setopt(e, CURLOPT_PRIVATE, transfer.get()));
        if (!ok) {
            why = "the request could not be set up";
            curl_easy_cleanup(e);
            return nullptr;
        }
        return transfer;
    }

    void begin(HttpExchange exchange) {
        std::string why;
        std::unique_ptr<Transfer> transfer;
        try {
            transfer = makeTransfer(exchange, why);
            if (transfer && curl_multi_add_handle(multi, transfer->easy) != CURLM_OK) {
                curl_easy_cleanup(transfer->easy);
                transfer.reset();
                why = "curl_multi_add_handle failed";
            }
            if (transfer) {
                active.push_back(std::move(transfer));
                return;
            }
        } catch (const std::bad_alloc&) {
            // Still set here only if push_back threw, and by then the handle was already added to
            // the multi handle, so it has to be removed before its cleanup.
            if (transfer) {
                curl_multi_remove_handle(multi, transfer->easy);
                curl_easy_cleanup(transfer->easy);
                transfer.reset();
            }
            why.clear();
            why = kOutOfMemory;
        }
        HttpExchangeResult result;
        result.error = std::move(why);
        deliver(exchange.id, std::move(result));
    }

    void finish(CURL* easy, CURLcode code) {
        Transfer* transfer = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &transfer);
        HttpExchangeResult result;
        // Completed means that the transfer ran to its end, whatever the server answered: a 404
        // page gives completed with status 404.
        result.completed = code == CURLE_OK;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.status);
        // Tested before the general case because a refusal by writeBody reaches here as a plain
        // write error; the other code comes from curl itself when it finds the size over the
        // limit.
        if (transfer->overCap || code == CURLE_FILESIZE_EXCEEDED) {
            result.completed = false;
            result.error = "body larger than the cap";
        } else if (transfer->outOfMemory) {
            result.completed = false;
            result.error = "not enough memory for the body";
        } else if (code != CURLE_OK) {
            try {
                // curl leaves the buffer empty when it has no details; the code's general text
                // serves then.
                result.error = transfer->error[0] ? transfer->error : curl_easy_strerror(code);
            } catch (const std::bad_alloc&) {
                result.error = kOutOfMemory;
            }
        }
        if (result.completed) result.body = std::move(transfer->body);
        // Copied because erase_if destroys the transfer before deliver needs the id. The easy
        // handle goes first, as it still points into the transfer.
        const std::uint64_t id = transfer->id;
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        std::erase_if(active, [transfer](const auto& t) { return t.get() == transfer; });
        deliver(id, std::move(result));
    }

    void run() {
        for (;;) {
            std::vector<HttpExchange> batch;
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (stopping) break;
                // Swapping keeps the lock short, and begin() can then call done without holding
                // the mutex.
                batch.swap(incoming);
            }
            for (auto& exchange : batch) begin(std::move(exchange));
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                // Both values are passed on before finish() removes the handle, which makes the
                // message invalid.
                if (message->msg == CURLMSG_DONE) finish(message->easy_handle, message->data.result);
            }
            // Woken early by submit() and stop(); the time-outs are curl's, so the wait may be long.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        for (auto& transfer : active) {
            curl_multi_remove_handle(multi, transfer->easy);
            curl_easy_cleanup(transfer->easy);
        }
        active.clear();
    }

    // Can be called again, as the destructor does after an explicit stop: the worker is then no
    // longer joinable and multi is null. It must not be called from done on the worker, which
    // would join itself.
    void stop() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        if (worker.joinable()) {
            curl_multi_wakeup(multi);
            worker.join();
        }
        // Only after the join, since the worker uses the handle until it returns.
        if (multi) curl_multi_cleanup(multi);
        multi = nullptr;
    }

    // The exchanges no worker will take, failed at once on the calling thread.
    void failWaiting(const std::string& why) {
        // Taken out under the lock but reported outside it, so done never runs with the mutex
        // held.
        std::vector<HttpExchange> waiting;
        {
            std::lock_guard<std::mutex> lock(mutex);
            waiting.swap(incoming);
        }
        for (const HttpExchange& exchange : waiting) {
            HttpExchangeResult result;
            result.error = why;
            done(exchange.id, std::move(result));
        }
    }
};

HttpTransport::HttpTransport(Done done) : m_impl(std::make_unique<Impl>()) { m_impl->done = std::move(done); }

HttpTransport::~HttpTransport() { stop(); }

void HttpTransport::submit(HttpExchange exchange) {
    {
        std::lock_guard<std::mutex> lock(m_impl->mutex);
        if (m_impl->stopping) return;
        // Queued before the worker is started, so that failWaiting() finds this exchange too if
        // the start fails.
        m_impl->incoming.push_back(std::move(exchange));
    }
    // Only the thread that owns the client submits, so starting here needs no further guard.
    std::string why;
    if (!m_impl->worker.joinable() && !m_impl->start(why)) {
        m_impl->failWaiting(why);
        return;
    }
    // Without this a worker waiting in poll could leave the exchange untouched for up to a second.
    curl_multi_wakeup(m_impl->multi);
}

void HttpTransport::stop() { m_impl->stop(); }

}  // namespace engine
