#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <iterator>
#include <thread>
#include <vector>
#include <unistd.h>

#include "audio/mixer.h"
#include "audio/module_stream.h"
#include "audio/music_control.h"
#include "audio/music_render.h"
#include "audio/sound_switch.h"
#include "audio/xm_loader.h"
#include "platform/audio_device.h"
#include "platform/music_ring.h"

namespace {

// Each test picks its SDL driver; the device is closed again afterwards.
class MusicPlayback : public ::testing::Test {
protected:
    void useDriver(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }
    void SetUp() override {
        setSoundOn(true);
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        savedDriver = driver ? driver : "";
    }
    void TearDown() override {
        stopMusic();  // the thread ends before the device goes
        closeAudioDevice();
        if (savedDriver.empty()) unsetenv("SDL_AUDIODRIVER");
        else setenv("SDL_AUDIODRIVER", savedDriver.c_str(), 1);
        unsetenv("SDL_DISKAUDIOFILE");
    }
    std::string savedDriver;
    void waitMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

}  // namespace

TEST_F(MusicPlayback, NoDeviceMeansNoMusicAndNoError) {
    useDriver("no-such-driver");
    installBuiltinModuleStream();
    EXPECT_FALSE(openOutput(44100));
    startMusic(SongPosition::Opening);
    EXPECT_EQ(mixer.module, nullptr);
    restartMusic(SongPosition::BoutSetUp);
    EXPECT_EQ(mixer.module, nullptr);
    // The failure is remembered for that driver choice; another choice tries again.
    EXPECT_FALSE(openAudioDevice());
    useDriver("dummy");
    EXPECT_TRUE(openAudioDevice());
}

TEST_F(MusicPlayback, OutputNeedsTheModuleStream) {
    useDriver("dummy");
    installModuleStream(nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(openOutput(44100));
    installBuiltinModuleStream();
    EXPECT_TRUE(openOutput(44100));
    EXPECT_EQ(mixer.chunkFrames, 884);
}

TEST_F(MusicPlayback, SoundOffStartsNothing) {
    useDriver("dummy");
    setSoundOn(false);
    startMusic(SongPosition::Opening);
    EXPECT_EQ(mixer.module, nullptr);
    EXPECT_EQ(mixer.ring, nullptr);
}

// writeIndex belongs to the music thread while it runs; like the product,
// the test reads it only once stopPlayback has joined the thread. The ring
// stays attached, so the play position read after the stop is at least the
// one the thread last saw.
TEST_F(MusicPlayback, TheThreadKeepsTheRingAhead) {
    useDriver("dummy");
    ASSERT_GT(builtinModuleSize(), 0u);
    auto playChunkNow = [] {
        return static_cast<int>((musicRingPlayedBytes() / 4) % mixer.ringFrames) / mixer.chunkFrames;
    };
    startMusic(SongPosition::Opening);
    ASSERT_NE(mixer.module, nullptr);
    {
        // Two seconds are rendered up front, so the thread only renders the
        // chunks the device has already played; it may have begun by now.
        stopPlayback();
        int written = mixer.writeIndex;
        EXPECT_LE(written, playChunkNow() + 1) << "two seconds rendered up front";
    }
    // Every chunk the device has passed is rendered again: writeIndex
    // follows the play position. A machine busy with other work can starve
    // the thread for a moment, so it gets a few tries; one that never
    // renders, or never catches up, fails them all.
    int written = 0, behind = 0;
    for (int attempt = 0; attempt < 5; ++attempt) {
        startMusic(SongPosition::Opening);
        ASSERT_NE(mixer.module, nullptr);
        waitMs(300);
        stopPlayback();
        written = mixer.writeIndex;
        ASSERT_GT(musicRingPlayedBytes(), 0u);
        behind = (playChunkNow() - written + 100) % 100;
        if (written != 0 && behind <= 10) break;
    }
    EXPECT_NE(written, 0) << "the thread renders the chunks already played";
    EXPECT_LE(behind, 10);
}

// Restarts in quick succession, some before the new thread has run at
// all: a restart must never free what the music thread still reads (the
// sanitizer build turns any such read into a failure).
TEST_F(MusicPlayback, RestartsNeverRaceTheMusicThread) {
    useDriver("dummy");
    startMusic(SongPosition::Opening);
    for (int i = 0; i < 12; ++i) {
        restartMusic(i % 2 ? SongPosition::BoutSetUp : SongPosition::BoutDecided);
        ASSERT_NE(mixer.module, nullptr);
        if (i % 3 == 0) waitMs(7);
    }
    EXPECT_EQ(mixer.module->orderPosition, 6);
}

// A second start replaces the first music (the leak check of the sanitizer
// build sees a module left behind).
TEST_F(MusicPlayback, StartingAgainReplacesTheMusic) {
    useDriver("dummy");
    startMusic(SongPosition::Opening);
    ASSERT_NE(mixer.module, nullptr);
    startMusic(SongPosition::BoutSetUp);
    ASSERT_NE(mixer.module, nullptr);
    EXPECT_EQ(mixer.module->orderPosition, 6) << "two seconds into a long pattern";
}

// The device plays exactly what the mixer renders: the disk driver records
// it, and it matches an offline render of the same start.
TEST_F(MusicPlayback, TheDeviceStreamIsTheRenderedMusic) {
    std::string path = ::testing::TempDir() + "kelvanto_music_stream_" + std::to_string(getpid()) + ".raw";
    std::remove(path.c_str());
    useDriver("disk");
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    startMusic(SongPosition::Opening);
    ASSERT_NE(mixer.module, nullptr);
    waitMs(600);
    stopMusic();
    closeAudioDevice();

    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto* recorded = reinterpret_cast<const std::int16_t*>(bytes.data());
    std::size_t recordedFrames = bytes.size() / 4;
    ASSERT_GE(recordedFrames, 8192u) << "the driver recorded little or nothing";
    std::size_t frames = 8192;

    installBuiltinModuleStream();
    XmModule* module = loadModule("f.xm");
    ASSERT_NE(module, nullptr);
    std::vector<std::int16_t> offline(2 * frames);
    beginMusicRender(module, 3);
    renderMusicFrames(offline.data(), static_cast<int>(frames));
    // The device was already running, silent, while the first two seconds
    // were rendered; the notes fade in from silence too. Align the first
    // sound of each.
    auto firstSound = [](const std::int16_t* pcm, std::size_t n) {
        std::size_t k = 0;
        while (k < n && pcm[2 * k] == 0 && pcm[2 * k + 1] == 0) ++k;
        return k;
    };
    std::size_t lead = firstSound(offline.data(), frames);
    std::size_t recordedLead = firstSound(recorded, recordedFrames);
    ASSERT_LT(lead, 1000u);
    ASSERT_GE(recordedLead, lead);
    recorded += 2 * (recordedLead - lead);
    frames = std::min(frames, recordedFrames - (recordedLead - lead));
    ASSERT_GE(frames, 4096u);
    endMusicRender();
    releaseModule(module);
    std::size_t mismatches = 0;
    for (std::size_t i = 0; i < 2 * frames; ++i) mismatches += recorded[i] != offline[i];
    EXPECT_EQ(mismatches, 0u) << "of " << 2 * frames << " samples";
    std::remove(path.c_str());
}
