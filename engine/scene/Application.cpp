/*
 * Keeps one global pointer to the latest constructed Application and passes frame interval changes
 * to the shared Director.
 */
#include "engine/scene/Application.h"

#include "engine/scene/Director.h"

namespace engine {
namespace {

Application* g_application = nullptr;

}  // namespace

Application* Application::instance() { return g_application; }

Application::Application() { g_application = this; }

Application::~Application() {
    // Unregisters only itself: an object constructed later keeps its registration.
    if (g_application == this) g_application = nullptr;
}

void Application::setFrameInterval(double seconds) { Director::shared().setFrameInterval(seconds); }

void Application::surfaceAttributes() {}

}  // namespace engine
