// The render states of platform/render_states.h over OpenGL 3.3 core or
// OpenGL ES 3.0: tiny shader programs stand in for the texture-stage set-ups.
#include "platform/gl/gl_device_state.h"

#include <cstdio>

#include "platform/render_states.h"

namespace {

#ifdef KELVANTO_GLES
// The diffuse bytes arrive as B, G, R, A (no BGRA attribute size in ES).
const char* const shaderVersion = "#version 300 es\nprecision highp float;\n#define DIFFUSE diffuse.bgra\n";
#else
// Passed to the compiler as the first part of each shader, because #version has to precede
// everything but comments and white space.
const char* const shaderVersion = "#version 330 core\n#define DIFFUSE diffuse\n";
#endif

// The attribute locations are fixed here, so one vertex array layout serves all the programs.
const char* const vertexSource = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 diffuse;
layout(location = 2) in vec2 texCoord;
uniform mat4 worldToClip;
out vec4 vDiffuse;
out vec2 vTexCoord;
// Every pass redraws the same triangles and must land on the same depths.
invariant gl_Position;
void main() {
    gl_Position = worldToClip * vec4(position, 1.0);
    vDiffuse = DIFFUSE;
    vTexCoord = texCoord;
}
)";

const char* const fragmentHeader = R"(
in vec4 vDiffuse;
in vec2 vTexCoord;
uniform sampler2D stage0;
uniform vec4 factor;
uniform bool textureBound;
out vec4 colour;
vec4 texel() { return textureBound ? texture(stage0, vTexCoord) : vec4(1.0); }
)";

// Indexed by the numeric value of StageSetup, so the order here must follow that enum, and
// programCount must match the number of entries. In the dot product, 0.5 stands for zero: a
// diffuse and a texel of (1, 0.5, 0.5) give 4 * 0.25 = 1, full light, while opposite directions go
// negative and clamp to 0.
const char* const fragmentBodies[] = {
    // TextureFactor
    "void main() { colour = factor; }\n",
    // DotProductLight: the signed three-component dot product, replicated.
    "void main() {\n"
    "    float d = clamp(4.0 * dot(vDiffuse.rgb - 0.5, texel().rgb - 0.5), 0.0, 1.0);\n"
    "    colour = vec4(d) * factor;\n"
    "}\n",
    // TextureModulate
    "void main() { colour = texel() * factor; }\n",
    // GlyphText
    "void main() { colour = vec4(vDiffuse.rgb, texel().a * vDiffuse.a); }\n",
    // PositionOnly
    "void main() { colour = vec4(0.0); }\n",
};
constexpr int programCount = 5;

struct StageProgram {
    GLuint program = 0;
    // A uniform that a program's body does not use has location -1, and OpenGL silently ignores
    // uploads to it. That lets useStages set the same uniforms for every set-up.
    GLint worldToClip = -1, factor = -1, textureBound = -1;
};

StageProgram programs[programCount];
GLuint samplers[6];
bool samplersMade = false;

GLuint compile(GLenum type, const char* const* parts, int partCount) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, partCount, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "kelvanto: shader does not compile: %s\n", log);
    }
    return shader;
}

// Builds a program at its first use and returns the stored one afterwards. A new program is left
// current, a stored one is not, so useStages calls glUseProgram in either case.
StageProgram& programFor(StageSetup setup) {
    StageProgram& p = programs[static_cast<int>(setup)];
    if (p.program != 0) return p;
    const char* vertexParts[] = {shaderVersion, vertexSource};
    const char* fragmentParts[] = {shaderVersion, fragmentHeader, fragmentBodies[static_cast<int>(setup)]};
    GLuint vs = compile(GL_VERTEX_SHADER, vertexParts, 2);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentParts, 3);
    p.program = glCreateProgram();
    glAttachShader(p.program, vs);
    glAttachShader(p.program, fs);
    glLinkProgram(p.program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    p.worldToClip = glGetUniformLocation(p.program, "worldToClip");
    p.factor = glGetUniformLocation(p.program, "factor");
    p.textureBound = glGetUniformLocation(p.program, "textureBound");
    glUseProgram(p.program);
    glUniform1i(glGetUniformLocation(p.program, "stage0"), 0);
    return p;
}

}  // namespace

