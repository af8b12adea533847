// The render device over OpenGL 3.3 core or OpenGL ES 3.0 (see
// platform/render_device.h for the conventions it converts).
#include "platform/gl/gl_device_state.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gl/gl_present.h"
#include "platform/gl/mip_levels.h"
#include "platform/picture_fit.h"
#include "platform/render_device.h"
#include "platform/window.h"

GlDeviceState glDevice;

namespace {

[[maybe_unused]] bool hasExtension(const char* wanted) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const char* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (name && std::strcmp(name, wanted) == 0) return true;
    }
    return false;
}

bool hasClipControl() {
#ifdef KELVANTO_GLES
    return false;  // ES has no clip control: the matrix remaps depth
#else
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    return major > 4 || (major == 4 && minor >= 5) || hasExtension("GL_ARB_clip_control");
#endif
}

// Storage of every level at once (OpenGL 4.2, ES 3.0).
bool hasTextureStorage() {
#ifdef KELVANTO_GLES
    return true;
#else
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    return major > 4 || (major == 4 && minor >= 2) || hasExtension("GL_ARB_texture_storage");
#endif
}

// Mesa's and Chromium's processor rasterisers name themselves so.
bool isSoftwareRasteriser() {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (renderer == nullptr) return false;
    for (const char* software : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
        if (std::strstr(renderer, software) != nullptr) return true;
    return false;
}

// out = a · b for row-vector matrices.
void multiply(const float* a, const float* b, float* out) {
    // `out` must not overlap `a` or `b`: its elements are written while later ones still read the
    // inputs.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a[4 * r + k] * b[4 * k + c];
            out[4 * r + c] = s;
        }
}

// Rebuilds the matrix the shaders use from the stored view and projection. Vectors stand on the
// left, so view comes first in the product. Reads clipControl, which therefore has to be settled
// before this runs.
void updateWorldToClip() {
    float viewProjection[16];
    multiply(glDevice.view, glDevice.projection, viewProjection);
    if (!glDevice.clipControl) {
        // Depth -1..1 only: z' = 2z - w.
        const float remap[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0, 0, 0, -1, 1};
        // With w = 1, depth 0 becomes -1, 0.5 becomes 0 and 1 stays 1, while x, y and w pass
        // through. A second array is needed because multiply cannot work in place.
        float remapped[16];
        multiply(viewProjection, remap, remapped);
        std::memcpy(viewProjection, remapped, sizeof remapped);
    }
    // A row-major row-vector matrix read as column-major is its transpose,
    // which is the column-vector form a shader multiplies with.
    std::memcpy(glDevice.worldToClip, viewProjection, sizeof viewProjection);
}

// Both buffers must exist by now. glVertexAttribPointer records whichever buffer is bound to
// GL_ARRAY_BUFFER at that moment, so each bind has to precede its pointers; later writes to the
// same buffer names need no new set-up.
void makeVertexFormats() {
    glGenVertexArrays(1, &glDevice.sceneFormat);
    glBindVertexArray(glDevice.sceneFormat);
    glBindBuffer(GL_ARRAY_BUFFER, glDevice.sceneBuffer);
    // Attribute numbers 0, 1 and 2 match the layout locations in the vertex shader: position at
    // byte 0, diffuse at 12, texture coordinates at 16, in a vertex of 24 bytes.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SceneVertex), reinterpret_cast<void*>(0));
    // 0xAARRGGBB in memory is B, G, R, A: the BGRA size swizzles it to rgba.
    glEnableVertexAttribArray(1);
#ifdef KELVANTO_GLES
    // ES has no BGRA size: the vertex shader swizzles instead.
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SceneVertex), reinterpret_cast<void*>(12));
#else
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SceneVertex), reinterpret_cast<void*>(12));
#endif
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(SceneVertex), reinterpret_cast<void*>(16));

    glGenVertexArrays(1, &glDevice.shadowFormat);
    glBindVertexArray(glDevice.shadowFormat);
    glBindBuffer(GL_ARRAY_BUFFER, glDevice.shadowBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ShadowVertex), reinterpret_cast<void*>(0));
    // Leaves the scene format bound, which agrees with shadowFormatInUse starting out false.
    glBindVertexArray(glDevice.sceneFormat);
}

void writeBuffer(GLuint buffer, const void* data, int bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Fresh storage of just the written size: the driver keeps drawing from
    // the old one, and a software driver does not clear and fault in the
    // whole capacity at every write (at 120 frames a second that cost more
    // than the drawing of a small window).
    glBufferData(GL_ARRAY_BUFFER, bytes > 0 ? bytes : 1, bytes > 0 ? data : nullptr, GL_STREAM_DRAW);
}

