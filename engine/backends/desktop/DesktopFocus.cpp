/*
 * Turns window events into paired background and foreground calls: enter() and leave() act only
 * when m_inBackground changes, so a minimise followed by a focus loss gives one enterBackground.
 * While m_focusOwed is set, a loss asks for the focus again instead.
 */
#include "engine/backends/desktop/DesktopFocus.h"

#include <utility>

#include "engine/base/Log.h"

namespace engine {

DesktopFocus::DesktopFocus(DesktopFocusDef def) : m_def(std::move(def)) {}

void DesktopFocus::focusLost() {
    if (m_focusOwed) {
        ENGINE_LOGI("desktop: the focus went away with a closed window of our own; the game's window asks for it again");
        m_def.askForFocus();
        return;
    }
    enter();
}

void DesktopFocus::focusGained() {
    m_focusOwed = false;
    leave();
}

void DesktopFocus::minimised() {
    m_focusOwed = false;
    enter();
}

void DesktopFocus::restored() { leave(); }

void DesktopFocus::ownWindowClosed(bool windowMinimised) {
    m_def.askForFocus();
    if (windowMinimised) return;
    m_focusOwed = true;
    // Opening that window may have sent the game to the background; it returns now, without
    // waiting for focusGained().
    leave();
}

void DesktopFocus::enter() {
    if (m_inBackground) return;
    ENGINE_LOGI("desktop: the window lost the focus or was minimised: the game goes to the background");
    m_inBackground = true;
    m_def.enterBackground();
}

void DesktopFocus::leave() {
    if (!m_inBackground) return;
    ENGINE_LOGI("desktop: the game comes back from the background");
    m_inBackground = false;
    m_def.leaveBackground();
}

}  // namespace engine
