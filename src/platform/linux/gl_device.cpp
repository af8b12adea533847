// The render device over OpenGL 3.3 core (see render/device.h for the
// conventions it converts).
#define GL_GLEXT_PROTOTYPES 1
#include "platform/linux/gl_device_state.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/render_device.h"
#include "platform/window.h"
#include "render/device.h"

// The one device state behind all the functions below. They also rely on the OpenGL context being
// current on the calling thread.
GlDeviceState glDevice;

namespace {

PixelLayout layoutOf(Uint32 format) {
    switch (format) {
    case SDL_PIXELFORMAT_RGB888: return PixelLayout::X8R8G8B8;
    case SDL_PIXELFORMAT_ARGB8888: return PixelLayout::A8R8G8B8;
    case SDL_PIXELFORMAT_RGB24: return PixelLayout::R8G8B8;
    case SDL_PIXELFORMAT_RGB565: return PixelLayout::R5G6B5;
    default: return PixelLayout::Other;
    }
}

// Depth 0..1 is core from OpenGL 4.5; an older context may still offer it as an extension. Core
// profiles list extensions one by one through glGetStringi, not as a single string.
bool hasClipControl() {
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    if (major > 4 || (major == 4 && minor >= 5)) return true;
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const char* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (name && std::strcmp(name, "GL_ARB_clip_control") == 0) return true;
    }
    return false;
}

// out = a · b for row-vector matrices.
void multiply(const float* a, const float* b, float* out) {
    // Results go straight into out while a and b are still being read, so out must not be either
    // of them; updateWorldToClip uses temporaries for this reason.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a[4 * r + k] * b[4 * k + c];
            out[4 * r + c] = s;
        }
}

// Has to run after a change to the view, the projection or clipControl, since worldToClip is only
// a stored product. With the remap, a near point at z = 0 goes to -w and a far point at z = w
// stays at w.
void updateWorldToClip() {
    float viewProjection[16];
    multiply(glDevice.view, glDevice.projection, viewProjection);
    if (!glDevice.clipControl) {
        // Depth -1..1 only: z' = 2z - w.
        const float remap[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0, 0, 0, -1, 1};
        float remapped[16];
        multiply(viewProjection, remap, remapped);
        std::memcpy(viewProjection, remapped, sizeof remapped);
    }
    // A row-major row-vector matrix read as column-major is its transpose,
    // which is the column-vector form a shader multiplies with.
    std::memcpy(glDevice.worldToClip, viewProjection, sizeof viewProjection);
}

// glVertexAttribPointer records the buffer bound at that moment in the vertex array, so both
// buffers must exist before this runs. Later refills keep the same buffer names, so the formats
// stay valid. The scene format is left bound at the end.
void makeVertexFormats() {
    glGenVertexArrays(1, &glDevice.sceneFormat);
    glBindVertexArray(glDevice.sceneFormat);
    glBindBuffer(GL_ARRAY_BUFFER, glDevice.sceneBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SceneVertex), reinterpret_cast<void*>(0));
    // 0xAARRGGBB in memory is B, G, R, A: the BGRA size swizzles it to rgba.
    glEnableVertexAttribArray(1);
    // The colour sits after three floats, at byte 12, and is normalised from 0..255 to 0..1; the
    // texture coordinates follow at byte 16, which makes a vertex 24 bytes.
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SceneVertex), reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(SceneVertex), reinterpret_cast<void*>(16));

    glGenVertexArrays(1, &glDevice.shadowFormat);
    glBindVertexArray(glDevice.shadowFormat);
    glBindBuffer(GL_ARRAY_BUFFER, glDevice.shadowBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ShadowVertex), reinterpret_cast<void*>(0));
    glBindVertexArray(glDevice.sceneFormat);
}