// 0xAARRGGBB words are B, G, R, A in memory; ES only takes R, G, B, A.
[[maybe_unused]] std::uint32_t swapRedBlue(std::uint32_t p) {
    // Alpha and green stay, the outer two colours trade places: 0xFF112233 becomes 0xFF332211.
    // Applying it twice gives the original back, so uploads and read-backs share it.
    return (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
}

// One level of the bound texture from words in the device's byte order:
// into the storage made for the whole chain, or as a level of its own.
void uploadLevel(int level, const std::uint32_t* words, int width, int height, bool stored) {
#ifdef KELVANTO_GLES
    if (stored) glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, words);
    else glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, words);
#else
    if (stored)
        glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, words);
    else
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, words);
#endif
}

int chainLength(int width, int height) {
    int levels = 1;
    while (width > 1 || height > 1) {
        width = width > 1 ? width / 2 : 1;
        height = height > 1 ? height / 2 : 1;
        ++levels;
    }
    return levels;
}

// Levels 1 and on, halved on the processor from level 0 (see mip_levels.h).
void uploadMipChain(const std::uint32_t* level0, int width, int height, bool stored) {
    std::vector<std::uint32_t> a(static_cast<size_t>(width > 1 ? width / 2 : 1) * (height > 1 ? height / 2 : 1));
    std::vector<std::uint32_t> b(a.size());
    const std::uint32_t* from = level0;
    std::uint32_t* to = a.data();
    for (int level = 1; width > 1 || height > 1; ++level) {
        halveMipLevel(from, width, height, to);
        width = width > 1 ? width / 2 : 1;
        height = height > 1 ? height / 2 : 1;
        uploadLevel(level, to, width, height, stored);
        from = to;
        to = to == a.data() ? b.data() : a.data();
    }
}

// Negative counts become 0 and counts beyond the capacity are cut to it, so the recorded vertex
// count matches what is uploaded.
int clampCount(int count) { return count < 0 ? 0 : count > vertexBufferVertices ? vertexBufferVertices : count; }

}  // namespace

namespace {

// One level, sampled only by texel; the bindings of unit 0 stay as they were.
void sizeColourTexture(int width, int height) {
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, glDevice.colourTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
}

}  // namespace

