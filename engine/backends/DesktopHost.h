// Runs the engine in a desktop window: the application's surface attributes and start handler,
// then a window with the view's title and size (not resizable), frames paced to 60 per second,
// mouse and touch-screen input as touch batches, minimise or loss of focus as the background
// handler and restore as the foreground handler. Closing the window ends the run.
#pragma once

#include <functional>

namespace engine {

class Renderer;

struct DesktopHostDef {
    int surfaceWidthPixels = 540;
    int surfaceHeightPixels = 960;
    // Runs after the start handler (or in place of it when no application is registered),
    // before the first frame: a developer's chosen first scene, for example.
    std::function<void()> afterStart;
};

class DesktopHost {
public:
    explicit DesktopHost(DesktopHostDef def);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Returns the process exit code: 0 when the window was closed, 1 when no window could be made.
    int run();

private:
    DesktopHostDef m_def;
};

}  // namespace engine