// The full capacity is allocated again on each call, so whatever was in the buffer is gone even
// when fewer bytes are written. With bytes at 0 the data pointer is not used and may be null.
void writeBuffer(GLuint buffer, int capacityBytes, const void* data, int bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Orphaning the old storage lets the driver keep drawing from it.
    glBufferData(GL_ARRAY_BUFFER, capacityBytes, nullptr, GL_STREAM_DRAW);
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, data);
}

// Keeps uploads inside the allocated storage: a negative count writes nothing and a too large one
// is cut to the capacity.
int clampCount(int count) { return count < 0 ? 0 : count > vertexBufferVertices ? vertexBufferVertices : count; }

}  // namespace

namespace {

// Video is started just for the query when nothing else has started it
// (the settings window), and left running: closing the connection again
// can leave an X server without clients, which resets it under the next
// client to connect.
struct VideoForQuery {
    bool ok = false;
    VideoForQuery() { ok = SDL_WasInit(SDL_INIT_VIDEO) != 0 || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; }
};

// Fills exactly 16 bytes: a longer name is cut, without a terminator, and a shorter one is
// followed by zeros, so the whole array can be compared with memcmp. A display without a name
// still succeeds, with all bytes zero.
bool displayIdentifier(int adapter, std::uint8_t* identifier) {
    if (adapter < 0 || adapter >= SDL_GetNumVideoDisplays()) return false;
    // The display's name, padded: stable for the same monitor between runs.
    std::memset(identifier, 0, 16);
    const char* name = SDL_GetDisplayName(adapter);
    if (name) std::memcpy(identifier, name, std::min<size_t>(std::strlen(name), 16));
    return true;
}

}  // namespace

// Returns -1 when video or the adapter is unavailable, otherwise the number of modes stored, at
// most capacity. Modes SDL cannot describe are skipped without leaving a gap.
int adapterModes(int adapter, AdapterMode* modes, int capacity) {
    VideoForQuery video;
    if (!video.ok || adapter < 0 || adapter >= SDL_GetNumVideoDisplays()) return -1;
    int total = SDL_GetNumDisplayModes(adapter), count = 0;
    for (int i = 0; i < total && count < capacity; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(adapter, i, &mode) != 0) continue;
        modes[count++] = AdapterMode{mode.w, mode.h, mode.refresh_rate, layoutOf(mode.format)};
    }
    return count;
}

bool adapterIdentifier(int adapter, std::uint8_t* identifier) {
    VideoForQuery video;
    return video.ok && displayIdentifier(adapter, identifier);
}

// Searches the displays as they are numbered now, because a stored index could point elsewhere
// after monitors change. The first match wins; -1 means none.
int adapterWithIdentifier(const std::uint8_t* identifier) {
    VideoForQuery video;
    if (!video.ok) return -1;
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
        std::uint8_t own[16];
        if (displayIdentifier(i, own) && std::memcmp(own, identifier, 16) == 0) return i;
    }
    return -1;
}

// Builds the off-screen buffer that frames are drawn into and that presentFrame copies to the
// window. It needs an open window, and the other functions that test the open flag do nothing
// until it has succeeded.
bool openBackBuffer(int width, int height) {
    GlNearestRounding rounding;
    if (!windowIsOpen() || width <= 0 || height <= 0) return false;
    // Must be settled before setTransforms below, because updateWorldToClip picks the depth range
    // from it.
    glDevice.clipControl = hasClipControl();
    if (glDevice.clipControl) glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    glGenFramebuffers(1, &glDevice.frameBuffer);
    glGenRenderbuffers(1, &glDevice.colourBuffer);
    glGenRenderbuffers(1, &glDevice.depthStencilBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, glDevice.colourBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, glDevice.depthStencilBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, glDevice.frameBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, glDevice.colourBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              glDevice.depthStencilBuffer);
    // Some drivers refuse a combination of attachments; open then stays false.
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
    // Gives worldToClip a defined value, including any depth remap, before the caller sets its own
    // transforms.
    setTransforms(identity, identity);
    return true;
}