bool openBackBuffer(int width, int height) {
    GlNearestRounding rounding;
    if (!windowIsOpen() || width <= 0 || height <= 0) return false;
    // A page's canvas changes size: the buffers of the old size go first.
    if (glDevice.frameBuffer) {
        glDeleteFramebuffers(1, &glDevice.frameBuffer);
        glDeleteTextures(1, &glDevice.colourTexture);
        glDeleteRenderbuffers(1, &glDevice.depthStencilBuffer);
        glDevice.open = false;
    }
    glDevice.clipControl = hasClipControl();
    glDevice.softwareRasteriser = isSoftwareRasteriser();
    glDevice.textureStorage = hasTextureStorage();
#ifndef KELVANTO_GLES
    if (glDevice.clipControl) glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
#endif
    glGenFramebuffers(1, &glDevice.frameBuffer);
    glGenTextures(1, &glDevice.colourTexture);
    glGenRenderbuffers(1, &glDevice.depthStencilBuffer);
    sizeColourTexture(width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, glDevice.depthStencilBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, glDevice.frameBuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, glDevice.colourTexture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              glDevice.depthStencilBuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
    glDevice.width = width;
    glDevice.height = height;
    glDevice.open = true;
    // Clockwise on screen is the front: culling back faces culls the
    // counter-clockwise triangles.
    glFrontFace(GL_CW);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    setTransforms(identity, identity);
    return true;
}

bool resizeBackBuffer(int width, int height) {
    GlNearestRounding rounding;
    if (!glDevice.open || width <= 0 || height <= 0) return false;
    sizeColourTexture(width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, glDevice.depthStencilBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, glDevice.frameBuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
    glDevice.width = width;
    glDevice.height = height;
    return true;
}

void setViewport(int x, int y, int width, int height, float minZ, float maxZ) {
    GlNearestRounding rounding;
    // The back buffer's rows count from the top, OpenGL's from the bottom.
    glViewport(x, glDevice.height - (y + height), width, height);
#ifdef KELVANTO_GLES
    glDepthRangef(minZ, maxZ);
#else
    glDepthRange(minZ, maxZ);
#endif
}

// Copies both matrices, so the caller's arrays need not outlive the call. The result reaches a
// shader only through useStages, so a change made after useStages has no effect on draws until
// useStages is called again.
void setTransforms(const float* view, const float* projection) {
    std::memcpy(glDevice.view, view, sizeof glDevice.view);
    std::memcpy(glDevice.projection, projection, sizeof glDevice.projection);
    updateWorldToClip();
}

// Call once the back buffer is open. The empty writes give both buffers storage before the vertex
// formats refer to them; until this has run, the write functions return without doing anything.
void createVertexBuffers() {
    if (!glDevice.open) return;
    glGenBuffers(1, &glDevice.sceneBuffer);
    glGenBuffers(1, &glDevice.shadowBuffer);
    writeBuffer(glDevice.sceneBuffer, nullptr, 0);
    writeBuffer(glDevice.shadowBuffer, nullptr, 0);
    makeVertexFormats();
}

void writeSceneVertices(const SceneVertex* vertices, int count) {
    GlNearestRounding rounding;
    if (!glDevice.sceneBuffer) return;
    glDevice.sceneVertices = clampCount(count);
    // 24 bytes a vertex: three position floats (12), the packed colour (4) and two texture
    // coordinates (8). Each write replaces the whole contents, so firstVertex in a later draw
    // counts from the start of this batch.
    writeBuffer(glDevice.sceneBuffer, vertices, glDevice.sceneVertices * 24);
}

void writeShadowVertices(const ShadowVertex* vertices, int count) {
    GlNearestRounding rounding;
    if (!glDevice.shadowBuffer) return;
    glDevice.shadowVertices = clampCount(count);
    // 12 bytes a vertex: three position floats and nothing else.
    writeBuffer(glDevice.shadowBuffer, vertices, glDevice.shadowVertices * 12);
}

void useSceneFormat() {
    glBindVertexArray(glDevice.sceneFormat);
    // drawTriangles picks the vertex count to check against by this flag, so it has to change
    // together with the bound format.
    glDevice.shadowFormatInUse = false;
}

void useShadowFormat() {
    glBindVertexArray(glDevice.shadowFormat);
    glDevice.shadowFormatInUse = true;
}

// Draws whole triangles from the format in use and trims the request to what was last written.
// With 14 vertices written, a request for 10 from vertex 6 is cut to 8 and draws 6, two triangles.
// A start beyond the written vertices makes the count negative, and nothing is drawn.
void drawTriangles(int firstVertex, int vertexCount) {
    GlNearestRounding rounding;
    if (!glDevice.open || firstVertex < 0 || vertexCount < 3) return;
    int written = glDevice.shadowFormatInUse ? glDevice.shadowVertices : glDevice.sceneVertices;
    if (firstVertex + vertexCount > written) vertexCount = written - firstVertex;
    if (vertexCount < 3) return;
    glDrawArrays(GL_TRIANGLES, firstVertex, vertexCount - vertexCount % 3);
}

TextureHandle createTextureFromPixels(const std::uint32_t* pixels, int width, int height, int levels) {
    GlNearestRounding rounding;
    if (!glDevice.open || !pixels || width <= 0 || height <= 0) return 0;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Row 0 goes first, so texture coordinate v = 0 samples the top row.
#ifdef KELVANTO_GLES
    std::vector<std::uint32_t> rgba(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = swapRedBlue(pixels[i]);
    const std::uint32_t* level0 = rgba.data();
#else
    const std::uint32_t* level0 = pixels;
#endif
    bool chain = levels == 0;
    bool halves = chain && mipChainHalves(width, height);
    // Storage for the whole chain up front: given level by level, the
    // driver first makes room for level 0 alone and then moves it into
    // the chain's when level 1 arrives.
    bool stored = halves && glDevice.textureStorage;
    if (stored) glTexStorage2D(GL_TEXTURE_2D, chainLength(width, height), GL_RGBA8, width, height);
    uploadLevel(0, level0, width, height, stored);
    if (halves) uploadMipChain(level0, width, height, stored);
    else if (chain) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, chain ? 1000 : 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, chain ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return texture;
}

// A stage is a texture unit; numbers outside 0 to 7 are ignored, and texture 0 unbinds. Unit 0 is
// made active again because createTextureFromPixels binds on whichever unit is active.
void bindTexture(int stage, TextureHandle texture) {
    if (stage < 0 || stage > 7) return;
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(stage));
    glBindTexture(GL_TEXTURE_2D, texture);
    glActiveTexture(GL_TEXTURE0);
}

void clearFrame(std::uint32_t colour, float depth, int stencil) {
    GlNearestRounding rounding;
    if (!glDevice.open) return;
    // A clear reaches the whole buffer whatever the write masks are.
    GLboolean colourMask[4], depthMask;
    GLint stencilMask;
    // glClear obeys the write masks and the scissor, so both are saved, opened up and put back
    // afterwards. A pass that had turned colour or depth writes off finds them still off.
    glGetBooleanv(GL_COLOR_WRITEMASK, colourMask);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    glGetIntegerv(GL_STENCIL_WRITEMASK, &stencilMask);
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xff);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, glDevice.frameBuffer);
    // The colour is 0xAARRGGBB: 0xFF1F0000 clears to red 31/255, no green or blue, and alpha 1.
    glClearColor(((colour >> 16) & 255) / 255.0f, ((colour >> 8) & 255) / 255.0f, (colour & 255) / 255.0f,
                 ((colour >> 24) & 255) / 255.0f);
#ifdef KELVANTO_GLES
    glClearDepthf(depth);
#else
    glClearDepth(depth);
#endif
    glClearStencil(stencil);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glColorMask(colourMask[0], colourMask[1], colourMask[2], colourMask[3]);
    glDepthMask(depthMask);
    glStencilMask(static_cast<GLuint>(stencilMask));
    if (scissor) glEnable(GL_SCISSOR_TEST);
}

