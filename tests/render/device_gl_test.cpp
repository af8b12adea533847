// The device's conventions on a real (offscreen) context: clear colours,
// the top row first, clockwise front faces, vertex colours, texture row 0
// at v = 0, and depth 0..1 with the near plane clipping.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cfenv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/gl/gl_device_state.h"
#include "platform/window.h"
#include "render/device.h"
#include "render/glyph_atlas.h"
#include "render/material_textures.h"
#include "render/texture_cache.h"
#include "texgen/texture_generator.h"

namespace {

// The frame is small enough to name pixels by hand: the corners are (0, 0) and (63, 47), and clip
// y = 0 falls at row 24.
constexpr int frameW = 64, frameH = 48;

// The attribute locations 0, 1 and 2 have to agree with the ones useSceneFormat feeds, because
// draw relies on that call for the vertex layout. The matrix stands to the left of the point here,
// which goes together with the untransposed upload in useMatrix.
const char* vertexSource = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 diffuse;
layout(location = 2) in vec2 uv;
uniform mat4 worldToClip;
out vec4 colour;
out vec2 texel;
void main() { gl_Position = worldToClip * vec4(position, 1.0); colour = diffuse; texel = uv; }
)";

// No test sets the sampler uniform, so it keeps its initial value 0 and reads texture unit 0, the
// unit the texture test binds to.
const char* fragmentSource = R"(#version 330 core
in vec4 colour;
in vec2 texel;
uniform sampler2D image;
uniform int textured;
out vec4 result;
void main() { result = textured != 0 ? texture(image, texel) : colour; }
)";

GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

class DeviceOnContext : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WindowRequest request;
        request.kind = WindowKind::Offscreen;
        request.width = frameW;
        request.height = frameH;
        // The frame-image suite keeps its context for the life of the
        // process; which suite runs first depends on the link order.
        if (windowIsOpen()) closeWindow();
        opened = openWindow(request, nullptr);
        if (!opened) return;
        opened = createDevice(frameW, frameH);
        createVertexBuffers();
        program = glCreateProgram();
        glAttachShader(program, compile(GL_VERTEX_SHADER, vertexSource));
        glAttachShader(program, compile(GL_FRAGMENT_SHADER, fragmentSource));
        glLinkProgram(program);
    }
    static void TearDownTestSuite() { closeWindow(); }

    // A fatal assertion in SetUp keeps the test body from running, so without a context the tests
    // fail here and make no GL calls.
    void SetUp() override {
        ASSERT_TRUE(opened);
        glUseProgram(program);
        // glUniform1i acts on the program in use, so glUseProgram has to come first. The value 0
        // selects the vertex colours.
        glUniform1i(glGetUniformLocation(program, "textured"), 0);
        glDisable(GL_CULL_FACE);
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        // With identity transforms the vertex positions are clip coordinates, so x = -1 is the
        // left edge and y = 1 the top.
        setTransforms(identity, identity);
        clearFrame(0xff000000u, 1.0f, 0);
    }

    // GL_FALSE leaves the array as it is: element 4 * k + c multiplies component k of the point
    // and adds to component c of the result. The upload goes to the program in use.
    static void useMatrix() {
        // The matrix the device derived from the transforms last set.
        glUniformMatrix4fv(glGetUniformLocation(program, "worldToClip"), 1, GL_FALSE, glDevice.worldToClip);
    }

    // The matrix is uploaded again for each draw, so transforms changed since the previous draw
    // take effect. The vertices are then drawn from index 0, as a plain list with three per
    // triangle.
    static void draw(const std::vector<SceneVertex>& vertices) {
        useMatrix();
        writeSceneVertices(vertices.data(), static_cast<int>(vertices.size()));
        useSceneFormat();
        drawTriangles(0, static_cast<int>(vertices.size()));
    }

    // The buffer holds frameW * frameH words, so the device must have that size when this is
    // called; the size test reads into a larger buffer of its own.
    static std::vector<std::uint32_t> frame() {
        std::vector<std::uint32_t> pixels(frameW * frameH);
        EXPECT_TRUE(readFrame(pixels.data()));
        return pixels;
    }
    // The mask drops the top byte, so comparisons cover red, green and blue and leave alpha out.
    static std::uint32_t rgb(const std::vector<std::uint32_t>& f, int x, int y) { return f[y * frameW + x] & 0xffffff; }

    static bool opened;
    static GLuint program;
};

