/*
 * Creates views and keeps process-wide surface settings: a default size that create(title) reads
 * at the time of the call, and the requested attributes. Changing the default leaves existing
 * views as they are.
 */
#include "engine/scene/View.h"

namespace engine {
namespace {

int g_defaultWidth = 540;
int g_defaultHeight = 960;
SurfaceAttributes g_attributes;
// Tells attributes that were set from the built-in defaults, even when the values are equal.
bool g_hasAttributes = false;

}  // namespace

View::View(std::string title, int widthPixels, int heightPixels)
    : m_title(std::move(title)), m_widthPixels(widthPixels), m_heightPixels(heightPixels) {}

View* View::create(const std::string& title) { return create(title, g_defaultWidth, g_defaultHeight); }

View* View::create(const std::string& title, int widthPixels, int heightPixels) {
    // Each side is raised to at least 1 pixel, so a view never has an empty or negative size.
    auto* view = new View(title, widthPixels > 0 ? widthPixels : 1, heightPixels > 0 ? heightPixels : 1);
    view->autorelease();
    return view;
}

// Each side falls back on its own: (0, 800) gives 540 by 800.
void View::setDefaultSurfaceSize(int widthPixels, int heightPixels) {
    g_defaultWidth = widthPixels > 0 ? widthPixels : 540;
    g_defaultHeight = heightPixels > 0 ? heightPixels : 960;
}

int View::defaultSurfaceWidthPixels() { return g_defaultWidth; }
int View::defaultSurfaceHeightPixels() { return g_defaultHeight; }

void View::setSurfaceAttributes(const SurfaceAttributes& attributes) {
    g_attributes = attributes;
    g_hasAttributes = true;
}

SurfaceAttributes View::surfaceAttributes() { return g_attributes; }
bool View::hasSurfaceAttributes() { return g_hasAttributes; }

void View::resetSurfaceAttributes() {
    g_attributes = SurfaceAttributes{};
    g_hasAttributes = false;
}

}  // namespace engine
