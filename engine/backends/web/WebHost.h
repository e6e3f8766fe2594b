// Runs the engine in the page: the application's surface attributes and start handler, then a
// frame loop on the browser's animation frames, paced so that frames start at least 1/60 s apart
// (a faster display does not speed the game up; a late frame delays it, never skips time). The
// canvas keeps the portrait shape chosen at start (WebCanvasFit) and follows resizing and
// rotation with device pixels; touches (every changed finger of one browser event in one batch)
// and the mouse become touch batches; a hidden page is the background, a shown one the
// foreground. Scripted runs take the frames from a script instead of the clock.
// It must not parse scripts or know the game.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Director.h"

namespace engine {

class AdPlaceholders;
class WebFrameSchedule;
class WebGlRenderer;

struct WebHostDef {
    std::string canvasSelector = "#canvas";
    // A fixed surface in pixels (the desktop's --surface); 0 by 0 chooses it from the viewport.
    int surfaceWidthPixels = 0;
    int surfaceHeightPixels = 0;
    // Runs after the start handler, before the first frame (a developer's chosen first scene).
    std::function<void()> afterStart;
    // Draw the ad stand-ins' placeholders with this font's mark.
    bool adPlaceholders = true;
    std::string adPlaceholderFontPath;
    // A scripted run: called at every animation frame in place of the paced frame; it runs its
    // frames through runFrame() and returns false once the script is done. The page's own input
    // is ignored meanwhile, so that a run depends on its script alone.
    std::function<bool()> scriptTick;
    // One log line per touch batch the page's input makes (tests of the input mapping).
    bool logInput = false;
};

class WebHost {
public:
    explicit WebHost(WebHostDef def);
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    // Sets up the surface and the application and starts the browser's frame loop; returns at
    // once (the loop runs from the browser's event loop). False when no drawing context exists.
    bool start();

    // One frame of the game (1/60 s), drawn.
    void runFrame();
    // One input event's touches, through the ad placeholders as on the desktop.
    void queueTouches(TouchPhase phase, std::vector<TouchPoint> touches);
    // The page's own touches and mouse, logged when asked.
    void queuePageTouches(TouchPhase phase, std::vector<TouchPoint> touches);
    void enterBackground();
    void enterForeground();
    WebGlRenderer& renderer() { return *m_renderer; }

    // Browser events (called from the page's event callbacks).
    void onAnimationFrame();
    void onViewportChanged();
    void onVisibilityChanged(bool hidden);
    bool acceptsPageInput() const { return !m_def.scriptTick; }
    const std::string& canvasSelector() const { return m_def.canvasSelector; }

private:
    void applySurface(bool first);

    WebHostDef m_def;
    std::unique_ptr<WebGlRenderer> m_renderer;
    std::unique_ptr<AdPlaceholders> m_ads;
    bool m_inBackground = false;
    bool m_scriptDone = false;
    int m_visibleHeight = 0;
    std::unique_ptr<WebFrameSchedule> m_schedule;
    std::uint64_t m_frames = 0;
};

}  // namespace engine
