/*
 * Owns the one process-wide player and puts a RecordingAudioPlayer in place whenever none is
 * given.
 */
#include "engine/services/AudioPlayer.h"

#include "engine/services/RecordingAudioPlayer.h"

namespace engine {
namespace {

std::unique_ptr<AudioPlayer>& installed() {
    static std::unique_ptr<AudioPlayer> player;
    return player;
}

}  // namespace

AudioPlayer& AudioPlayer::shared() {
    auto& player = installed();
    if (!player) player = std::make_unique<RecordingAudioPlayer>();
    return *player;
}

// Hands the previous player to the caller, or null if none was installed yet. Passing null
// installs a new recording player.
std::unique_ptr<AudioPlayer> AudioPlayer::setShared(std::unique_ptr<AudioPlayer> player) {
    auto previous = std::move(installed());
    installed() = player ? std::move(player) : std::make_unique<RecordingAudioPlayer>();
    return previous;
}

}  // namespace engine