// Resets the stencil between passes without touching colour or depth. Only the write mask is
// lifted: an active scissor still applies, so the clear then reaches just its box.
void clearStencil(int stencil) {
    GlNearestRounding rounding;
    if (!glDevice.open) return;
    GLint stencilMask;
    glGetIntegerv(GL_STENCIL_WRITEMASK, &stencilMask);
    glStencilMask(0xff);
    glClearStencil(stencil);
    glClear(GL_STENCIL_BUFFER_BIT);
    glStencilMask(static_cast<GLuint>(stencilMask));
}

// Takes the rectangle with y counted from the top and also switches the test on; it stays on until
// clearScissor.
void setScissor(int x, int y, int width, int height) {
    if (!glDevice.open) return;
    // The back buffer's rows count from the top, OpenGL's from the bottom.
    glScissor(x, glDevice.height - (y + height), width, height);
    glEnable(GL_SCISSOR_TEST);
}

void clearScissor() { glDisable(GL_SCISSOR_TEST); }

bool fillIsCostly() { return glDevice.open && glDevice.softwareRasteriser; }

// A graphics card's driver submits at its own pace; flushing there only
// adds work.
void submitDrawing() {
    if (glDevice.open && glDevice.softwareRasteriser) glFlush();
}

void presentFrame() {
    GlNearestRounding rounding;
    if (!glDevice.open) return;
    int windowWidth, windowHeight;
    windowSize(&windowWidth, &windowHeight);
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, glDevice.frameBuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    PresentRect rect = fitPicture(glDevice.width, glDevice.height, windowWidth, windowHeight);
    bool fills = rect.x == 0 && rect.y == 0 && rect.width == windowWidth && rect.height == windowHeight;
    if (!fills) {
        // Letterbox or pillarbox: the bars are black, the picture keeps its shape.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    bool sameSize = rect.width == glDevice.width && rect.height == glDevice.height;
    bool copied = fills && sameSize && copyBackBufferToWindow(glDevice.colourTexture, glDevice.width, glDevice.height);
    if (!copied)
        glBlitFramebuffer(0, 0, glDevice.width, glDevice.height, rect.x, rect.y, rect.x + rect.width,
                          rect.y + rect.height, GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
    swapWindow();
    glBindFramebuffer(GL_FRAMEBUFFER, glDevice.frameBuffer);
    if (scissor) glEnable(GL_SCISSOR_TEST);
}

// Fills `pixels`, which must hold width x height words, with 0xAARRGGBB values, top row first. It
// reads the back buffer and not the window, so letterbox bars and window scaling do not appear.
bool readFrame(std::uint32_t* pixels) {
    GlNearestRounding rounding;
    if (!glDevice.open) return false;
    int w = glDevice.width, h = glDevice.height;
    std::vector<std::uint32_t> bottomUp(static_cast<size_t>(w) * h);
    // Discards errors left by earlier calls, so the check at the end speaks only for this read.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, glDevice.frameBuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
#ifdef KELVANTO_GLES
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    for (std::uint32_t& p : bottomUp) p = swapRedBlue(p);
#else
    glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, bottomUp.data());
#endif
    // OpenGL returns the bottom row first. With h = 3, output row 0 comes from row 2, row 1 from
    // row 1 and row 2 from row 0.
    for (int y = 0; y < h; ++y)
        std::memcpy(pixels + static_cast<size_t>(y) * w, bottomUp.data() + static_cast<size_t>(h - 1 - y) * w,
                    static_cast<size_t>(w) * 4);
    return glGetError() == GL_NO_ERROR;
}
