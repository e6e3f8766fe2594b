// The base of the one application object. Its constructor registers the object as "the
// application", so a derived class may inherit privately: the engine calls the handlers through
// this base pointer only. The engine never deletes the object (tests may).
#pragma once

namespace engine {

class Application {
public:
    // The registered application, or nullptr.
    static Application* instance();

    virtual ~Application();
    // Once per process, on the main thread, never during a frame. Returns success.
    virtual bool onStart() = 0;
    // Alternating, on the main thread, never during a frame.
    virtual void onBackground() = 0;
    virtual void onForeground() = 0;
    // Sets the director's frame interval (seconds); not meant to be overridden.
    virtual void setFrameInterval(double seconds);
    // Once, before the drawing surface exists: hand the record to View::setSurfaceAttributes.
    virtual void surfaceAttributes();

protected:
    Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
};

}  // namespace engine