// For a buffer 480 rows high, y = 0 and height = 100 become a lower edge at 480 - 100 = 380, the
// top strip on screen.
void setViewport(int x, int y, int width, int height, float minZ, float maxZ) {
    GlNearestRounding rounding;
    // The back buffer's rows count from the top, OpenGL's from the bottom.
    glViewport(x, glDevice.height - (y + height), width, height);
    glDepthRange(minZ, maxZ);
}

void setTransforms(const float* view, const float* projection) {
    std::memcpy(glDevice.view, view, sizeof glDevice.view);
    std::memcpy(glDevice.projection, projection, sizeof glDevice.projection);
    updateWorldToClip();
}

// Call after openBackBuffer. The storage is allocated first, and then the vertex formats take hold
// of the buffers.
void createVertexBuffers() {
    if (!glDevice.open) return;
    glGenBuffers(1, &glDevice.sceneBuffer);
    glGenBuffers(1, &glDevice.shadowBuffer);
    writeBuffer(glDevice.sceneBuffer, sceneVertexBufferBytes, nullptr, 0);
    writeBuffer(glDevice.shadowBuffer, shadowVertexBufferBytes, nullptr, 0);
    makeVertexFormats();
}

// Replaces the scene buffer's contents from vertex 0, so vertices from an earlier call can no
// longer be drawn. The 24 is the stride set in makeVertexFormats.
void writeSceneVertices(const SceneVertex* vertices, int count) {
    GlNearestRounding rounding;
    if (!glDevice.sceneBuffer) return;
    writeBuffer(glDevice.sceneBuffer, sceneVertexBufferBytes, vertices, clampCount(count) * 24);
}

// Works as for scene vertices, with a position alone: three floats, 12 bytes.
void writeShadowVertices(const ShadowVertex* vertices, int count) {
    GlNearestRounding rounding;
    if (!glDevice.shadowBuffer) return;
    writeBuffer(glDevice.shadowBuffer, shadowVertexBufferBytes, vertices, clampCount(count) * 12);
}

void useSceneFormat() { glBindVertexArray(glDevice.sceneFormat); }
void useShadowFormat() { glBindVertexArray(glDevice.shadowFormat); }

// Draws from whichever format was last bound, so call useSceneFormat or useShadowFormat first.
void drawTriangles(int firstVertex, int vertexCount) {
    GlNearestRounding rounding;
    if (!glDevice.open || firstVertex < 0 || vertexCount < 3) return;
    if (firstVertex + vertexCount > vertexBufferVertices) vertexCount = vertexBufferVertices - firstVertex;
    // An incomplete last triangle is dropped: 8 vertices draw 8 - 8 % 3 = 6.
    glDrawArrays(GL_TRIANGLES, firstVertex, vertexCount - vertexCount % 3);
}

// Returns 0 on bad input or without an open device. Only levels == 0 builds a full mipmap chain;
// any other value gives the single top level. The new texture stays bound to the active unit and
// replaces what was bound there.
TextureHandle createTextureFromPixels(const std::uint32_t* pixels, int width, int height, int levels) {
    GlNearestRounding rounding;
    if (!glDevice.open || !pixels || width <= 0 || height <= 0) return 0;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // These settings are global to the context, so they are set here to describe tightly packed
    // rows whatever was used before.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Row 0 goes first, so texture coordinate v = 0 samples the top row.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
    bool chain = levels == 0;
    if (chain) glGenerateMipmap(GL_TEXTURE_2D);
    // 1000 is OpenGL's own default and sets no practical limit; 0 confines sampling to the only
    // level that exists.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, chain ? 1000 : 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, chain ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return texture;
}

void bindTexture(int stage, TextureHandle texture) {
    if (stage < 0 || stage > 7) return;
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(stage));
    glBindTexture(GL_TEXTURE_2D, texture);
    // Unit 0 is made active again, so the bind in createTextureFromPixels lands there and not on
    // the stage used last.
    glActiveTexture(GL_TEXTURE0);
}

