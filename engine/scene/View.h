// The engine's view of the drawing surface: its title and its size in drawable pixels.
// It owns no window; the host (desktop window, headless host, platform) provides the real surface.
#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace engine {

// The six surface attributes the application asks for, in this order.
struct SurfaceAttributes {
    int red = 8;
    int green = 8;
    int blue = 8;
    int alpha = 8;
    int depth = 24;
    int stencil = 8;
};

class View : public Ref {
public:
    // A view of the host's default surface (540 x 960 pixels unless the host chose another).
    static View* create(const std::string& title);
    static View* create(const std::string& title, int widthPixels, int heightPixels);

    const std::string& title() const { return m_title; }
    int surfaceWidthPixels() const { return m_widthPixels; }
    int surfaceHeightPixels() const { return m_heightPixels; }

    // The host's chosen surface (command line, headless size); used by create(title).
    static void setDefaultSurfaceSize(int widthPixels, int heightPixels);
    static int defaultSurfaceWidthPixels();
    static int defaultSurfaceHeightPixels();

    // The application's surface-attribute handler hands its record here; GL-backed renderers
    // apply it, the others read it back.
    static void setSurfaceAttributes(const SurfaceAttributes& attributes);
    static SurfaceAttributes surfaceAttributes();
    static bool hasSurfaceAttributes();
    static void resetSurfaceAttributes();  // tests

protected:
    View(std::string title, int widthPixels, int heightPixels);

private:
    std::string m_title;
    int m_widthPixels;
    int m_heightPixels;
};

}  // namespace engine
