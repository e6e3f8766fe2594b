// Delivers touch batches to the running scene: menus claim first, top of the drawing order first;
// the touches left go to the all-at-once listeners, top first, never as an empty batch. A claimed
// touch's later events go to its menu only. Touches that began while dispatch was off (a fade),
// or that were in progress when it was cancelled, are ignored until they end. Internal to the director.
#pragma once

#include <map>
#include <set>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Director.h"

namespace engine {

class Menu;
class Node;
class Scene;

class TouchDispatcher {
public:
    // The scene's nodes in the order touches reach them: the top of the drawing first.
    static std::vector<RefPtr<Node>> nodesTopFirst(Scene* scene);

    // A null scene means delivery is off: the batch only updates the bookkeeping.
    void dispatch(Scene* scene, TouchPhase phase, const std::vector<TouchPoint>& touches, float designHeight);
    // Cancels every touch in progress (held buttons fire nothing) and ignores them until they end.
    void cancelAll();
    // Forgets everything (director reset).
    void clear();

private:
    void began(Scene* scene, const std::vector<TouchPoint>& touches, float designHeight);
    void moved(const std::vector<TouchPoint>& touches, float designHeight);
    void ended(Scene* scene, TouchPhase phase, const std::vector<TouchPoint>& touches, float designHeight);

    std::map<int, WeakHandle<Menu>> m_claimed;  // touch id -> claiming menu
    std::set<int> m_live;                       // unclaimed touches whose began was delivered
    std::set<int> m_ignored;
};

}  // namespace engine
