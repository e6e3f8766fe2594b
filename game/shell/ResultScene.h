// Stand-in for the result screen after a lost run until the screen itself is built: an empty scene, so that the
// game scene's ways out can be compiled and tested. It does nothing else.
#pragma once

namespace engine {
class Scene;
}

class ResultScene {
public:
    ResultScene() = delete;
    static engine::Scene* createScene();
};
