// The one application object: configures the display at start, creates the shared state and runs
// the logo; stops and restarts the frame loop (and the music) when the platform pauses the app.
#pragma once

#include "engine/scene/Application.h"

class GameApplication : private engine::Application {
public:
    GameApplication() = default;
    ~GameApplication() override;

private:
    bool onStart() override;
    void onBackground() override;
    void onForeground() override;
    void surfaceAttributes() override;
};

// The native entry point: creates the application object, which registers itself with the engine.
// Called once per process (the library-load hook on the phone, main on the desktop).
void gameNativeEntryPoint();
