// libFuzzer target for the animation data reader: any bytes go to the parser; data it accepts is
// played through every movement with a mix of step lengths, checking the event rules on the way.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/skeleton/SkeletonParser.h"
#include "engine/skeleton/SkeletonPlayback.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

void playEveryMovement(const std::shared_ptr<const engine::SkeletonArmature>& armature, std::uint8_t seed) {
    // Steps in seconds: the usual frame, nothing, and a step longer than most movements.
    const float steps[] = {1.0f / 60.0f, 0.0f, 1.0f / 60.0f, 2.5f, 1.0f / 60.0f};
    for (const engine::SkeletonMovement& movement : armature->movements) {
        engine::SkeletonPlayback playback(armature);
        check(playback.play(movement.name));
        bool started = false;
        bool completed = false;
        const int updates = 8 + (seed % 32);
        for (int i = 0; i < updates; ++i) {
            const auto event = playback.advance(steps[(i + seed) % 5]);
            if (event) {
                check(!completed);  // nothing after Complete
                if (*event == engine::MovementEvent::Start) {
                    check(!started);
                    started = true;
                } else {
                    check(started);
                    check((*event == engine::MovementEvent::LoopComplete) == movement.loop);
                    completed = *event == engine::MovementEvent::Complete;
                }
            }
            for (const engine::SkeletonPose& pose : playback.pose()) {
                check(std::isfinite(pose.x) && std::isfinite(pose.y) && std::isfinite(pose.scaleX) &&
                      std::isfinite(pose.scaleY) && pose.opacity >= 0.0f && pose.opacity <= 255.0f);
                check(pose.picture >= -1 && pose.picture < static_cast<int>(armature->pictures.size()));
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink([](engine::LogLevel, const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::SkeletonFileData file;
    std::string error;
    if (!engine::parseSkeletonData(text, file, error)) {
        check(!error.empty() && file.armatures.empty());
        return 0;
    }
    check(error.empty() && !file.armatures.empty());
    const std::uint8_t seed = size > 0 ? data[size - 1] : 0;
    for (engine::SkeletonArmature& armature : file.armatures) {
        playEveryMovement(std::make_shared<const engine::SkeletonArmature>(std::move(armature)), seed);
    }
    return 0;
}
