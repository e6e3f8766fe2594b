/*
 * Each playback call is first appended to m_calls with its raw arguments and then applied to a
 * small state model, so the log and the resulting state can be checked separately. Calls other
 * than shutdown() open the modelled device on demand through ensureInitialised(), so the first of
 * them after a shutdown counts as a new initialisation. shutdown() resets the music and the loaded
 * sets but leaves the volumes, the counters and the log. Nothing here locks, so callers must not
 * use one player from several threads at once.
 */
#include "engine/services/RecordingAudioPlayer.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

namespace engine {
namespace {

float clampVolume(float volume) { return std::clamp(volume, 0.0f, 1.0f); }

}  // namespace

const char* audioCallName(AudioCallKind kind) {
    switch (kind) {
        case AudioCallKind::SetMusicVolume: return "setMusicVolume";
        case AudioCallKind::PreloadMusic: return "preloadMusic";
        case AudioCallKind::PlayMusic: return "playMusic";
        case AudioCallKind::StopMusic: return "stopMusic";
        case AudioCallKind::PauseMusic: return "pauseMusic";
        case AudioCallKind::ResumeMusic: return "resumeMusic";
        case AudioCallKind::SetEffectsVolume: return "setEffectsVolume";
        case AudioCallKind::PreloadEffect: return "preloadEffect";
        case AudioCallKind::PlayEffect: return "playEffect";
        case AudioCallKind::Shutdown: return "shutdown";
    }
    // Reached only when kind holds a value outside the enumerators.
    return "?";
}

// The path is appended to the string directly and only the formatted numbers pass through the
// fixed buffer, so a long path is never cut. The frame number is left out, which lets
// describedCalls() be compared without regard to timing.
std::string AudioCall::describe() const {
    std::string text = audioCallName(kind);
    char buffer[96];
    switch (kind) {
        case AudioCallKind::SetMusicVolume:
        case AudioCallKind::SetEffectsVolume:
            std::snprintf(buffer, sizeof buffer, " %.2f", static_cast<double>(volume));
            text += buffer;
            break;
        case AudioCallKind::PreloadMusic:
        case AudioCallKind::PreloadEffect:
            text += " " + path;
            break;
        case AudioCallKind::PlayMusic:
            text += " " + path + (loop ? " loop=1" : " loop=0");
            break;
        case AudioCallKind::PlayEffect:
            std::snprintf(buffer, sizeof buffer, " loop=%d pitch=%.2f pan=%.2f gain=%.2f", loop ? 1 : 0,
                          static_cast<double>(pitch), static_cast<double>(pan), static_cast<double>(gain));
            text += " " + path + buffer;
            break;
        case AudioCallKind::StopMusic:
        case AudioCallKind::PauseMusic:
        case AudioCallKind::ResumeMusic:
        case AudioCallKind::Shutdown:
            break;
    }
    return text;
}

std::ostream& operator<<(std::ostream& os, const AudioCall& call) {
    os << call.describe();
    // Without a frame source the frame is -1 and the suffix is dropped.
    if (call.frame >= 0) os << " @" << call.frame;
    return os;
}

std::ostream& operator<<(std::ostream& os, MusicState state) {
    switch (state) {
        case MusicState::Stopped: return os << "Stopped";
        case MusicState::Playing: return os << "Playing";
        case MusicState::Paused: return os << "Paused";
    }
    return os << "?";
}

std::vector<std::string> RecordingAudioPlayer::describedCalls() const {
    std::vector<std::string> lines;
    lines.reserve(m_calls.size());
    for (const auto& call : m_calls) lines.push_back(call.describe());
    return lines;
}

// The returned reference points into m_calls, so it is valid only until the next record() or
// clearCalls(); callers fill in their arguments at once. Fields they do not set keep the defaults
// of AudioCall.
AudioCall& RecordingAudioPlayer::record(AudioCallKind kind) {
    AudioCall& call = m_calls.emplace_back();
    call.kind = kind;
    call.frame = m_frameSource ? m_frameSource() : -1;
    return call;
}

// Re-opening keeps the volumes: they are the player's state, not the device's.
void RecordingAudioPlayer::ensureInitialised() {
    if (m_initialised) return;
    // Only the change from closed to open is counted, so play, shutdown, play gives two
    // initialisations however many calls lie between.
    m_initialised = true;
    ++m_initialisations;
}

void RecordingAudioPlayer::setMusicVolume(float volume) {
    // The log keeps the argument as given while the state takes the clamped one: after a call with
    // 1.5 the log reads "setMusicVolume 1.50" and musicVolume() returns 1.
    record(AudioCallKind::SetMusicVolume).volume = volume;
    ensureInitialised();
    m_musicVolume = clampVolume(volume);
}

void RecordingAudioPlayer::preloadMusic(const std::string& path) {
    record(AudioCallKind::PreloadMusic).path = path;
    ensureInitialised();
    m_loadedMusic.insert(path);
}

void RecordingAudioPlayer::playMusic(const std::string& path, bool loop) {
    AudioCall& call = record(AudioCallKind::PlayMusic);
    call.path = path;
    call.loop = loop;
    ensureInitialised();
    m_loadedMusic.insert(path);
    m_currentMusic = path;
    m_musicLoop = loop;
    m_musicState = MusicState::Playing;
    // A snapshot, so later volume changes do not alter what the piece started at.
    m_musicVolumeAtStart = m_musicVolume;
    ++m_musicStarts;
}

void RecordingAudioPlayer::stopMusic() {
    record(AudioCallKind::StopMusic);
    ensureInitialised();
    m_musicState = MusicState::Stopped;
}

void RecordingAudioPlayer::pauseMusic() {
    record(AudioCallKind::PauseMusic);
    ensureInitialised();
    // Pausing stopped music must not make it resumable, so only Playing moves to Paused;
    // resumeMusic() mirrors this and never starts a stopped piece. The call is logged either way.
    if (m_musicState == MusicState::Playing) m_musicState = MusicState::Paused;
}

void RecordingAudioPlayer::resumeMusic() {
    record(AudioCallKind::ResumeMusic);
    ensureInitialised();
    if (m_musicState == MusicState::Paused) m_musicState = MusicState::Playing;
}

void RecordingAudioPlayer::setEffectsVolume(float volume) {
    record(AudioCallKind::SetEffectsVolume).volume = volume;
    ensureInitialised();
    m_effectsVolume = clampVolume(volume);
}

void RecordingAudioPlayer::preloadEffect(const std::string& path) {
    record(AudioCallKind::PreloadEffect).path = path;
    ensureInitialised();
    m_loadedEffects.insert(path);
}

int RecordingAudioPlayer::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    AudioCall& call = record(AudioCallKind::PlayEffect);
    call.path = path;
    call.loop = loop;
    call.pitch = pitch;
    call.pan = pan;
    call.gain = gain;
    ensureInitialised();
    m_loadedEffects.insert(path);
    ++m_effectPlays;
    // Ids start at 1 and keep rising across a shutdown, so ids from before and after a re-opening
    // differ.
    return m_nextEffectId++;
}

void RecordingAudioPlayer::shutdown() {
    record(AudioCallKind::Shutdown);
    // A shutdown of a closed player is still logged but changes no state, and it does not open the
    // device first as the other calls do.
    if (!m_initialised) return;
    m_initialised = false;
    m_musicState = MusicState::Stopped;
    m_currentMusic.clear();
    m_musicLoop = false;
    m_loadedMusic.clear();
    m_loadedEffects.clear();
}

}  // namespace engine
