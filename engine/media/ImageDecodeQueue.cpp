#include "engine/media/ImageDecodeQueue.h"

#include "engine/media/ImageCodec.h"
#include "engine/base/Log.h"
#include "engine/services/MainThreadQueue.h"

namespace engine {

struct ImageDecodeQueue::Result {
    bool decoded = false;
    DecodedPixels pixels;
    std::string error;
};

ImageDecodeQueue& ImageDecodeQueue::shared() {
    static ImageDecodeQueue queue;
    return queue;
}

ImageDecodeQueue::ImageDecodeQueue() {
    // Built first, so the main queue outlives this one at exit while the worker is joined.
    MainThreadQueue::shared();
}

ImageDecodeQueue::~ImageDecodeQueue() { shutdown(); }

void ImageDecodeQueue::decode(std::vector<char> bytes, Completion completion, const ImageLimits& limits) {
    const std::uint64_t id = m_nextId++;
    m_pending.emplace(id, std::move(completion));
    if (m_shutDown) {
        Result refused;
        refused.error = "the picture decoder is shut down";
        post(id, std::move(refused));
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back(Job{id, std::move(bytes), limits});
    }
    if (!m_worker.joinable()) m_worker = std::thread([this] { work(); });
    m_wake.notify_one();
}

void ImageDecodeQueue::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping) return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        Result result;
        result.decoded = decodeImage(reinterpret_cast<const std::uint8_t*>(job.bytes.data()), job.bytes.size(),
                                     job.limits, result.pixels, result.error);
        job.bytes = std::vector<char>();  // the file's bytes go before the pixels travel
        post(job.id, std::move(result));
    }
}

void ImageDecodeQueue::post(std::uint64_t id, Result result) {
    MainThreadQueue::shared().post([this, alive = std::weak_ptr<int>(m_alive), id, result = std::move(result)]() mutable {
        if (alive.lock()) deliver(id, result);
    });
}

void ImageDecodeQueue::deliver(std::uint64_t id, Result& result) {
    const auto it = m_pending.find(id);
    if (it == m_pending.end()) return;
    const Completion completion = std::move(it->second);
    m_pending.erase(it);
    if (!result.decoded) {
        ENGINE_LOGW("image: picture refused: %s", result.error.c_str());
        completion(nullptr);
        return;
    }
    Image* image = Image::create();
    image->setPixels(result.pixels.width, result.pixels.height, std::move(result.pixels.rgba));
    completion(image);
}

void ImageDecodeQueue::shutdown() {
    m_shutDown = true;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        m_jobs.clear();
    }
    m_wake.notify_all();
    if (m_worker.joinable()) m_worker.join();
    m_pending.clear();
}

}  // namespace engine
