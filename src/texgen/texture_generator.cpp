#include "texgen/texture_generator.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

#include "texgen/texture_operations.h"

namespace {

constexpr int programHeaderSize = 4;
constexpr int operationSize = 9;
// Opcode 40 carries a 256 x 256 one-bit mask after its nine bytes. No
// routine reads it; the interpreter only steps over it.
constexpr int maskOpcode = 40;
constexpr int maskSize = texturePixelCount / 8;

bool hasHeader(TextureProgram program) {
    return program.bytes != nullptr && program.size >= programHeaderSize && program.bytes[0] == 'V' &&
           program.bytes[1] == 'R' && program.bytes[2] == 'Z';
}

// The sampler source, the noise field and the distance tables keep what the previous program left,
// so a routine has to fill them before reading them.
void clearWorkImages(TextureGenerator& g) {
    std::memset(g.layers, 0, sizeof g.layers);
    std::memset(g.scratchA, 0, sizeof g.scratchA);
    std::memset(g.scratchB, 0, sizeof g.scratchB);
}

void reportOperation(TextureGenerator& g) {
    ++g.doneOperations;
    // A generator fresh from createTextureGenerator has a null callback and a zero total; both are
    // tested before the call and the division.
    if (g.progress != nullptr && g.totalOperations > 0)
        g.progress(static_cast<float>(g.doneOperations) / static_cast<float>(g.totalOperations));
}

}  // namespace

// calloc rather than a value-initialised new: the block comes as zeroed
// pages the system maps only when touched, and the tables an image never
// uses (the sampler's, the noise and cell fields) cost nothing.
TextureGenerator* createTextureGenerator() {
    static_assert(std::is_trivially_default_constructible_v<TextureGenerator>);
    buildToneTable();
    return static_cast<TextureGenerator*>(std::calloc(1, sizeof(TextureGenerator)));
}

void destroyTextureGenerator(TextureGenerator* generator) { std::free(generator); }

// The count byte is signed, so 128..255 mean "no operations". An operation
// whose target layer is above 3 is skipped; either way it counts as done.
// A program that ends in the middle of an operation stops there.
void runTextureProgram(TextureGenerator& g, TextureProgram program, std::uint32_t* out) {
    clearWorkImages(g);
    if (!hasHeader(program)) return;
    int count = static_cast<std::int8_t>(program.bytes[3]);
    int offset = programHeaderSize;
    for (int n = 0; n < count; ++n) {
        // A cut-off mask can push offset past the end; this test then stops the loop before
        // anything is read there.
        if (offset + operationSize > program.size) break;
        const std::uint8_t* operation = program.bytes + offset;
        if (operation[1] < textureLayerCount) runTextureOperation(g, operation);
        reportOperation(g);
        // A mask operation advances 9 + 8192 = 8201 bytes.
        offset += operationSize + (operation[0] == maskOpcode ? maskSize : 0);
    }
    std::memcpy(out, g.layers[0], sizeof g.layers[0]);
}

int countTexturePrograms(const TextureProgram* programs) {
    int count = 0;
    while (programs[count].bytes != nullptr) ++count;
    return count;
}

static std::int32_t countOperations(const TextureProgram* programs, int count) {
    std::int32_t total = 0;
    for (int i = 0; i < count; ++i)
        if (programs[i].size >= programHeaderSize) total += programs[i].bytes[3];
    return total;
}

// Zeroed by calloc: the pages come from the system already clear and are
// mapped only as the workers write them, not all at once by the caller.
std::uint32_t** allocateTextureImages(int count) {
    std::uint32_t** images = new (std::nothrow) std::uint32_t*[count > 0 ? count : 1]();
    if (images == nullptr) return nullptr;
    for (int i = 0; i < count; ++i) {
        images[i] = static_cast<std::uint32_t*>(std::calloc(texturePixelCount, sizeof(std::uint32_t)));
        if (images[i] == nullptr) {
            releaseTextureImages(images, i);
            return nullptr;
        }
    }
    return images;
}

void releaseTextureImages(std::uint32_t** images, int count) {
    if (images == nullptr) return;
    for (int i = 0; i < count; ++i) std::free(images[i]);
    delete[] images;
}

std::uint32_t** runTexturePrograms(const TextureProgram* programs, TextureProgress progress) {
    TextureGenerator* g = createTextureGenerator();
    if (g == nullptr) return nullptr;
    int count = countTexturePrograms(programs);
    g->totalOperations = countOperations(programs, count);
    g->doneOperations = 0;
    g->progress = progress;
    std::uint32_t** images = allocateTextureImages(count);
    // Failed allocation skips the loop but still reaches the generator's release below.
    for (int i = 0; images != nullptr && i < count; ++i) runTextureProgram(*g, programs[i], images[i]);
    destroyTextureGenerator(g);
    return images;
}
