// Fixture for the shell's scenes: the shared headless fixture with a fresh recording audio player,
// the shared state's mutable fields back at their start values, and helpers to find the running
// scene class and to seed or read the stored settings.
#pragma once

#include <string>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/RecordingAudioPlayer.h"
#include "tests/support/HeadlessTest.h"

class ShellTest : public testsupport::HeadlessTest {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::RecordingAudioPlayer& audio() { return *m_audio; }
    int countCalls(engine::AudioCallKind kind) const;

    // Stores a setting as an earlier process would have (written and flushed).
    void storeSetting(const std::string& key, int value);
    // The value flushed to the settings file, or -1 when the file does not hold the key.
    int flushedSetting(const std::string& key) const;

    // The scene class at the top of the running engine scene (its first child), or null.
    template <class T>
    T* runningLayer() const {
        engine::Scene* scene = engine::Director::shared().runningScene();
        if (!scene || scene->childCount() == 0) return nullptr;
        return dynamic_cast<T*>(scene->children().front().get());
    }

private:
    engine::RecordingAudioPlayer* m_audio = nullptr;
};
