/*
 * Decodes pictures one after another on a worker thread and returns each result through the main
 * thread's queue. A job's id links it to its completion in m_pending, which the worker never
 * touches; the worker shares only the job list and the stop flag, both under m_mutex. If no thread
 * can be started, the picture is decoded inside decode(), but its completion still arrives through
 * the main queue.
 */
#include "engine/media/ImageDecodeQueue.h"

#include <chrono>
#include <new>
#include <system_error>

#include "engine/media/ImageCodec.h"
#include "engine/base/Log.h"
#include "engine/services/MainThreadQueue.h"

namespace engine {

ImageDecodeQueue& ImageDecodeQueue::shared() {
    static ImageDecodeQueue queue;
    return queue;
}

ImageDecodeQueue::ImageDecodeQueue(ThreadStarter starter) : m_startThread(std::move(starter)) {
    if (!m_startThread) m_startThread = [](std::function<void()> body) { return std::thread(std::move(body)); };
    // Built first, so the main queue outlives this one at exit while the worker is joined.
    MainThreadQueue::shared();
}

ImageDecodeQueue::~ImageDecodeQueue() { shutdown(); }

void ImageDecodeQueue::decode(std::vector<char> bytes, Completion completion, const ImageLimits& limits) {
    const std::uint64_t id = m_nextId++;
    m_pending.emplace(id, std::move(completion));
    // The refusal is posted rather than delivered at once, so the completion never runs inside
    // decode().
    if (m_shutDown) {
        Result refused;
        refused.error = "the picture decoder is shut down";
        post(id, std::move(refused));
        return;
    }
    // The worker starts with the first job; after a failed start, each later call tries again.
    if (!m_worker.joinable() && !startWorker()) {
        // No worker has ever taken a job unless it is running, so nothing decoded earlier can
        // come after this result.
        post(id, decodeJob(Job{id, std::move(bytes), limits}));
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back(Job{id, std::move(bytes), limits});
    }
    m_wake.notify_one();
}

bool ImageDecodeQueue::startWorker() {
    std::string why;
    try {
        m_worker = m_startThread([this] { work(); });
        if (m_worker.joinable()) return true;
        why = "no thread was started";
    } catch (const std::system_error& error) {
        why = error.what();
    } catch (const std::bad_alloc&) {
        why = "out of memory";
    }
    if (!m_workerRefusalLogged) {
        ENGINE_LOGW("image: cannot start the decoding thread (%s); pictures are decoded on the main thread",
                    why.c_str());
        m_workerRefusalLogged = true;
    }
    return false;
}

ImageDecodeQueue::Result ImageDecodeQueue::decodeJob(const Job& job) {
    Result result;
    try {
        result.decoded = decodeImage(reinterpret_cast<const std::uint8_t*>(job.bytes.data()), job.bytes.size(),
                                     job.limits, result.pixels, result.error);
    } catch (const std::bad_alloc&) {
        // Drops any partly filled pixels along with the failed result.
        result = Result();
        result.error = "out of memory";
    }
    return result;
}

void ImageDecodeQueue::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // The condition is checked under the lock, so a job queued before the wait begins is
            // not missed and a spurious wake does no harm.
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            // Stopping comes before remaining jobs, so shutdown waits for at most the decode in
            // progress.
            if (m_stopping) return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // Decoded without the lock, so decode() can queue more pictures meanwhile.
        Result result = decodeJob(job);
        job.bytes = std::vector<char>();  // the file's bytes go before the pixels travel
        if (!postFromWorker(job.id, std::move(result))) return;
    }
}

// Posting needs memory too. When it runs out, the pixels are given up and a refusal is tried every
// 50 ms until it gets through, so the completion still hears of the failure; false means the queue
// is stopping.
bool ImageDecodeQueue::postFromWorker(std::uint64_t id, Result result) {
    for (bool first = true;; first = false) {
        try {
            if (!first) {
                result = Result();  // the pixels go: only the refusal travels now
                result.error = "out of memory";
            }
            post(id, std::move(result));
            return true;
        } catch (const std::bad_alloc&) {
        }
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_wake.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_stopping; })) return false;
    }
}

void ImageDecodeQueue::shutdown() {
    m_shutDown = true;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the mutex, or the worker could check the flag, miss the notification and sleep
        // on while join() waits.
        m_stopping = true;
        m_jobs.clear();
    }
    m_wake.notify_all();
    if (m_worker.joinable()) m_worker.join();
    // Results already posted then find no completion and are dropped. A second call, such as the
    // destructor's, finds nothing left to join.
    m_pending.clear();
}

}  // namespace engine
