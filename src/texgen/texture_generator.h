#pragma once
// The texture machine: interprets built-in byte programs that synthesise the
// 256 x 256 surface images at start-up. Images are row by row from the top,
// 0x00RRGGBB words; every coordinate wraps, so all images tile.
//
// Run under the saver's floating-point mode (rounding toward minus infinity):
// a few float rules (sineWarp's coordinates above all) depend on it.
#include <cstdint>

constexpr int textureSize = 256;
constexpr int texturePixelCount = textureSize * textureSize;
constexpr int textureLayerCount = 4;
constexpr int textureImageCount = 23;  // built-in programs, one per image

// Called after every operation with doneOperations / totalOperations.
using TextureProgress = void (*)(float fraction);

// A program's bytes: "VRZ", a signed operation count, then 9 bytes per
// operation (opcode, target layer, seven parameters). `size` bounds reading;
// a list of programs ends with an entry whose `bytes` is null.
struct TextureProgram {
    const std::uint8_t* bytes;
    int size;
};

// The work state of one run: four layers (layer 0 is the result), two
// scratch images, the per-operation tables and the progress counters.
// About 2.6 MiB, so it lives on the heap (createTextureGenerator).
struct TextureGenerator {
    std::uint32_t layers[textureLayerCount][texturePixelCount];
    std::uint32_t scratchA[texturePixelCount];
    std::uint32_t scratchB[texturePixelCount];
    std::uint64_t spreadImage[texturePixelCount];   // the sampler's source, one 16-bit lane per byte
    std::uint8_t distanceTable[texturePixelCount];  // cellDistance
    std::uint8_t cellField[texturePixelCount];      // cellDistance
    float noiseField[texturePixelCount];            // cubicNoise
    std::int32_t noiseSeed;
    std::int32_t totalOperations;
    std::int32_t doneOperations;
    TextureProgress progress;  // may be null
};

// The built-in programs in image order, then an empty entry. Images that
// share a program share the same bytes.
extern const TextureProgram textureProgramTable[textureImageCount + 1];

// A cleared generator on the heap; release with destroyTextureGenerator.
TextureGenerator* createTextureGenerator();
void destroyTextureGenerator(TextureGenerator* generator);

// Runs every program of the list in order on one generator and returns one
// new image (texturePixelCount words) per program. The caller owns the array
// and the images (releaseTextureImages). A program whose header is not "VRZ"
// leaves its image all zero. Null only when memory runs out.
std::uint32_t** runTexturePrograms(const TextureProgram* programs, TextureProgress progress);

// The same images computed by threadCount workers, each program on one
// worker; bit-identical to runTexturePrograms. Workers adopt the calling
// thread's rounding mode. No progress is reported.
std::uint32_t** runTextureProgramsParallel(const TextureProgram* programs, int threadCount);

// Runs one program on the generator and copies layer 0 into out (not written
// when the header is wrong). Advances doneOperations per operation.
void runTextureProgram(TextureGenerator& generator, TextureProgram program, std::uint32_t* out);

int countTexturePrograms(const TextureProgram* programs);
// New zeroed images of texturePixelCount words (null when memory runs out);
// release with releaseTextureImages.
std::uint32_t** allocateTextureImages(int count);
void releaseTextureImages(std::uint32_t** images, int count);

// The 23 built-in images, generated on all available cores under the
// calling thread's rounding mode. The renderer keeps them for the life of
// the process; release with releaseTextureImages(images, textureImageCount).
// After startBuiltInTextures it waits for those images instead (helping
// with what is left) and returns them.
std::uint32_t** generateBuiltInTextures();

// Begins the built-in images on worker threads under `roundingMode` and
// returns at once, so the start-up can open its window and device while
// they are made. The images are the same as generateBuiltInTextures' own.
void startBuiltInTextures(int roundingMode);
