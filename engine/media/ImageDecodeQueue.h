// Decodes pictures that come from outside (network bytes) on a worker thread of its own, under
// the limits for outside pictures, so that no picture, however costly to decode, lengthens a
// frame. Each result comes back on the main thread through MainThreadQueue, in the completion
// step of a frame. The worker touches no engine object: only bytes go to it and pixels back.
// Where no thread can start (a process limit, a platform without threads), the pictures are
// decoded on the calling thread instead, their results delivered the same way.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/media/Image.h"
#include "engine/media/ImageCodec.h"

namespace engine {

class ImageDecodeQueue {
public:
    // The process's one queue. Its worker starts at the first decode and is joined at exit.
    static ImageDecodeQueue& shared();

    // Runs on the main thread with the decoded picture (in the deferred-release pool: retain it
    // to keep it), or with nullptr when the bytes were refused (one log line, as
    // Image::initWithImageData gives).
    using Completion = std::function<void(Image* image)>;

    // Starts the worker thread running `body`; throws as std::thread's constructor does when the
    // system refuses a thread. Tests pass their own, to hold the worker or to refuse it.
    using ThreadStarter = std::function<std::thread(std::function<void()> body)>;

    // Without a starter, the worker is a plain std::thread.
    explicit ImageDecodeQueue(ThreadStarter starter = {});
    ~ImageDecodeQueue();
    ImageDecodeQueue(const ImageDecodeQueue&) = delete;
    ImageDecodeQueue& operator=(const ImageDecodeQueue&) = delete;

    // Main thread. Takes the bytes (PNG or JPEG, as Image::initWithImageData reads them); every
    // call gets exactly one completion, in the order of the calls, unless the queue is shut down
    // before it runs. The worker starts at the first call; when it cannot (one log line, the
    // first time), this call decodes the picture before it returns, and the next call tries to
    // start the worker again. A picture whose memory cannot be had is refused (nullptr).
    void decode(std::vector<char> bytes, Completion completion, const ImageLimits& limits = ImageLimits{});
    // Decodes asked for whose completions have not run yet.
    std::size_t pendingCount() const { return m_pending.size(); }

    // Stops and joins the worker (after the picture it is decoding, if any) and drops every
    // pending completion without running it; later decodes are refused. Called by the destructor.
    void shutdown();

private:
    struct Job {
        std::uint64_t id = 0;
        std::vector<char> bytes;
        ImageLimits limits;
    };
    // A decode's outcome, as the platform's decoder hands it to post().
    struct Result {
        bool decoded = false;
        DecodedPixels pixels;
        std::string error;  // when not decoded
    };

    bool startWorker();
    void work();
    static Result decodeJob(const Job& job);
    void post(std::uint64_t id, Result result);
    // From the worker: retries while even a refusal cannot be handed over for lack of memory, so
    // that every decode still gets its completion; false when the queue stopped meanwhile.
    bool postFromWorker(std::uint64_t id, Result result);
    void deliver(std::uint64_t id, Result& result);

    std::map<std::uint64_t, Completion> m_pending;  // main thread only
    std::uint64_t m_nextId = 1;
    bool m_shutDown = false;
    bool m_workerRefusalLogged = false;
    ThreadStarter m_startThread;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;  // guarded by m_mutex
    bool m_stopping = false; // guarded by m_mutex
    std::thread m_worker;
    // Queued results check it, so a queue destroyed before the main queue is drained is safe.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}  // namespace engine
