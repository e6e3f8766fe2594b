// Stand-in for the title until the screen itself is built: an empty scene, so that the
// game scene's ways out can be compiled and tested. It does nothing else.
#pragma once

namespace engine {
class Scene;
}

class TitleScene {
public:
    TitleScene() = delete;
    static engine::Scene* createScene();
};