bool DeviceOnContext::opened = false;
GLuint DeviceOnContext::program = 0;

}  // namespace

TEST_F(DeviceOnContext, ClearColourReadsBackExactly) {
    // The bytes within 0x1f2f3f and 0x010203 differ from one another, so swapped channels would
    // show up. Checking opposite corners shows that the clear covers the whole frame.
    for (std::uint32_t colour : {0x001f2f3fu, 0x00ffffffu, 0x00010203u}) {
        clearFrame(colour, 1.0f, 0);
        std::vector<std::uint32_t> f = frame();
        EXPECT_EQ(rgb(f, 0, 0), colour);
        EXPECT_EQ(rgb(f, frameW - 1, frameH - 1), colour);
    }
}

TEST_F(DeviceOnContext, ClockwiseTrianglesAreFrontFacesAndRowZeroIsTheTop) {
    // Top-left corner, top-right corner, left edge's middle: clockwise on screen.
    const SceneVertex a{-1, 1, 0.5f, 0xff10c020u, 0, 0}, b{1, 1, 0.5f, 0xff10c020u, 0, 0},
        c{-1, 0, 0.5f, 0xff10c020u, 0, 0};
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    draw({a, b, c});
    std::vector<std::uint32_t> f = frame();
    EXPECT_EQ(rgb(f, 1, 1), 0x10c020u);
    // The triangle ends at clip y = 0, row 24, so row 46 keeps the black of the clear. A frame
    // read bottom row first would swap this result with the one above.
    EXPECT_EQ(rgb(f, 1, frameH - 2), 0u);
    // The same triangle wound the other way is culled as a back face.
    clearFrame(0xff000000u, 1.0f, 0);
    draw({a, c, b});
    EXPECT_EQ(rgb(frame(), 1, 1), 0u);
    // Culling front faces culls the clockwise one instead.
    glCullFace(GL_FRONT);
    draw({a, b, c});
    EXPECT_EQ(rgb(frame(), 1, 1), 0u);
}

TEST_F(DeviceOnContext, TextureRowZeroIsSampledAtTheTop) {
    // Row 0 is red then green, row 1 is blue then white, so each corner of the frame identifies
    // one texel.
    const std::uint32_t pixels[4] = {0xffff0000u, 0xff00ff00u, 0xff0000ffu, 0xffffffffu};
    TextureHandle texture = createTextureFromPixels(pixels, 2, 2, 1);
    ASSERT_NE(texture, 0u);
    bindTexture(0, texture);
    glActiveTexture(GL_TEXTURE0);
    // Nearest filtering keeps neighbouring texels from blending, which the exact comparisons below
    // need. The parameters go to the texture bound to the active unit, hence the bind and
    // glActiveTexture first.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glUniform1i(glGetUniformLocation(program, "textured"), 1);
    const SceneVertex tl{-1, 1, 0.5f, 0, 0, 0}, tr{1, 1, 0.5f, 0, 1, 0}, bl{-1, -1, 0.5f, 0, 0, 1},
        br{1, -1, 0.5f, 0, 1, 1};
    draw({tl, tr, bl, tr, br, bl});
    std::vector<std::uint32_t> f = frame();
    EXPECT_EQ(rgb(f, 2, 2), 0xff0000u);
    EXPECT_EQ(rgb(f, frameW - 3, 2), 0x00ff00u);
    EXPECT_EQ(rgb(f, 2, frameH - 3), 0x0000ffu);
    EXPECT_EQ(rgb(f, frameW - 3, frameH - 3), 0xffffffu);
    // A full chain is complete as well (sampling it gives the colours, not black).
    TextureHandle chain = createTextureFromPixels(pixels, 2, 2, 0);
    bindTexture(0, chain);
    draw({tl, tr, bl, tr, br, bl});
    // This texture keeps the filters it was created with, so the corner may be a blend and is
    // merely required not to be black.
    EXPECT_NE(rgb(frame(), 2, 2), 0u);
    bindTexture(0, 0);
}

