#pragma once
// The saver's start-up, in its fixed order, on the thread that opened the
// window; and the game thread that runs the loop afterwards.
#include <cstdint>

#include "shell/bout_frame.h"

// The run's choices as the settings applied them (with the run's own
// overrides), and its seed.
struct StartupOptions {
    bool seedGiven = false;
    std::uint32_t seedClock = 0;  // the millisecond reading the session seeds derive from
    int width = 0, height = 0;    // the back buffer; 0 x 0 is the desktop's size
    FrameDetail detail;
    bool soundOn = true;
    // A run with sound plays it only while it holds the user's one
    // soundtrack (platform/sound_claim.h), and takes the sound over when
    // the instance that held it ends.
    bool shareSoundtrack = false;
};

enum class StartupResult { Ok, NoDevice };

// Begins the start-up's work that needs no window or device (the texture
// images on worker threads, then their finished pixels and the glyph
// atlas's on another), so it runs while the host opens its window.
// Optional: runStartup does all of it in order when this was not called.
void prepareStartup();
// Waits for that work; startGame does. A host that gives up before it
// (no window) calls it before leaving, so no thread outlives the run.
void awaitPreparation();

// Device, sound, music, then startGame. Nothing after a failed step has run.
StartupResult runStartup(const StartupOptions& options);
// One line for the user about a failed start-up.
const char* startupFailureText(StartupResult result);

// The second half: seeds, textures and glyphs, buffers and projection,
// scratch bodies, bout clock, the first bout.
void startGame(std::uint32_t seedClock);

// Starts the game thread (8 MiB of stack) with the context moved to it.
// `steps` (null: liveTickSteps) are the calls of each tick; a host may put
// its own frame presentation in place of renderFrame.
struct TickSteps;
bool startGameThread(const TickSteps* steps = nullptr);
// The tick the game thread simulated last (or is simulating now): read
// from the game thread itself, by the tick's own steps.
std::int64_t gameThreadTick();
// Asks the game thread to stop after its current pass and waits for it;
// the context comes back to the calling thread.
void stopGameThread();

constexpr unsigned long gameThreadStackBytes = 8388608;
