// Stand-in for the opening story until the scene itself is built: an empty scene.
#pragma once

namespace engine {
class Scene;
}

class OpningMovie {
public:
    OpningMovie() = delete;
    static engine::Scene* createScene();
};
