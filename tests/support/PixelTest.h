// The headless fixture with a real off-screen SDL renderer as the director's renderer, so tests
// can read the pixels of the frame just drawn (in place of the recording renderer's quads).
// Pixels are read by surface row and column (row 0 at the top) or at a design point.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/base/Geometry.h"
#include "tests/support/HeadlessTest.h"

namespace engine {
class SdlRenderer;
}  // namespace engine

namespace testsupport {

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Rgb& c);
// Each channel within tolerance of the other's.
bool near(const Rgb& a, const Rgb& b, int tolerance = 2);

class PixelTest : public HeadlessTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Replaces the host with one on another surface, with an off-screen renderer of that size.
    void restartOnSurface(int widthPixels, int heightPixels);

    engine::SdlRenderer& pixels() { return *m_pixels; }
    int surfaceWidth() const { return m_width; }
    int surfaceHeight() const { return m_height; }
    // The pixel at a surface column and row of the last drawn frame (row 0 at the top).
    Rgb pixel(int column, int row) const;
    // The pixel that contains the design point (origin bottom left, y up).
    Rgb pixelAt(float x, float y) const;
    Rgb pixelAt(const engine::Vec2& p) const { return pixelAt(p.x, p.y); }
    // Rereads the last drawn frame; the pixel readers call it when a new frame was drawn.
    void refresh() const;

private:
    void attachRenderer(int widthPixels, int heightPixels);

    std::unique_ptr<engine::SdlRenderer> m_pixels;
    int m_width = 0;
    int m_height = 0;
    mutable std::vector<std::uint8_t> m_rgba;
    mutable std::uint64_t m_readFrame = 0;
};

}  // namespace testsupport
