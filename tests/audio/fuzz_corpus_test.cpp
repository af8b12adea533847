// Every module the XM fuzz target keeps, crash inputs included, played as
// the target plays it: two seconds from order 0 and from the order in the
// file's last byte. In this build and under the sanitizers alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "audio/music_render.h"
#include "audio/xm_fixture.h"

using namespace xmtest;

TEST(XmFuzzCorpus, EveryModuleRendersTwoSeconds) {
    const std::filesystem::path corpus = std::filesystem::path(KELVANTO_SOURCE_DIR) / "fuzz/corpus/xm_loader";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ++files;
        ModulePtr module = loadBytes(bytes);
        if (!module) continue;
        for (int order : {0, bytes.empty() ? 0 : int{bytes.back()}}) {
            std::vector<std::int16_t> pcm(2 * 44100 * 2);
            ASSERT_TRUE(beginMusicRender(module.get(), order)) << entry.path();
            renderMusicFrames(pcm.data(), 2 * 44100);
            endMusicRender();
        }
    }
    EXPECT_GE(files, 5);
}