TEST_F(DeviceOnContext, NearPlaneClipsAndDepthTestKeepsTheNearerSurface) {
    aspectRatio = 1.0f;
    setProjection();
    setViewFromCamera(identity(), Vec3{0, 0, 0});
    auto quad = [](float z, std::uint32_t colour) {
        float s = z * 2;  // wider than the view at that distance
        SceneVertex tl{-s, s, z, colour, 0, 0}, tr{s, s, z, colour, 0, 0}, bl{-s, -s, z, colour, 0, 0},
            br{s, -s, z, colour, 0, 0};
        return std::vector<SceneVertex>{tl, tr, bl, tr, br, bl};
    };
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    draw(quad(0.05f, 0xffff0000u));  // in front of the near plane: clipped away
    EXPECT_EQ(rgb(frame(), frameW / 2, frameH / 2), 0u);
    draw(quad(10.0f, 0xff0000ffu));
    // Green is drawn after blue, so without the depth test it would overwrite blue.
    draw(quad(20.0f, 0xff00ff00u));  // behind the blue one
    EXPECT_EQ(rgb(frame(), frameW / 2, frameH / 2), 0x0000ffu);
    // The near plane is at 0.1, and a distance of 0.2 gives a depth of about 0.5, well in front of
    // the blue quad.
    draw(quad(0.2f, 0xffffffffu));   // just past the near plane
    EXPECT_EQ(rgb(frame(), frameW / 2, frameH / 2), 0xffffffu);
}

TEST_F(DeviceOnContext, ZeroOrBrokenSizeTakesTheDesktopSize) {
    int desktopW = 0, desktopH = 0;
    ASSERT_TRUE(desktopSize(&desktopW, &desktopH));
    struct Size {
        int w, h;
    };
    for (Size size : {Size{0, 0}, Size{640, 0}, Size{-640, 480}}) {
        ASSERT_TRUE(createDevice(size.w, size.h));
        EXPECT_EQ(deviceWidth, desktopW);
        EXPECT_EQ(deviceHeight, desktopH);
        EXPECT_FLOAT_EQ(aspectRatio, static_cast<float>(desktopW) / desktopH);
    }
    std::vector<std::uint32_t> pixels(static_cast<size_t>(deviceWidth) * deviceHeight);
    clearFrame(0x00405060u, 1.0f, 0);
    ASSERT_TRUE(readFrame(pixels.data()));
    EXPECT_EQ(pixels.back() & 0xffffff, 0x405060u);
    ASSERT_TRUE(createDevice(frameW, frameH));
    createVertexBuffers();
}

// The levels made on the processor are the ones the driver would generate
// itself, byte for byte: the frames drawn with them stay the same.
TEST_F(DeviceOnContext, MipLevelsMatchTheDriversOwn) {
    constexpr int size = 64;
    std::vector<std::uint32_t> image(size * size);
    std::uint32_t x = 12345;
    for (std::uint32_t& p : image) p = x = x * 1664525u + 1013904223u;
    TextureHandle ours = createTextureFromPixels(image.data(), size, size, 0);
    ASSERT_NE(ours, 0u);
    GLuint driver = 0;
    glGenTextures(1, &driver);
    glBindTexture(GL_TEXTURE_2D, driver);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, image.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    for (int level = 1, side = size / 2; side >= 1; ++level, side /= 2) {
        SCOPED_TRACE(level);
        std::vector<std::uint32_t> expected(side * side), got(side * side);
        glBindTexture(GL_TEXTURE_2D, driver);
        glGetTexImage(GL_TEXTURE_2D, level, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, expected.data());
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(ours));
        glGetTexImage(GL_TEXTURE_2D, level, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, got.data());
        ASSERT_EQ(got, expected);
    }
    glDeleteTextures(1, &driver);
}

