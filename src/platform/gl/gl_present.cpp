/*
 * Draws a texture onto the bound framebuffer with a small shader program, then puts back the state
 * it touched. The first copyBackBufferToWindow call builds the program into the shared copy
 * record, and later calls reuse that outcome, success or failure. Each copy then runs saveStates,
 * the draw and restoreStates, with texture unit 0 active from the first to the last.
 */
#include "platform/gl/gl_present.h"

#include <cstdio>

namespace {

#ifdef KELVANTO_GLES
const char* const version = "#version 300 es\nprecision highp float;\nprecision highp sampler2D;\n";
#else
const char* const version = "#version 330 core\n";
#endif

// One triangle that covers the whole viewport.
const char* const vertexSource = R"(
const vec2 corners[3] = vec2[3](vec2(-1.0, -1.0), vec2(3.0, -1.0), vec2(-1.0, 3.0));
void main() { gl_Position = vec4(corners[gl_VertexID], 0.0, 1.0); }
)";

// gl_FragCoord holds pixel centres, so the truncating ivec2 gives the texel index: 10.5 becomes
// 10.
const char* const fragmentSource = R"(
uniform sampler2D picture;
out vec4 colour;
void main() { colour = texelFetch(picture, ivec2(gl_FragCoord.xy), 0); }
)";

struct CopyProgram {
    GLuint program = 0;
    GLuint noVertices = 0;  // core profiles draw only with a vertex array bound
    // Set before the build starts, so a failed build is not repeated at the next present; program
    // staying 0 records the failure.
    bool tried = false;
};

CopyProgram copy;

// Compile errors are not looked at here: a shader that did not compile makes the link fail, which
// makeCopyProgram checks.
GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    const char* parts[] = {version, source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    return shader;
}

bool makeCopyProgram() {
    copy.tried = true;
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource), fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        std::fprintf(stderr, "kelvanto: the present program does not link; presenting by blit\n");
        glDeleteProgram(program);
        return false;
    }
    copy.program = program;
    glGenVertexArrays(1, &copy.noVertices);
    // glUniform1i writes to the current program, so this one is made current for a moment. It runs
    // before saveStates, so the caller's program has to be put back here.
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "picture"), 0);
    glUseProgram(static_cast<GLuint>(current));
    return true;
}

// The states the copy changes, as they were before it.
struct SavedStates {
    GLboolean depthTest, stencilTest, blend, cull;
    GLboolean colourMask[4];
    GLint program, vertexArray, texture, activeTexture, sampler;
    GLint viewport[4];
};

SavedStates saveStates() {
    SavedStates s;
    s.depthTest = glIsEnabled(GL_DEPTH_TEST);
    s.stencilTest = glIsEnabled(GL_STENCIL_TEST);
    s.blend = glIsEnabled(GL_BLEND);
    s.cull = glIsEnabled(GL_CULL_FACE);
    glGetBooleanv(GL_COLOR_WRITEMASK, s.colourMask);
    glGetIntegerv(GL_CURRENT_PROGRAM, &s.program);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &s.vertexArray);
    // Read before the switch to unit 0, which would overwrite it. The texture and sampler queries
    // below answer for the active unit.
    glGetIntegerv(GL_ACTIVE_TEXTURE, &s.activeTexture);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.texture);
    glGetIntegerv(GL_SAMPLER_BINDING, &s.sampler);
    glGetIntegerv(GL_VIEWPORT, s.viewport);
    return s;
}

void setEnabled(GLenum state, GLboolean on) {
    if (on) glEnable(state);
    else glDisable(state);
}

void restoreStates(const SavedStates& s) {
    setEnabled(GL_DEPTH_TEST, s.depthTest);
    setEnabled(GL_STENCIL_TEST, s.stencilTest);
    setEnabled(GL_BLEND, s.blend);
    setEnabled(GL_CULL_FACE, s.cull);
    glColorMask(s.colourMask[0], s.colourMask[1], s.colourMask[2], s.colourMask[3]);
    glUseProgram(static_cast<GLuint>(s.program));
    glBindVertexArray(static_cast<GLuint>(s.vertexArray));
    // Must come before the caller's unit is made active again, or the texture would be bound to
    // that unit instead of unit 0.
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(s.texture));
    glBindSampler(0, static_cast<GLuint>(s.sampler));
    glActiveTexture(static_cast<GLenum>(s.activeTexture));
    glViewport(s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]);
}

}  // namespace

bool copyBackBufferToWindow(GLuint colourTexture, int width, int height) {
    if (!copy.tried) makeCopyProgram();
    // No state has been changed for the copy at this point, so the caller can go straight to its
    // blit.
    if (copy.program == 0) return false;
    SavedStates saved = saveStates();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glUseProgram(copy.program);
    glBindVertexArray(copy.noVertices);
    // Lands on unit 0, which saveStates left active and the picture uniform names.
    glBindTexture(GL_TEXTURE_2D, colourTexture);
    glBindSampler(0, 0);  // texelFetch reads the texture's own single level
    glViewport(0, 0, width, height);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    restoreStates(saved);
    return true;
}
