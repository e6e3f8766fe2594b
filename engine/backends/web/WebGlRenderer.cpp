/*
 * Turns a frame's list of quads into WebGL draw calls. Draw walks the quads in order, finds or
 * makes a GPU copy of each picture, converts corners from points to surface pixels and gathers
 * them in one batch until the kind, the picture or the index range forces a flush. The state lives
 * in Impl, whose address the browser's context callbacks also hold: a loss stops drawing, and a
 * restore empties the texture cache and runs setUp again. GL calls act on the current context, so
 * drawing, readback, restore and teardown each select it first.
 */
#include "engine/backends/web/WebGlRenderer.h"

#include <GLES2/gl2.h>
#include <emscripten/html5.h>

#include <cmath>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/media/Texture.h"
#include "engine/scene/DrawList.h"

namespace engine {

namespace {

// As on the desktop: a copy that no frame drew for this long, or whose texture is gone, is dropped.
constexpr std::uint64_t kIdleFramesBeforeEviction = 600;

// Positions arrive in surface pixels with y growing downwards and leave in clip space with y
// growing upwards. On a 480 x 854 surface, x = 240 becomes 0, y = 0 becomes 1 and y = 854 becomes
// -1.
const char* const kVertexShader = R"(
attribute vec2 aPosition;
attribute vec2 aUv;
attribute vec4 aColor;
uniform vec2 uSurface;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uSurface.x * 2.0 - 1.0, 1.0 - aPosition.y / uSurface.y * 2.0, 0.0, 1.0);
}
)";

// A solid quad takes white in place of the picture, so the vertex colour alone remains. One
// program therefore serves both kinds, and only uSolid changes between batches.
const char* const kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D uPicture;
uniform float uSolid;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    vec4 picture = uSolid > 0.5 ? vec4(1.0) : texture2D(uPicture, vUv);
    gl_FragColor = picture * vColor;
}
)";

// The layout is what flush describes to GL through offsetof: four floats, then four colour bytes.
// A change here must be matched by the attribute pointers there.
struct Vertex {
    float x, y;
    float u, v;
    std::uint8_t r, g, b, a;
};

// The source is held weakly, so the cache does not keep a texture alive; evictIdle sees the dead
// handle and frees the GL copy.
struct CachedTexture {
    WeakHandle<Texture> source;
    GLuint texture = 0;
    std::uint64_t lastFrame = 0;
};

// Returns the shader even when it does not compile. The failure then shows again as a link error,
// which is where setUp gives up.
GLuint compile(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        ENGINE_LOGE("render: a shader does not compile (%s)", log);
    }
    return shader;
}

// Upright quads get the edges the pixel-centre rule gives, exactly as the desktop snaps them, so
// both cover the same pixels; turned quads are left alone.
void snapUprightQuad(Vertex (&corner)[4]) {
    // Exact comparison is enough, because equal inputs pass through the same arithmetic and stay
    // equal. A quad turned by 90 degrees fails too, as its corners 0 and 1 no longer share a y.
    const bool upright = corner[0].y == corner[1].y && corner[2].y == corner[3].y && corner[0].x == corner[3].x &&
                         corner[1].x == corner[2].x;
    if (!upright) return;
    for (Vertex& v : corner) {
        // Pixel i has its centre at i + 0.5, so the first one covered starts at ceil(edge - 0.5).
        // Edges at 10.3 and 20.7 become 10 and 21, which covers pixels 10 to 20.
        v.x = std::ceil(v.x - 0.5f);
        v.y = std::ceil(v.y - 0.5f);
    }
}

}  // namespace

