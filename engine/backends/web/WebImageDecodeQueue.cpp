// The web platform's outside-picture decoder (ImageDecodeQueue.h): no worker thread, since the
// browser decodes asynchronously by itself. The bytes' size and header are checked against the
// limits here before the browser sees them, so a picture that claims too many pixels is refused
// before any is decoded; the browser's result must have the size the header declared. Each
// result, refusals included, is posted to the main queue and so reaches the game in the
// completion step of a frame, in the order of the calls.
#include "engine/media/ImageDecodeQueue.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/media/PictureHeader.h"
#include "engine/services/MainThreadQueue.h"

// Starts the browser's decode of a copy of the bytes; it ends in marovane_web_outside_picture_done.
EM_JS(void, marovane_web_decode_outside_picture, (double id, const std::uint8_t* data, std::size_t length, int width,
                                                  int height),
      { MarovaneWeb.pictures.decodeOutside(id, HEAPU8.slice(data, data + length), width, height); });

namespace engine {

namespace {
// What the browser answers, before it joins the queue's own results.
struct BrowserResult {
    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;
    std::string error;
};
// Decodes handed to the browser, by id: each posts its result to the queue that asked.
std::map<std::uint64_t, std::function<void(BrowserResult)>>& waitingForBrowser() {
    static std::map<std::uint64_t, std::function<void(BrowserResult)>> waiting;
    return waiting;
}
}  // namespace

ImageDecodeQueue& ImageDecodeQueue::shared() {
    static ImageDecodeQueue queue;
    return queue;
}

// No thread is ever started here (the starter is not used): the browser decodes asynchronously.
ImageDecodeQueue::ImageDecodeQueue(ThreadStarter starter) : m_startThread(std::move(starter)) {
    MainThreadQueue::shared();
}

ImageDecodeQueue::~ImageDecodeQueue() { shutdown(); }

void ImageDecodeQueue::decode(std::vector<char> bytes, Completion completion, const ImageLimits& limits) {
    const std::uint64_t id = m_nextId++;
    m_pending.emplace(id, std::move(completion));
    Result refused;
    PictureHeader header;
    if (m_shutDown) {
        refused.error = "the picture decoder is shut down";
    } else if (!checkPictureAgainstLimits(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), limits,
                                          header, refused.error)) {
    } else {
        waitingForBrowser()[id] = [this, id, width = header.width, height = header.height](BrowserResult answer) {
            Result result;
            if (answer.error.empty() && (answer.width != static_cast<int>(width) || answer.height != static_cast<int>(height))) {
                answer.error = "the picture decodes to " + std::to_string(answer.width) + " x " +
                               std::to_string(answer.height) + " pixels, not the size its header declares";
            }
            result.decoded = answer.error.empty();
            result.pixels.width = answer.width;
            result.pixels.height = answer.height;
            result.pixels.rgba = std::move(answer.rgba);
            result.error = std::move(answer.error);
            post(id, std::move(result));
        };
        marovane_web_decode_outside_picture(static_cast<double>(id), reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                            bytes.size(), static_cast<int>(header.width),
                                            static_cast<int>(header.height));
        return;
    }
    post(id, std::move(refused));
}

void ImageDecodeQueue::shutdown() {
    m_shutDown = true;
    m_pending.clear();
    waitingForBrowser().clear();  // answers still to come find nobody waiting
}

}  // namespace engine

// The browser's answer: pixels (malloc'd by the page, taken over here) or null with a reason.
extern "C" EMSCRIPTEN_KEEPALIVE void marovane_web_outside_picture_done(double id, std::uint8_t* pixels, int width,
                                                                       int height, const char* error) {
    engine::BrowserResult answer;
    if (pixels && width > 0 && height > 0) {
        answer.width = width;
        answer.height = height;
        answer.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    } else {
        answer.error = error && *error ? error : "the browser cannot decode the picture";
    }
    std::free(pixels);
    auto& waiting = engine::waitingForBrowser();
    const auto it = waiting.find(static_cast<std::uint64_t>(id));
    if (it == waiting.end()) return;
    auto deliver = std::move(it->second);
    waiting.erase(it);
    deliver(std::move(answer));
}