// OpenGL writes no depth while the test is disabled, so `write` has an effect only together with
// `test`. GL_LEQUAL lets a later pass over the same triangles through at equal depth.
void setDepthState(bool test, bool write) {
    if (test) glEnable(GL_DEPTH_TEST);
    else glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(write ? GL_TRUE : GL_FALSE);
}

void setColourWrites(bool on) {
    GLboolean v = on ? GL_TRUE : GL_FALSE;
    glColorMask(v, v, v, v);
}

// The device makes clockwise the front face.
void setCulling(CullMode mode) {
    if (mode == CullMode::None) {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    // With clockwise as front, counter-clockwise triangles are the back faces; the remaining mode
    // drops the clockwise ones.
    glCullFace(mode == CullMode::CounterClockwise ? GL_BACK : GL_FRONT);
}

void setBlending(BlendMode mode) {
    switch (mode) {
    case BlendMode::Off: glDisable(GL_BLEND); return;
    case BlendMode::Additive: glBlendFunc(GL_ONE, GL_ONE); break;
    // Source times destination is added twice, giving 2 * s * d: 0.5 over 0.5 stays 0.5, and a
    // brighter source lightens the picture.
    case BlendMode::DoubleModulate: glBlendFunc(GL_DST_COLOR, GL_SRC_COLOR); break;
    case BlendMode::AlphaOver: glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); break;
    }
    glBlendEquation(GL_FUNC_ADD);
    glEnable(GL_BLEND);
}

void setStencil(StencilMode mode) {
    if (mode == StencilMode::Off) {
        glDisable(GL_STENCIL_TEST);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    switch (mode) {
    case StencilMode::CountBoth:
        // The test always passes, so the first operation of each triple never runs. The count
        // changes where the depth test passes too, and GL_KEEP leaves it alone where that fails.
        glStencilFunc(GL_ALWAYS, 8, 0xFF);
        // Clockwise is the device's front face (glFrontFace(GL_CW)).
        glStencilOpSeparate(GL_BACK, GL_INCR_WRAP, GL_KEEP, GL_INCR_WRAP);
        // Back faces add one and front faces take one away. Wrapping keeps the sum right in
        // whatever order they are drawn: 0 goes to 255 and back to 0 instead of sticking at 0.
        glStencilOpSeparate(GL_FRONT, GL_DECR_WRAP, GL_KEEP, GL_DECR_WRAP);
        break;
    case StencilMode::Unshadowed:
        // Passes where reference >= stored, as the other API words it.
        glStencilFunc(GL_GEQUAL, 8, 0xFF);
        // A stored 8 passes and a 9 fails. Keeping the value lets further passes test against the
        // same counts.
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        break;
    case StencilMode::Off: break;
    }
}

void useStages(StageSetup setup, std::uint32_t factor, bool textureBound) {
    StageProgram& p = programFor(setup);
    glUseProgram(p.program);
    // Uniforms belong to a program, so the matrix is uploaded at each call. A change to
    // glDevice.worldToClip reaches the shaders at the next useStages.
    glUniformMatrix4fv(p.worldToClip, 1, GL_FALSE, glDevice.worldToClip);
    // The factor is packed as 0xAARRGGBB: 0x80FF4000 gives red 1.0, green 64/255, blue 0 and alpha
    // 128/255.
    glUniform4f(p.factor, ((factor >> 16) & 255) / 255.0f, ((factor >> 8) & 255) / 255.0f, (factor & 255) / 255.0f,
                ((factor >> 24) & 255) / 255.0f);
    glUniform1i(p.textureBound, textureBound ? 1 : 0);
}

// A bound sampler object overrides the texture's own filter and wrap settings, so these apply to
// whatever texture is on the six units. The objects are made once, but bound again at each call.
void setSamplerStates() {
    if (!samplersMade) {
        glGenSamplers(6, samplers);
        for (GLuint s : samplers) {
            glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
            glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glSamplerParameteri(s, GL_TEXTURE_WRAP_S, GL_REPEAT);
            glSamplerParameteri(s, GL_TEXTURE_WRAP_T, GL_REPEAT);
        }
        samplersMade = true;
    }
    for (GLuint i = 0; i < 6; ++i) glBindSampler(i, samplers[i]);
}