namespace {

// Level 0 of every start-up texture: the 23 material slots, then the atlas.
std::vector<std::vector<std::uint32_t>> startupTexturePixels() {
    std::vector<std::vector<std::uint32_t>> all;
    auto read = [&all](TextureHandle texture, int size) {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * size);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
        all.push_back(pixels);
    };
    for (int i = 0; i < textureImageCount; ++i) read(materialTextures[i], textureSize);
    read(glyphAtlas, glyphAtlasSize);
    return all;
}

}  // namespace

// The pixels the start-up prepares on another thread while the window
// opens make the same textures as the ones it makes in order.
TEST_F(DeviceOnContext, TexturesPreparedAheadAreTheSame) {
    int mode = std::fegetround();
    std::fesetround(FE_DOWNWARD);  // the start-up's mode
    buildMaterialTextures();
    buildGlyphAtlas();
    std::vector<std::vector<std::uint32_t>> inOrder = startupTexturePixels();
    std::thread ahead([] {
        std::fesetround(FE_DOWNWARD);
        prepareGlyphAtlasPixels();
        prepareMaterialPixels();
    });
    ahead.join();
    buildMaterialTextures();
    buildGlyphAtlas();
    std::vector<std::vector<std::uint32_t>> prepared = startupTexturePixels();
    std::fesetround(mode);
    ASSERT_EQ(prepared.size(), inOrder.size());
    for (std::size_t i = 0; i < prepared.size(); ++i) EXPECT_TRUE(prepared[i] == inOrder[i]) << "texture " << i;
}

// The pixels a start stores are the ones the next start uploads: the same
// textures as those made in order. A file damaged anywhere, or cut short,
// is not used at all.
TEST_F(DeviceOnContext, TexturesFromTheCacheAreTheSame) {
    std::string root = ::testing::TempDir() + "kv-texture-cache-" + std::to_string(getpid());
    std::filesystem::remove_all(root);
    const char* saved = std::getenv("XDG_CACHE_HOME");
    std::string previous = saved ? saved : "";
    setenv("XDG_CACHE_HOME", root.c_str(), 1);
    int mode = std::fegetround();
    std::fesetround(FE_DOWNWARD);
    buildMaterialTextures();
    buildGlyphAtlas();
    std::vector<std::vector<std::uint32_t>> inOrder = startupTexturePixels();

    bool stored = false;
    std::thread ahead([&stored] {
        std::fesetround(FE_DOWNWARD);
        prepareGlyphAtlasPixels();
        prepareMaterialPixels();
        stored = storeStartupPixels();
    });
    ahead.join();
    ASSERT_TRUE(stored);
    buildMaterialTextures();  // takes the prepared pixels, as a start does
    buildGlyphAtlas();
    ASSERT_TRUE(loadCachedStartupPixels());
    buildMaterialTextures();
    buildGlyphAtlas();
    std::vector<std::vector<std::uint32_t>> cached = startupTexturePixels();
    ASSERT_EQ(cached.size(), inOrder.size());
    for (std::size_t i = 0; i < cached.size(); ++i) EXPECT_TRUE(cached[i] == inOrder[i]) << "texture " << i;

    std::string file = root + "/kelvanto/start-up-textures";
    std::uintmax_t size = std::filesystem::file_size(file);
    for (std::uintmax_t at : {std::uintmax_t{20}, size / 2, size - 1}) {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekg(static_cast<std::streamoff>(at));
        char byte = static_cast<char>(f.get());
        f.seekp(static_cast<std::streamoff>(at));
        f.put(static_cast<char>(byte ^ 4));
        f.close();
        EXPECT_FALSE(loadCachedStartupPixels()) << "byte " << at << " damaged";
        EXPECT_EQ(preparedMaterialPixels(), nullptr);
        EXPECT_EQ(preparedGlyphAtlasPixels(), nullptr);
        f.open(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(at));
        f.put(byte);
    }
    EXPECT_TRUE(loadCachedStartupPixels());
    buildMaterialTextures();
    buildGlyphAtlas();
    std::filesystem::resize_file(file, size - 4);
    EXPECT_FALSE(loadCachedStartupPixels());
    std::fesetround(mode);
    if (saved) setenv("XDG_CACHE_HOME", previous.c_str(), 1);
    else unsetenv("XDG_CACHE_HOME");
    std::filesystem::remove_all(root);
}
