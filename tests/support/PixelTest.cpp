/*
 * Installs an off-screen SDL renderer in the director over the headless host and reads colours
 * from a cached RGBA copy of its surface. pixel() compares the renderer's frame count with the one
 * stored at the last read and reads back again only when they differ, so many lookups in one frame
 * share a single readback.
 */
#include "tests/support/PixelTest.h"

#include <cmath>
#include <cstdlib>

#include "engine/backends/desktop/SdlRenderer.h"
#include "engine/scene/Director.h"

namespace testsupport {

std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

bool near(const Rgb& a, const Rgb& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

void PixelTest::SetUp() {
    HeadlessTest::SetUp();
    const HostOptions options = hostOptions();
    attachRenderer(options.surfaceWidthPixels, options.surfaceHeightPixels);
}

void PixelTest::TearDown() {
    // The director is given a raw pointer, so it is detached before m_pixels is destroyed.
    engine::Director::shared().setRenderer(nullptr);
    HeadlessTest::TearDown();
    m_pixels.reset();
}

void PixelTest::restartOnSurface(int widthPixels, int heightPixels) {
    // Starting from hostOptions() keeps the test class's other settings; only the surface size
    // changes.
    HostOptions options = hostOptions();
    options.surfaceWidthPixels = widthPixels;
    options.surfaceHeightPixels = heightPixels;
    restartHost(options);
    // Must follow restartHost, which replaces the director's state.
    attachRenderer(widthPixels, heightPixels);
}

void PixelTest::attachRenderer(int widthPixels, int heightPixels) {
    m_pixels = engine::SdlRenderer::createOffscreen(widthPixels, heightPixels);
    ASSERT_NE(m_pixels, nullptr);
    m_width = widthPixels;
    m_height = heightPixels;
    m_rgba.clear();
    m_readFrame = 0;
    engine::Director::shared().setRenderer(m_pixels.get());
}

void PixelTest::refresh() const {
    int w = 0;
    int h = 0;
    // A failed read leaves m_readFrame as it was, so the next lookup tries again if the counts
    // still differ.
    if (m_pixels && m_pixels->readPixels(w, h, m_rgba)) m_readFrame = m_pixels->framesDrawn();
}

Rgb PixelTest::pixel(int column, int row) const {
    if (m_pixels && m_readFrame != m_pixels->framesDrawn()) refresh();
    EXPECT_FALSE(m_rgba.empty()) << "no frame was drawn";
    if (column < 0 || row < 0 || column >= m_width || row >= m_height || m_rgba.empty()) {
        ADD_FAILURE() << "pixel (" << column << ", " << row << ") lies off the surface";
        return {};
    }
    // Rows are packed at four bytes a pixel: on a 540-wide surface, column 2 of row 1 starts at
    // (540 + 2) * 4 = 2168. Alpha is dropped.
    const std::size_t at = (static_cast<std::size_t>(row) * static_cast<std::size_t>(m_width) +
                            static_cast<std::size_t>(column)) * 4;
    return {m_rgba[at], m_rgba[at + 1], m_rgba[at + 2]};
}

Rgb PixelTest::pixelAt(float x, float y) const {
    const engine::Vec2 p = engine::Director::shared().designToView(engine::Vec2(x, y));
    // floor, not a plain cast, sends -0.5 to -1, which pixel() rejects; truncation would read
    // column or row 0.
    return pixel(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
}

}  // namespace testsupport