void clearFrame(std::uint32_t colour, float depth, int stencil) {
    GlNearestRounding rounding;
    if (!glDevice.open) return;
    // A clear reaches the whole buffer whatever the write masks are.
    GLboolean colourMask[4], depthMask;
    GLint stencilMask;
    // OpenGL applies the write masks and the scissor to clears, so they are saved, opened up for
    // the clear and then put back for the caller's next draw.
    glGetBooleanv(GL_COLOR_WRITEMASK, colourMask);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    glGetIntegerv(GL_STENCIL_WRITEMASK, &stencilMask);
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xff);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, glDevice.frameBuffer);
    // The channels are shifted out of 0xAARRGGBB: 0x80FF4000 gives red 1, green 64/255, blue 0 and
    // alpha 128/255.
    glClearColor(((colour >> 16) & 255) / 255.0f, ((colour >> 8) & 255) / 255.0f, (colour & 255) / 255.0f,
                 ((colour >> 24) & 255) / 255.0f);
    glClearDepth(depth);
    glClearStencil(stencil);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glColorMask(colourMask[0], colourMask[1], colourMask[2], colourMask[3]);
    glDepthMask(depthMask);
    glStencilMask(static_cast<GLuint>(stencilMask));
    if (scissor) glEnable(GL_SCISSOR_TEST);
}

// Clears the stencil of the bound draw framebuffer and leaves colour and depth alone. Unlike
// clearFrame, it keeps an active scissor, which then limits the area cleared.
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

// The rectangle stays in force for later draws until clearScissor.
void setScissor(int x, int y, int width, int height) {
    if (!glDevice.open) return;
    // The back buffer's rows count from the top, OpenGL's from the bottom.
    glScissor(x, glDevice.height - (y + height), width, height);
    glEnable(GL_SCISSOR_TEST);
}

void clearScissor() { glDisable(GL_SCISSOR_TEST); }

void presentFrame() {
    GlNearestRounding rounding;
    if (!glDevice.open) return;
    int windowWidth, windowHeight;
    windowSize(&windowWidth, &windowHeight);
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    // The scissor would also clip a blit into the window.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, glDevice.frameBuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    bool sameSize = windowWidth == glDevice.width && windowHeight == glDevice.height;
    // Both sides count rows from the bottom, so no flip is needed. At equal size nearest copies
    // the pixels exactly; otherwise linear smooths the scaling.
    glBlitFramebuffer(0, 0, glDevice.width, glDevice.height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                      sameSize ? GL_NEAREST : GL_LINEAR);
    swapWindow();
    // Later drawing has to go to the off-screen buffer again, not to the window.
    glBindFramebuffer(GL_FRAMEBUFFER, glDevice.frameBuffer);
    if (scissor) glEnable(GL_SCISSOR_TEST);
}

// The caller supplies width * height pixels. The frame comes from the off-screen buffer, so it can
// still be read after presentFrame.
bool readFrame(std::uint32_t* pixels) {
    GlNearestRounding rounding;
    if (!glDevice.open) return false;
    int w = glDevice.width, h = glDevice.height;
    std::vector<std::uint32_t> bottomUp(static_cast<size_t>(w) * h);
    // Errors left by earlier calls are drained, so the check at the end reports only on this read.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, glDevice.frameBuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, bottomUp.data());
    // OpenGL delivers the bottom row first. With h = 3, output row 0 takes source row 2 and row 2
    // takes row 0.
    for (int y = 0; y < h; ++y)
        std::memcpy(pixels + static_cast<size_t>(y) * w, bottomUp.data() + static_cast<size_t>(h - 1 - y) * w,
                    static_cast<size_t>(w) * 4);
    return glGetError() == GL_NO_ERROR;
}
