#pragma once
// The parsed command line of `kelvanto` (the contract is in the README's
// command-line section). Filled by parseOptions; read by the host modes and
// the headless tools.
#include <cstdint>
#include <string>

enum class RunMode {
    Saver,         // kelvanto, /s, -s: full screen, ends on input
    Preview,       // /p ID, -window-id ID, XSCREENSAVER_WINDOW: inside a foreign window
    Root,          // -root: on the X11 root window
    Configure,     // /c, /c:HWND, -c: the settings window
    ChangePassword,  // /a: the host's password change, which has nothing to do here
    Window,        // --window [WxH]: a normal desktop window
    IdleWatch,     // --idle-watch [MINUTES]: starts the full-screen show whenever the session goes idle
    Simulate,      // --simulate TICKS
    Screenshot,    // --screenshot FILE.png
    Frames,        // --frames DIR --ticks N
    Record,        // --record FILE.mp4 --seconds S
    RenderMusic,   // --render-music SECONDS --out FILE.wav
    CheckArena,    // --check-arena FILE
    DumpTextures,  // --dump-textures DIR
    DumpEffects,   // --dump-effects DIR
    Version,
    Help,
};

// The highest --max-fps taken; above any display's rate, so it never limits.
constexpr int maxFpsLimit = 1000;

// --idle-watch: the minutes of no input before the show starts. A fraction
// of a minute is taken (a test waits seconds, not minutes); a day at most.
constexpr double defaultIdleMinutes = 10;
constexpr double minIdleMinutes = 0.05;
constexpr double maxIdleMinutes = 1440;

struct Options {
    RunMode mode = RunMode::Saver;
    std::uint64_t windowId = 0;  // Preview: the window to draw into
    std::uint64_t ownerWindow = 0;  // Configure: the window the settings belong to
    int width = 1280, height = 720;  // --window WxH, --size WxH
    bool sizeGiven = false;
    std::int64_t ticks = 0;      // --simulate TICKS, --ticks N
    bool ticksGiven = false;
    bool seedGiven = false;
    std::uint32_t seed = 0;      // --seed N: the millisecond clock reading to derive the seeds from
    int detail = -1;             // --detail 0-3; -1 keeps the stored setting
    int sound = -1;              // --sound 1, --no-sound 0; -1 keeps the stored setting
    bool fps = false;            // --fps: the frame-rate overlay
    int maxFps = 0;              // --max-fps N: frames drawn a second at most; 0 = the display's rate
    double idleMinutes = defaultIdleMinutes;  // --idle-watch [MINUTES]
    std::string dumpFrameFile;   // --dump-frame FILE.png: the drawn picture, renewed about once a second
    int every = 4;               // --frames: every K-th rendered frame
    int order = 3;               // --render-music --order POS
    double seconds = 0;          // --render-music SECONDS, --record --seconds S
    bool secondsGiven = false;
    int steps = 0;               // --check-arena --steps N
    bool json = false;           // --check-arena --json
    std::string modFile;         // --mod FILE
    std::string jsonFile;        // --simulate --json FILE ("" = stdout)
    std::string path;            // the mode's own FILE or DIR argument
    std::string outFile;         // --out FILE.wav
    std::string wavFile;         // --frames --wav FILE
    std::string musicWavFile;    // --frames --music-wav FILE: the music alone
    std::string moduleFile;      // --render-music --module FILE.xm
};
