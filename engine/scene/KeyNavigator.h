// Turns key events into what a touch would do on the running scene, internal to the director.
// A scene that listens for touches beginning anywhere (the game) takes Left/A and Right/D as one
// touch on that half, at a point where no button is; on every scene, Tab and the arrows move a
// focus between the buttons a touch could press there, and Enter or Space press the focused one
// by a touch at its centre (the press's release is the touch's end). Escape, P and M press the
// button whose key role says so. It never presses what the player cannot see: a target is a
// button of a menu that takes touches, visible and on screen, or a picture with the touchable
// role, whose centre no picture drawn above covers. The focus ring shows only while the last
// input was a key, and on a scene that takes side keys only once a key moved it there.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/FocusRing.h"
#include "engine/scene/KeyInput.h"

namespace engine {

class DrawList;
class Node;
class Scene;
class TouchDispatcher;

class KeyNavigator {
public:
    // Touches made by keys use ids from here up (the key's origin added), apart from the hosts'.
    static constexpr int kTouchIdBase = 1 << 24;

    // One key event. A null scene means delivery is off (a fade): a press does nothing, and a
    // release still ends the touch its press made.
    void handle(Scene* scene, const KeyEvent& event, TouchDispatcher& touches, float designHeight);
    // A touch of the player's own: the focus hides until the next key.
    void playerTouched() { m_keyMode = false; }
    // A key taken before the scene saw it: the focus shows as after any key.
    void keyUsed() { m_keyMode = true; }
    // Appends the focus ring, if it shows, for the running scene (the director calls it outside fades).
    void appendFocus(Scene* scene, DrawList& list);
    // The node the ring is drawn around now, or null.
    Node* shownFocus(Scene* scene);
    void clear();

private:
    struct Target {
        RefPtr<Node> node;
        Rect box;  // in the scene's coordinates
        unsigned roles = 0;
    };
    struct Held {
        int touchId = 0;  // 0: the press made no touch
        Vec2 point;
    };
    struct Survey {
        std::vector<Target> targets;   // reading order: rows from the top, left to right
        std::vector<Rect> claimBoxes;  // every button that would take a touch, covered or not
        bool takesSideKeys = false;
    };

    Survey survey(Scene* scene) const;
    // Keeps the focus on a target of this survey (or moves it to the default); false when none.
    bool settleFocus(Scene* scene, const Survey& s);
    bool ringShows(const Survey& s) const;
    void moveFocus(const Survey& s, Key key, bool shift);
    void press(Scene* scene, const KeyEvent& event, Vec2 point, TouchDispatcher& touches, float designHeight);
    bool sideTapPoint(const Survey& s, bool left, Vec2& point) const;
    int focusIndex(const Survey& s) const;

    std::map<std::uint32_t, Held> m_held;  // by origin
    WeakHandle<Scene> m_scene;             // the scene the focus belongs to
    WeakHandle<Node> m_focus;
    bool m_keyMode = false;
    bool m_movedHere = false;  // a key moved the focus on this scene
    FocusRing m_ring;
};

}  // namespace engine