struct WebGlRenderer::Impl {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    GLuint program = 0;
    GLuint buffer = 0;
    GLuint indexBuffer = 0;
    GLint surfaceUniform = -1;
    GLint solidUniform = -1;
    GLint positionAttribute = -1;
    GLint uvAttribute = -1;
    GLint colorAttribute = -1;
    // Counts calls to draw, including those made while the context is lost, and serves as the
    // clock for the texture cache.
    std::uint64_t frames = 0;
    int width = 0;
    int height = 0;
    std::unordered_map<std::uint64_t, CachedTexture> textures;
    std::vector<Vertex> vertices;
    std::vector<std::uint16_t> indices;
    GLuint batchTexture = 0;
    bool batchSolid = false;
    bool lost = false;  // the browser took the context away; nothing draws until it comes back

    std::string selector;

    // The callbacks go first because they hold this object's address. The context must be current
    // before the textures are deleted, and it is destroyed last.
    ~Impl() {
        if (!context) return;
        emscripten_set_webglcontextlost_callback(selector.c_str(), nullptr, EM_FALSE, nullptr);
        emscripten_set_webglcontextrestored_callback(selector.c_str(), nullptr, EM_FALSE, nullptr);
        emscripten_webgl_make_context_current(context);
        for (auto& entry : textures) glDeleteTextures(1, &entry.second.texture);
        emscripten_webgl_destroy_context(context);
    }

