/*
 * Translates browser key codes through a fixed table and keeps a list of held keys without
 * duplicates, so that presses and releases passed on stay paired.
 */
#include "engine/backends/web/WebKeys.h"

#include <algorithm>

namespace engine {

std::optional<Key> keyOfBrowserCode(std::string_view code) {
    struct Entry {
        std::string_view code;
        Key key;
    };
    // Codes match exactly, including case; both Enter keys give the same Key.
    static constexpr Entry kKeys[] = {
        {"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right}, {"ArrowUp", Key::Up},  {"ArrowDown", Key::Down},
        {"KeyA", Key::A},         {"KeyD", Key::D},           {"KeyP", Key::P},      {"KeyM", Key::M},
        {"Tab", Key::Tab},        {"Enter", Key::Enter},      {"NumpadEnter", Key::Enter},
        {"Space", Key::Space},    {"Escape", Key::Escape},
    };
    for (const Entry& entry : kKeys)
        if (entry.code == code) return entry.key;
    return std::nullopt;
}

bool WebHeldKeys::press(Key key) {
    if (std::find(m_held.begin(), m_held.end(), key) != m_held.end()) return false;
    m_held.push_back(key);
    return true;
}

bool WebHeldKeys::release(Key key) {
    const auto found = std::find(m_held.begin(), m_held.end(), key);
    if (found == m_held.end()) return false;
    m_held.erase(found);
    return true;
}

std::vector<Key> WebHeldKeys::releaseAll() {
    std::vector<Key> released;
    // The swap empties the held list at once, so a key-up that arrives later finds nothing and
    // release returns false.
    released.swap(m_held);
    return released;
}

}  // namespace engine
