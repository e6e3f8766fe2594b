/*
 * Puts the shared state and the settings store in place before each shell test, then counts
 * recorded audio calls and moves settings through the file on disk. The base set-up runs first and
 * the base tear-down last, so the steps between them have the host at hand.
 */
#include "tests/game/shell/ShellTest.h"

#include <memory>

#include "engine/services/AudioPlayer.h"
#include "engine/services/SettingsStore.h"
#include "game/state/CommonItem.h"

void ShellTest::SetUp() {
    testsupport::HeadlessTest::SetUp();
    m_audio = &recordAudio();
    engine::SettingsStore::shared().openInWritableDir();

    CommonItem* common = CommonItem::sharedCommonItem();
    common->m_sceneId = SCENE_TITLE;
    common->m_isSoundOff = 0;
    common->m_adsPending = false;
    common->m_tweetLinkText.clear();
}

void ShellTest::TearDown() {
    engine::Director::shared().reset();
    m_audio = nullptr;
    testsupport::HeadlessTest::TearDown();
}

int ShellTest::countCalls(engine::AudioCallKind kind) const {
    int n = 0;
    for (const engine::AudioCall& call : m_audio->calls()) n += call.kind == kind ? 1 : 0;
    return n;
}

void ShellTest::storeSetting(const std::string& key, int value) {
    engine::SettingsStore& store = engine::SettingsStore::shared();
    store.setInt(key, value);
    // A failed flush ends just this helper; the calling test goes on with the failure recorded.
    ASSERT_TRUE(store.flush());
}

int ShellTest::flushedSetting(const std::string& key) const {
    const auto values = engine::SettingsStore::readFile(engine::SettingsStore::shared().filePath());
    if (!values) return -1;
    const auto it = values->find(key);
    return it == values->end() ? -1 : it->second;
}