    // Builds all GL state that is not made per picture. It runs once at creation and again after
    // each restored context, so anything added here must not rely on names or settings from an
    // earlier context.
    bool setUp() {
        program = glCreateProgram();
        glAttachShader(program, compile(GL_VERTEX_SHADER, kVertexShader));
        glAttachShader(program, compile(GL_FRAGMENT_SHADER, kFragmentShader));
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            ENGINE_LOGE("render: the drawing program does not link");
            return false;
        }
        // glUniform1i writes to the program in use, so the program is selected before the sampler
        // is pointed at texture unit 0. That is the unit the texture binds use, as no other is
        // ever activated.
        glUseProgram(program);
        surfaceUniform = glGetUniformLocation(program, "uSurface");
        solidUniform = glGetUniformLocation(program, "uSolid");
        glUniform1i(glGetUniformLocation(program, "uPicture"), 0);
        positionAttribute = glGetAttribLocation(program, "aPosition");
        uvAttribute = glGetAttribLocation(program, "aUv");
        colorAttribute = glGetAttribLocation(program, "aColor");
        glGenBuffers(1, &buffer);
        glGenBuffers(1, &indexBuffer);
        // The list order alone decides what lies on top, so no depth is compared. Mirrored quads
        // wind the other way and would vanish with culling on.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // Straight alpha, as SDL's blend mode: colour = src * a + dst * (1 - a).
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        return true;
    }

    // Returns the GL name for a texture, making the copy on first use, or 0 for a picture without
    // area. A hit is found by id alone and only refreshes lastFrame; the pixels are not compared
    // or sent again.
    GLuint upload(const Texture& texture) {
        auto it = textures.find(texture.id());
        if (it != textures.end()) {
            it->second.lastFrame = frames;
            return it->second.texture;
        }
        // Tested before the map is touched, so an empty picture leaves no cache entry behind.
        if (texture.pixelWidth() == 0 || texture.pixelHeight() == 0) return 0;
        CachedTexture& cached = textures[texture.id()];
        cached.source = WeakHandle<Texture>(const_cast<Texture*>(&texture));
        cached.lastFrame = frames;
        glGenTextures(1, &cached.texture);
        glBindTexture(GL_TEXTURE_2D, cached.texture);
        // There are no mipmaps, and GL's default minifying filter would need them, leaving the
        // texture incomplete. WebGL 1 also requires edge clamping for sizes that are not powers of
        // two.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture.pixelWidth(), texture.pixelHeight(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture.pixels().data());
        batchTexture = 0;  // the binding changed
        return cached.texture;
    }

    void evictIdle() {
        for (auto it = textures.begin(); it != textures.end();) {
            // A picture last drawn in frame 60 stays at frame 660, where the difference is exactly
            // 600, and goes at the next sweep, frame 720. The erase returns the next iterator, so
            // the loop advances only in the other branch.
            if (!it->second.source || frames - it->second.lastFrame > kIdleFramesBeforeEviction) {
                glDeleteTextures(1, &it->second.texture);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Sends the collected vertices and indices as one draw call and empties both lists. With
    // nothing collected it returns without touching GL.
    void flush() {
        if (vertices.empty()) return;
        glUniform1f(solidUniform, batchSolid ? 1.0f : 0.0f);
        if (!batchSolid) glBindTexture(GL_TEXTURE_2D, batchTexture);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                     GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
                     indices.data(), GL_STREAM_DRAW);
        glEnableVertexAttribArray(static_cast<GLuint>(positionAttribute));
        glEnableVertexAttribArray(static_cast<GLuint>(uvAttribute));
        glEnableVertexAttribArray(static_cast<GLuint>(colorAttribute));
        glVertexAttribPointer(static_cast<GLuint>(positionAttribute), 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, x)));
        glVertexAttribPointer(static_cast<GLuint>(uvAttribute), 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, u)));
        // GL_TRUE scales each byte from 0..255 to 0..1, the range in which the fragment shader
        // multiplies colours.
        glVertexAttribPointer(static_cast<GLuint>(colorAttribute), 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, r)));
        // With an index buffer bound, the last argument is an offset into it, so nullptr means its
        // start.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT, nullptr);
        vertices.clear();
        indices.clear();
    }

    void draw(const DrawList& frame) {
        // Counted before the check for a lost context, so frames goes on rising while nothing is
        // drawn.
        ++frames;
        if (lost) return;
        emscripten_webgl_make_context_current(context);
        width = frame.surfaceWidthPixels;
        height = frame.surfaceHeightPixels;
        glViewport(0, 0, width, height);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glUniform2f(surfaceUniform, static_cast<float>(width), static_cast<float>(height));
        const float ppp = frame.pixelsPerPoint;
        const float surfaceHeight = static_cast<float>(frame.surfaceHeightPixels);
        batchTexture = 0;
        for (const DrawQuad& quad : frame.quads()) {
            const GLuint texture = quad.texture ? upload(*quad.texture) : 0;
            // Upload gives 0 for a picture without area; the quad is skipped and does not break
            // the batch.
            if (quad.texture && texture == 0) continue;
            const bool solid = quad.texture == nullptr;
            // Only neighbouring quads are merged, which keeps the list's stacking order. Indices
            // are 16 bits wide: 16383 quads fill 65532 vertices, and one more would make 65536, so
            // the batch is sent first.
            if (!vertices.empty() && (solid != batchSolid || (!solid && texture != batchTexture) ||
                                      vertices.size() + 4 > 65535)) {
                flush();
            }
            batchSolid = solid;
            if (!solid) batchTexture = texture;
            // Corners: bottom left, bottom right, top right, top left; uv origin at the top left.
            const float us[4] = {quad.uv.getMinX(), quad.uv.getMaxX(), quad.uv.getMaxX(), quad.uv.getMinX()};
            const float vs[4] = {quad.uv.getMaxY(), quad.uv.getMaxY(), quad.uv.getMinY(), quad.uv.getMinY()};
            Vertex corner[4];
            for (int i = 0; i < 4; ++i) {
                // Design points have y growing upwards and the surface has it growing downwards.
                // At 2 pixels per point on a surface 1708 pixels high, y = 100 lands at 1708 - 200
                // = 1508.
                corner[i] = Vertex{quad.corners[i].x * ppp, surfaceHeight - quad.corners[i].y * ppp, us[i], vs[i],
                                   quad.color.r, quad.color.g, quad.color.b, quad.opacity};
            }
            snapUprightQuad(corner);
            const auto base = static_cast<std::uint16_t>(vertices.size());
            for (const Vertex& v : corner) vertices.push_back(v);
            // Two triangles share the diagonal from corner 0 to corner 2; base shifts them to this
            // quad's place in the batch.
            for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<std::uint16_t>(base + i));
        }
        // Sends the last batch, so the lists are empty when the next frame begins. Evicting comes
        // after it, when no collected quad still needs a texture.
        flush();
        if (frames % 60 == 0) evictIdle();
    }
};

