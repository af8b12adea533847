#pragma once
// The OpenGL objects behind platform/render_device.h, for the other OpenGL code of
// the platform layer (render states, shader programs). Include only from
// src/platform. Desktop OpenGL 3.3 core, or OpenGL ES 3.0 (WebGL 2) where
// KELVANTO_GLES is set; the differences are marked where they occur.
#ifdef KELVANTO_GLES
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#endif

#include <cfenv>

// The game thread rounds toward minus infinity, and Mesa converts colours,
// transforms vertices and sets up triangles on the calling thread in the
// caller's rounding mode (a clear of 31/255 comes out as 30). Every OpenGL
// call that converts or computes floats (clears, draws, uploads, shader
// compilation) runs inside one of these.
struct GlNearestRounding {
    int saved;
    GlNearestRounding() : saved(std::fegetround()) { std::fesetround(FE_TONEAREST); }
    ~GlNearestRounding() { std::fesetround(saved); }
    GlNearestRounding(const GlNearestRounding&) = delete;
    GlNearestRounding& operator=(const GlNearestRounding&) = delete;
};

struct GlDeviceState {
    bool open = false;
    int width = 0, height = 0;      // back buffer
    GLuint frameBuffer = 0;         // the back buffer every draw goes to
    // The colour is a texture, so presenting can read it in a draw.
    GLuint colourTexture = 0, depthStencilBuffer = 0;
    GLuint sceneBuffer = 0, shadowBuffer = 0;
    GLuint sceneFormat = 0, shadowFormat = 0;  // vertex array objects
    // Vertices in each buffer's current storage, and which one draws read:
    // a draw never reaches past what was written.
    int sceneVertices = 0, shadowVertices = 0;
    bool shadowFormatInUse = false;
    bool clipControl = false;       // depth 0..1 natively; else the matrix remaps it
    bool softwareRasteriser = false;  // the context draws on the processor (fillIsCostly)
    bool textureStorage = false;      // glTexStorage2D
    // clip = worldToClip * vec4(position, 1) in a shader, uploaded with
    // glUniformMatrix4fv(location, 1, GL_FALSE, worldToClip).
    float worldToClip[16] = {};
    float view[16] = {}, projection[16] = {};  // row-vector form as set
};

extern GlDeviceState glDevice;
