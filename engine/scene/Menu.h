// A container of image buttons that claims touches beginning on its enabled buttons.
// It stands at (0, 0) with no anchor offset, so its coordinates equal its parent's.
// A hidden (or hidden-ancestor), paused or off-stage menu claims nothing. Its buttons' callbacks
// may remove or pause the menu itself: the menu finishes its own state changes first and is kept
// alive by the dispatcher for the whole call.
#pragma once

#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class ImageButton;
class Touch;

class Menu : public Node {
public:
    // A null item gives an empty menu.
    static Menu* create(ImageButton* item);
    static Menu* create(const std::vector<ImageButton*>& items);
    bool init() override;

    bool canClaim() const;
    // Touch tracking, called by the dispatcher. began returns true when the menu claims it:
    // every touch that begins on one of its enabled buttons.
    bool touchBegan(const Touch& touch);
    void touchMoved(const Touch& touch);
    void touchEnded(const Touch& touch);
    // Drops the tracked touch: un-highlights, fires nothing.
    void touchCancelled();
    // Whether this touch is the one the menu follows (a menu takes further touches on its
    // buttons while one is held, but they do nothing).
    bool isTracking(int touchId) const { return m_tracking && m_trackedTouchId == touchId; }

protected:
    Menu() = default;

private:
    ImageButton* itemAt(const Vec2& worldPoint) const;

    RefPtr<ImageButton> m_tracked;  // the button under a claimed touch, if any
    int m_trackedTouchId = -1;
    bool m_tracking = false;
};

}  // namespace engine
