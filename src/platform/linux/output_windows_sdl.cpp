#include "platform/linux/output_windows_sdl.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <atomic>
#include <cfenv>

namespace {

struct BlankOutput {
    SDL_Window* window = nullptr;
    Uint32 id = 0;
    std::atomic<bool> needsPaint{false};
};

BlankOutput blankOutputs[maxOutputWindows];
int blankOutputCount = 0;

// One black frame, whatever state the renderer left the context in. The
// drawing thread rounds toward minus infinity; the driver converts the
// clear colour in the caller's mode.
void paintBlack(SDL_Window* window, SDL_GLContext context) {
    if (SDL_GL_MakeCurrent(window, context) != 0) return;
    int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    GLint drawBuffer = 0;
    GLboolean colourMask[4];
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawBuffer);
    glGetBooleanv(GL_COLOR_WRITEMASK, colourMask);
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Each window's swap interval is its own; a black window must never
    // hold the drawing thread back for a display refresh.
    SDL_GL_SetSwapInterval(0);
    SDL_GL_SwapWindow(window);
    glColorMask(colourMask[0], colourMask[1], colourMask[2], colourMask[3]);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawBuffer));
    std::fesetround(saved);
}

}  // namespace

SDL_Window* createFullScreenWindow(int display, const char* title) {
    // The display's own mode: the back buffer is scaled onto it, so the
    // stored size never switches a monitor's mode. Position and size are
    // given as well, for X servers without a window manager to place it.
    SDL_Rect bounds{0, 0, 640, 480};
    if (SDL_GetDisplayBounds(display, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) bounds = SDL_Rect{0, 0, 640, 480};
    return SDL_CreateWindow(title, bounds.x, bounds.y, bounds.w, bounds.h,
                            SDL_WINDOW_OPENGL | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS |
                                SDL_WINDOW_ALLOW_HIGHDPI);
}

int openBlankOutputs(SDL_Window* primary, SDL_GLContext context, const char* title) {
    int displays = SDL_GetNumVideoDisplays();
    for (int display = 1; display < displays && blankOutputCount < maxOutputWindows; ++display) {
        SDL_Window* window = createFullScreenWindow(display, title);
        if (!window) continue;
        BlankOutput& output = blankOutputs[blankOutputCount++];
        output.window = window;
        output.id = SDL_GetWindowID(window);
        output.needsPaint = false;
        paintBlack(window, context);
    }
    SDL_GL_MakeCurrent(primary, context);
    return blankOutputCount;
}

void closeBlankOutputs() {
    for (int i = 0; i < blankOutputCount; ++i) {
        SDL_DestroyWindow(blankOutputs[i].window);
        blankOutputs[i].window = nullptr;
        blankOutputs[i].id = 0;
    }
    blankOutputCount = 0;
}

void blankOutputExposed(Uint32 windowId) {
    for (int i = 0; i < blankOutputCount; ++i)
        if (blankOutputs[i].id == windowId) blankOutputs[i].needsPaint = true;
}

void repaintBlankOutputs(SDL_Window* primary, SDL_GLContext context) {
    bool painted = false;
    for (int i = 0; i < blankOutputCount; ++i) {
        if (!blankOutputs[i].needsPaint.exchange(false)) continue;
        paintBlack(blankOutputs[i].window, context);
        painted = true;
    }
    if (painted) SDL_GL_MakeCurrent(primary, context);
}