namespace {

// A phone may take the context away (memory pressure, a long time in the background) and give it
// back empty: every program, buffer and texture is then made anew from the engine's textures,
// which keep their pixels, so the running scene goes on where it was.
EM_BOOL onContextLost(int, const void*, void* userData) {
    auto* impl = static_cast<WebGlRenderer::Impl*>(userData);
    impl->lost = true;
    ENGINE_LOGW("render: the browser took the WebGL context away; drawing waits for it");
    return EM_TRUE;  // asks the browser to give it back
}

EM_BOOL onContextRestored(int, const void*, void* userData) {
    auto* impl = static_cast<WebGlRenderer::Impl*>(userData);
    impl->textures.clear();  // their names died with the old context
    emscripten_webgl_make_context_current(impl->context);
    // If the program cannot be rebuilt, lost stays true and draw keeps returning early instead of
    // using a half-made state.
    impl->lost = !impl->setUp();
    ENGINE_LOGI("render: the WebGL context came back; pictures are uploaded again as they are drawn");
    return EM_TRUE;
}

}  // namespace

WebGlRenderer::WebGlRenderer(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
WebGlRenderer::~WebGlRenderer() = default;

std::unique_ptr<WebGlRenderer> WebGlRenderer::create(const std::string& canvasSelector, bool keepBuffer) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;  // the page behind must never show through
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.preserveDrawingBuffer = keepBuffer ? EM_TRUE : EM_FALSE;
    attributes.majorVersion = 2;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(canvasSelector.c_str(), &attributes);
    // WebGL 2 is tried first and WebGL 1 second with the same attributes. majorVersion keeps the
    // version that worked, for the log line below.
    if (context <= 0) {
        attributes.majorVersion = 1;
        context = emscripten_webgl_create_context(canvasSelector.c_str(), &attributes);
    }
    if (context <= 0) {
        ENGINE_LOGE("render: the browser gives no WebGL context on %s", canvasSelector.c_str());
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);
    auto impl = std::make_unique<Impl>();
    impl->context = context;
    impl->selector = canvasSelector;
    // On failure the Impl is destroyed here, and its destructor releases the context it already
    // owns.
    if (!impl->setUp()) return nullptr;
    // The callbacks get the address of the Impl itself. It stays valid when the unique_ptr is
    // moved into the renderer, since the heap object does not move.
    emscripten_set_webglcontextlost_callback(canvasSelector.c_str(), impl.get(), EM_FALSE, onContextLost);
    emscripten_set_webglcontextrestored_callback(canvasSelector.c_str(), impl.get(), EM_FALSE, onContextRestored);
    ENGINE_LOGI("render: WebGL %d", attributes.majorVersion);
    return std::unique_ptr<WebGlRenderer>(new WebGlRenderer(std::move(impl)));
}

void WebGlRenderer::drawFrame(const DrawList& frame) { m_impl->draw(frame); }

std::uint64_t WebGlRenderer::framesDrawn() const { return m_impl->frames; }

bool WebGlRenderer::readPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) const {
    // Frames counted during a loss set no size, so a positive count is not enough: width and
    // height must come from a frame that was really drawn. On false the outputs are left
    // untouched.
    if (m_impl->frames == 0 || m_impl->lost || m_impl->width <= 0 || m_impl->height <= 0) return false;
    emscripten_webgl_make_context_current(m_impl->context);
    width = m_impl->width;
    height = m_impl->height;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> upsideDown(row * static_cast<std::size_t>(height));
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, upsideDown.data());
    rgba.resize(upsideDown.size());
    // GL delivers the bottom row first. With a height of 3, output row 0 is copied from row 2, row
    // 1 from row 1 and row 2 from row 0.
    for (int y = 0; y < height; ++y) {
        std::copy_n(upsideDown.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y)),
                    row, rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
    }
    return true;
}

}  // namespace engine
