/*
 * Checks how clip files are opened, written, finished and abandoned: a refused request names its
 * reason and its path, equal input gives equal bytes, and an abandoned clip leaves nothing on
 * disk. A test builds a request with smallClip and opens it; the encoding test then feeds it
 * through writeSecond and reads the result back with contents. The write, finish and abandon calls
 * take no handle and act on whichever clip is open, so the tests work through their clips one
 * after another.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/clip_file.h"

namespace {

// The process id keeps the files of test processes running side by side apart.
std::string scratch(const std::string& name) {
    return ::testing::TempDir() + "kv-clip-" + std::to_string(getpid()) + "-" + name;
}

bool exists(const std::string& path) { return std::ifstream(path).good(); }

// Binary mode gives the bytes as they are on disk. A file that cannot be opened reads as an empty
// string, so two missing files would compare equal; the size check in the test that compares
// encodings rules that out.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

ClipRequest smallClip(const std::string& path, ClipContainer container) {
    ClipRequest request;
    // c_str() is valid only while the caller's string lives, so the tests keep each path in a
    // local that outlasts the request.
    request.path = path.c_str();
    request.container = container;
    request.width = 64;
    request.height = 36;
    return request;
}

// A second of moving gradients and a rising tone: enough for the encoders
// to predict and to hold frames back, so the drain at the end matters.
bool writeSecond(const char** error) {
    std::vector<std::uint32_t> pixels(64 * 36);
    std::vector<std::int16_t> sound(2 * 735);
    for (int frame = 0; frame < 60; ++frame) {
        // Each channel wraps at 256 and moves at its own speed. In frame 0 the pixel at x 10, y 2
        // gets 40, 14 and 20, which packs to 0xFF280E14.
        for (int y = 0; y < 36; ++y)
            for (int x = 0; x < 64; ++x)
                pixels[y * 64 + x] = 0xFF000000u | static_cast<std::uint32_t>((x * 4 + frame * 3) & 255) << 16 |
                                     static_cast<std::uint32_t>((y * 7 + frame) & 255) << 8 |
                                     static_cast<std::uint32_t>((x * y + frame * 5) & 255);
        // 735 stereo pairs a frame make 44100 over the 60 frames. The wave climbs by frame + 8 per
        // sample and wraps at 4000, so one ramp lasts 500 samples in frame 0 and about 60 in frame
        // 59, between -2000 and 1999.
        for (int i = 0; i < 735; ++i)
            sound[2 * i] = sound[2 * i + 1] = static_cast<std::int16_t>(((frame * 735 + i) * (frame + 8)) % 4000 - 2000);
        if (!writeClipSound(sound.data(), 735, error) || !writeClipFrame(pixels.data(), error)) return false;
    }
    return finishClipFile(error);
}

// Leaves the heap's free memory full of a pattern the first encoding never
// wrote, so that what a later allocation starts with differs.
void dirtyFreeMemory(unsigned char pattern) {
    std::vector<void*> blocks;
    // Sizes grow by an eighth plus 8: 16, 26, 37 and so on up to 128 KiB. The blocks are held
    // until the last is filled, since one freed at once could be handed out again and leave other
    // free memory untouched.
    for (std::size_t size = 16; size <= (1u << 17); size += size / 8 + 8) {
        void* block = std::malloc(size);
        if (block) std::memset(block, pattern, size);
        blocks.push_back(block);
    }
    for (void* block : blocks) std::free(block);
}

}  // namespace

TEST(ClipFile, RefusalsSayWhyAndLeaveNoFile) {
    std::string path = scratch("refused.mp4");
    struct Case {
        const char* name;
        ClipRequest request;
        const char* says;
    };
    ClipRequest noVideo = smallClip(path, ClipContainer::Mp4);
    noVideo.videoEncoder = "no-such-video-encoder";
    ClipRequest noSound = smallClip(path, ClipContainer::WebM);
    noSound.soundEncoder = "no-such-sound-encoder";
    std::string lost = scratch("no-such-directory") + "/clip.mp4";
    ClipRequest noDirectory = smallClip(lost, ClipContainer::Mp4);
    ClipRequest oddSize = smallClip(path, ClipContainer::Mp4);
    oddSize.width = 63;
    const Case cases[] = {
        {"video encoder", noVideo, "has no H.264 encoder (no-such-video-encoder)"},
        {"sound encoder", noSound, "has no Opus encoder (no-such-sound-encoder)"},
        {"directory", noDirectory, "No such file or directory"},
        {"odd size", oddSize, "even"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Null again for each case, so a message found below was set by this very call.
        const char* error = nullptr;
        EXPECT_FALSE(openClipFile(c.request, &error));
        ASSERT_NE(error, nullptr);
        EXPECT_NE(std::string(error).find(c.says), std::string::npos) << error;
        EXPECT_NE(std::string(error).find(c.request.path), std::string::npos) << error;
        EXPECT_FALSE(exists(c.request.path));
    }
    const char* error = nullptr;
    // A refused open must not leave a clip behind that a later write could reach.
    EXPECT_FALSE(writeClipFrame(nullptr, &error)) << "nothing is open";
}

// Both containers come out whole, and the same input gives the same bytes
// even though the second encoding runs over the heap the first one left
// (an encoder that read memory it never wrote would differ there).
TEST(ClipFile, TheSameInputGivesTheSameFile) {
    struct Case {
        ClipContainer container;
        const char* name;
        std::string magic;
        // Where the magic stands: MP4 puts a 4-byte box length before ftyp, WebM starts with its
        // mark.
        std::size_t at;
    };
    const Case cases[] = {
        {ClipContainer::Mp4, "a.mp4", "ftyp", 4},
        {ClipContainer::WebM, "a.webm", "\x1A\x45\xDF\xA3", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string first = scratch(std::string("first-") + c.name), second = scratch(std::string("second-") + c.name);
        const char* error = nullptr;
        ASSERT_TRUE(openClipFile(smallClip(first, c.container), &error)) << error;
        ASSERT_TRUE(writeSecond(&error)) << error;
        dirtyFreeMemory(0xA5);
        ASSERT_TRUE(openClipFile(smallClip(second, c.container), &error)) << error;
        ASSERT_TRUE(writeSecond(&error)) << error;
        std::string bytes = contents(first);
        EXPECT_GT(bytes.size(), 1000u);
        EXPECT_EQ(bytes.substr(c.at, c.magic.size()), c.magic);
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing two binary files.
        EXPECT_TRUE(bytes == contents(second)) << "the two encodings differ";
        std::remove(first.c_str());
        std::remove(second.c_str());
    }
}

TEST(ClipFile, AnAbandonedClipIsRemoved) {
    std::string path = scratch("abandoned.webm");
    const char* error = nullptr;
    ASSERT_TRUE(openClipFile(smallClip(path, ClipContainer::WebM), &error)) << error;
    // Without this check, the file's absence after the abandon would prove nothing.
    EXPECT_TRUE(exists(path));
    abandonClipFile();
    EXPECT_FALSE(exists(path));
    EXPECT_FALSE(finishClipFile(&error));
}
