// The part of ImageDecodeQueue that every platform shares: a decode's result, posted to the main
// queue, reaches its completion in the completion step of a frame, while the queue lives; a
// refusal is one log line and a null picture.
#include "engine/base/Log.h"
#include "engine/media/ImageDecodeQueue.h"
#include "engine/services/MainThreadQueue.h"

namespace engine {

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

}  // namespace engine
