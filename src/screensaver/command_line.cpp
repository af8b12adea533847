/*
 * Turns the command line, plus an optional window id from the environment, into a filled Options
 * or an error message. parseOptions copies the arguments into a Parser and scans ahead for the one
 * mode that changes what --json means. It then feeds them one by one to argument(), which splits
 * off an inline value and looks the name up in two tables. setMode and option convert the values
 * and may consume following arguments through the shared index. Options may precede their mode, so
 * whether they fit it is checked only after the last argument.
 */
#include "screensaver/command_line.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <vector>

#include "settings/detail_levels.h"

namespace {

// Which options a mode accepts.
enum OptionBit : unsigned {
    // The bits serve twice: a mode's accepts mask lists what it allows, and Parser::given records
    // what was seen. --json has two bits because its two meanings belong to different modes.
    optTicks = 1u << 0, optSeed = 1u << 1, optSize = 1u << 2, optDetail = 1u << 3, optMod = 1u << 4,
    optJsonFile = 1u << 5, optJsonFlag = 1u << 6, optEvery = 1u << 7, optWav = 1u << 8, optOut = 1u << 9,
    optOrder = 1u << 10, optModule = 1u << 11, optSteps = 1u << 12, optFps = 1u << 13, optSound = 1u << 14,
    optMaxFps = 1u << 15, optMusicWav = 1u << 16, optSeconds = 1u << 17, optDumpFrame = 1u << 18,
};

// Also the accepted set when no mode word was given at all.
constexpr unsigned hostOptions = optSeed | optDetail | optMod | optFps | optSound | optMaxFps | optDumpFrame;
// Options that stand alone: option() refuses an inline value for these and never consumes the next
// argument.
constexpr unsigned flagOptions = optFps | optSound;
constexpr unsigned pictureOptions = optTicks | optSeed | optSize | optDetail | optMod;

// One spelling of a mode. Several spellings may share a RunMode, and error messages quote the
// spelling that was typed.
struct ModeWord {
    const char* word;
    RunMode mode;
    // False for --window and --idle-watch too, since setMode handles their optional argument
    // itself before it looks at this field.
    bool takesValue;  // the mode's own argument (FILE, DIR, TICKS, SECONDS, ID)
    // OptionBit mask; 0 means that any option given with the mode is an error.
    unsigned accepts;
};

const ModeWord modeWords[] = {
    {"/s", RunMode::Saver, false, hostOptions},
    {"-s", RunMode::Saver, false, hostOptions},
    {"/p", RunMode::Preview, true, hostOptions},
    {"-p", RunMode::Preview, true, hostOptions},
    // xscreensaver's hack options, in its one-dash and two-dash spellings.
    {"-window-id", RunMode::Preview, true, hostOptions},
    {"--window-id", RunMode::Preview, true, hostOptions},
    {"-root", RunMode::Root, false, hostOptions},
    {"--root", RunMode::Root, false, hostOptions},
    {"/c", RunMode::Configure, false, 0},
    {"-c", RunMode::Configure, false, 0},
    {"/a", RunMode::ChangePassword, false, 0},
    {"-a", RunMode::ChangePassword, false, 0},
    {"--window", RunMode::Window, false, hostOptions},
    // The shows it starts take the host options given with it.
    {"--idle-watch", RunMode::IdleWatch, false, hostOptions},
    {"--simulate", RunMode::Simulate, true, optSeed | optMod | optJsonFile},
    {"--screenshot", RunMode::Screenshot, true, pictureOptions},
    {"--frames", RunMode::Frames, true, pictureOptions | optEvery | optWav | optMusicWav},
    {"--record", RunMode::Record, true, optSeconds | optSeed | optSize | optDetail | optMod},
    {"--render-music", RunMode::RenderMusic, true, optOut | optOrder | optModule},
    {"--check-arena", RunMode::CheckArena, true, optJsonFlag | optSteps},
    {"--dump-textures", RunMode::DumpTextures, true, 0},
    {"--dump-effects", RunMode::DumpEffects, true, 0},
    {"--version", RunMode::Version, false, 0},
    // GNU tools' and xscreensaver hacks' spellings.
    {"--help", RunMode::Help, false, 0},
    {"-help", RunMode::Help, false, 0},
    {"-h", RunMode::Help, false, 0},
};

// One spelling of an option; spellings with the same bit behave alike, except that the name tells
// --sound from --no-sound.
struct OptionWord {
    const char* word;
    unsigned bit;
};

// Names must match exactly, so a one-dash form works only if it is listed. checkCombination
// reports the first entry with an offending bit: a refused -fps is named as --fps, because that
// comes earlier.
const OptionWord optionWords[] = {
    {"--ticks", optTicks}, {"--seed", optSeed},   {"--size", optSize},   {"--detail", optDetail},
    {"--mod", optMod},     {"--json", optJsonFile | optJsonFlag},         {"--every", optEvery},
    {"--wav", optWav},     {"--out", optOut},     {"--order", optOrder}, {"--module", optModule},
    {"--steps", optSteps}, {"--music-wav", optMusicWav}, {"--seconds", optSeconds},
    // The usual hack options for the host modes, also with one dash as
    // xscreensaver's own hacks take them.
    {"--fps", optFps},     {"-fps", optFps},      {"--sound", optSound}, {"-sound", optSound},
    {"--no-sound", optSound}, {"-no-sound", optSound}, {"-detail", optDetail}, {"-mod", optMod},
    {"--max-fps", optMaxFps}, {"-max-fps", optMaxFps}, {"--dump-frame", optDumpFrame},
};

// Windows hosts write the one-letter switches with '/' or '-' in either
// case and may append the window as "/p:123" or "/c:123".
std::string lowerSlashSwitch(const std::string& arg) {
    // Only the letter after the first character is lowered, so "/P:123" becomes "/p:123". Longer
    // dash words such as "-mod" pass unchanged, because their third character is not a colon.
    if (arg.size() < 2 || (arg[0] != '/' && arg[0] != '-')) return arg;
    if (arg[0] == '-' && arg.size() > 2 && arg[2] != ':') return arg;
    std::string head = arg.substr(0, 2);
    head[1] = static_cast<char>(std::tolower(static_cast<unsigned char>(head[1])));
    return head + arg.substr(2);
}

// Accepts the whole text or nothing, within low..high inclusive; value is left alone on failure.
// Decimal is the rule even with leading zeros, so "010" is 10, while "0x1F" is 31.
bool parseInteger(const std::string& text, long long low, long long high, long long& value) {
    if (text.empty()) return false;
    // strtoll reports overflow only through errno and never clears it, so an old error would
    // otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    // Window ids come as decimal or as 0x-prefixed hexadecimal (xscreensaver).
    bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    // strtoll would skip leading blanks and take a plus sign; this test refuses both.
    if (!hex && !std::isdigit(static_cast<unsigned char>(text[0])) && text[0] != '-') return false;
    long long v = std::strtoll(text.c_str(), &end, hex ? 16 : 10);
    // The end test refuses trailing text such as "12ab". It also catches a lone "-", where nothing
    // is converted and end stays at the start.
    if (errno != 0 || *end != '\0' || v < low || v > high) return false;
    value = v;
    return true;
}

// Takes non-negative values up to ten million, and leaves value alone on failure.
bool parseDouble(const std::string& text, double& value) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // Written as !(v >= 0) so that NaN, which strtod accepts as text and which fails every
    // comparison, is refused as well. The upper limit shuts out infinity.
    if (errno != 0 || *end != '\0' || !(v >= 0) || v > 1e7) return false;
    value = v;
    return true;
}

// Splits at the first 'x': "1280x720" gives 1280 and 720. Each side must lie in 1..16384.
bool parseSize(const std::string& text, int& width, int& height) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    long long w, h;
    if (!parseInteger(text.substr(0, x), 1, 16384, w) || !parseInteger(text.substr(x + 1), 1, 16384, h))
        return false;
    // Stored only once both halves have parsed, so a bad height never leaves a new width behind.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// A trial parse with the results thrown away. setMode uses it to decide whether the argument after
// --window belongs to it, so "--window --fps" leaves --fps to be read as an option.
bool looksLikeSize(const std::string& text) {
    int w, h;
    return parseSize(text, w, h);
}

// Both limits are allowed. setMode's error message spells the range out as text, so it has to
// change together with these constants.
bool parseIdleMinutes(const std::string& text, double& minutes) {
    double value;
    if (!parseDouble(text, value) || value < minIdleMinutes || value > maxIdleMinutes) return false;
    minutes = value;
    return true;
}

// Looks at the first character only, on purpose looser than parseIdleMinutes: "--idle-watch 5x" is
// claimed as minutes and reported as malformed minutes, not as an unknown option.
bool looksLikeNumber(const std::string& text) {
    return !text.empty() && (std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.');
}

// State of one parse. parseOptions initialises the members by position up to given, so moving or
// inserting fields there means changing that initialiser too.
struct Parser {
    std::vector<std::string> args;
    // Index of the first unread argument. The main loop steps past an argument before handling it,
    // so takeValue finds the one after it here.
    size_t next = 0;
    // The caller's object, written while parsing; after a failure it may hold the values read so
    // far.
    Options& options;
    ParseResult result;
    // Points into modeWords; null until a mode word is seen.
    const ModeWord* mode = nullptr;
    // OptionBit mask of the options seen so far, compared with the mode's accepts mask at the end.
    unsigned given = 0;
    bool optionsEnded = false;     // after "--"
    bool modeValuePending = false;  // the mode's own argument comes after "--"

    // Returns false so that callers can record the error and stop with a single return statement.
    bool fail(const std::string& message) {
        result.ok = false;
        result.error = message;
        return false;
    }

    // The value of an option: after "=" or the next argument.
    bool takeValue(const std::string& name, const std::string* inlineValue, std::string& value) {
        // A non-null pointer means a value was attached, even an empty one: "--mod=" yields an
        // empty string and does not reach for the next argument.
        if (inlineValue) {
            value = *inlineValue;
            return true;
        }
        if (next >= args.size()) return fail("missing value for " + name);
        // Taken whatever it looks like, so a value may begin with a dash.
        value = args[next++];
        return true;
    }

    bool number(const std::string& name, const std::string& text, long long low, long long high, long long& value) {
        if (!parseInteger(text, low, high, value)) return fail("malformed number for " + name + ": '" + text + "'");
        return true;
    }

    // Stores the mode's own argument where that mode expects it: a window id, ticks, seconds, or
    // by default a path. Both setMode and operand end here, so an argument after "--" gets the
    // same checks.
    bool modeValue(const ModeWord& word, const std::string& value) {
        long long n;
        switch (word.mode) {
        case RunMode::Preview:
            if (!number(word.word, value, 0, static_cast<long long>(UINT32_MAX), n)) return false;
            options.windowId = static_cast<std::uint64_t>(n);
            return true;
        case RunMode::Simulate:
            if (!number(word.word, value, 0, INT64_MAX, n)) return false;
            options.ticks = n;
            options.ticksGiven = true;
            return true;
        case RunMode::RenderMusic:
            if (!parseDouble(value, options.seconds)) return fail("malformed number for --render-music: '" + value + "'");
            return true;
        default:
            options.path = value;
            return true;
        }
    }

    bool setMode(const ModeWord& word, const std::string* inlineValue) {
        // xscreensaver's preview runs "--root --window-id ID": the window id wins.
        bool rootAndWindow = mode && ((mode->mode == RunMode::Root && word.mode == RunMode::Preview) ||
                                      (mode->mode == RunMode::Preview && word.mode == RunMode::Root));
        // Any other second mode word is an error, including the same one twice.
        if (mode && !rootAndWindow) return fail(std::string("more than one mode: ") + mode->word + " and " + word.word);
        // The window id came first, so the later root word is dropped and Preview stays. In the
        // opposite order the code below replaces Root with Preview.
        if (rootAndWindow && word.mode == RunMode::Root) {
            if (inlineValue) return fail(std::string(word.word) + " takes no value");
            return true;
        }
        mode = &word;
        options.mode = word.mode;
        if (word.mode == RunMode::Window) {
            // The size is optional: taken only when the next argument is one.
            std::string size;
            if (inlineValue) size = *inlineValue;
            else if (next < args.size() && looksLikeSize(args[next])) size = args[next++];
            // Empty means no size followed, or "--window=" was written; width and height then keep
            // their defaults.
            if (!size.empty()) {
                if (!parseSize(size, options.width, options.height))
                    return fail("malformed size for --window: '" + size + "'");
                options.sizeGiven = true;
            }
            return true;
        }
        if (word.mode == RunMode::IdleWatch) {
            // The minutes are optional too: a number right after the word.
            std::string minutes;
            if (inlineValue) minutes = *inlineValue;
            else if (next < args.size() && looksLikeNumber(args[next])) minutes = args[next++];
            if (!minutes.empty() && !parseIdleMinutes(minutes, options.idleMinutes))
                return fail("malformed minutes for --idle-watch: '" + minutes + "' (0.05 to 1440)");
            return true;
        }
        if (!word.takesValue) {
            if (inlineValue) return fail(std::string(word.word) + " takes no value");
            return true;
        }
        // "--check-arena -- -odd.kvd": the argument follows the end of the options.
        if (!inlineValue && next < args.size() && args[next] == "--") {
            // The "--" is not consumed here. The main loop reads it next and sets optionsEnded,
            // then operand() passes the following argument to modeValue.
            modeValuePending = true;
            return true;
        }
        std::string value;
        return takeValue(word.word, inlineValue, value) && modeValue(word, value);
    }

    // After "--" nothing is an option: only the mode's own argument may
    // come, whatever it looks like.
    bool operand(const std::string& arg) {
        // Also reached by a second argument after "--", since the first one cleared the flag.
        if (!modeValuePending) return fail("unexpected argument after --: " + arg);
        modeValuePending = false;
        return modeValue(*mode, arg);
    }

    bool option(const OptionWord& word, const std::string* inlineValue) {
        const std::string name = word.word;
        // Only the --json entry carries two bits. Just the bit of the meaning in use goes into
        // given, which lets checkCombination accept the flag for one mode and the file for the
        // other.
        if (word.bit == (optJsonFile | optJsonFlag)) {
            // --json is a flag for --check-arena and takes a file for --simulate.
            if (checkArenaAhead) {
                if (inlineValue) return fail("--json takes no value with --check-arena");
                options.json = true;
                given |= optJsonFlag;
                return true;
            }
            given |= optJsonFile;
            return takeValue(name, inlineValue, options.jsonFile);
        }
        given |= word.bit;
        if (word.bit & flagOptions) {
            if (inlineValue) return fail(name + " takes no value");
            if (word.bit == optFps) options.fps = true;
            else options.sound = name.find("no-") == std::string::npos ? 1 : 0;
            return true;
        }
        std::string value;
        if (!takeValue(name, inlineValue, value)) return false;
        long long n;
        // One bit is left at this point. The limits passed to number() also keep the narrowing
        // casts in range.
        switch (word.bit) {
        case optTicks:
            if (!number(name, value, 0, INT64_MAX, n)) return false;
            options.ticks = n;
            options.ticksGiven = true;
            return true;
        case optSeed:
            if (!number(name, value, 0, static_cast<long long>(UINT32_MAX), n)) return false;
            options.seed = static_cast<std::uint32_t>(n);
            options.seedGiven = true;
            return true;
        case optSize:
            if (!parseSize(value, options.width, options.height)) return fail("malformed size for --size: '" + value + "'");
            options.sizeGiven = true;
            return true;
        case optDetail:
            if (!number(name, value, 0, highestDetailLevel, n)) return false;
            options.detail = static_cast<int>(n);
            return true;
        case optMaxFps:
            if (!number(name, value, 0, maxFpsLimit, n)) return false;
            options.maxFps = static_cast<int>(n);
            return true;
        case optEvery:
            if (!number(name, value, 1, 1000000, n)) return false;
            options.every = static_cast<int>(n);
            return true;
        case optOrder:
            if (!number(name, value, 0, 255, n)) return false;
            options.order = static_cast<int>(n);
            return true;
        case optSteps:
            if (!number(name, value, 0, 100000000, n)) return false;
            options.steps = static_cast<int>(n);
            return true;
        case optSeconds:
            if (!parseDouble(value, options.seconds)) return fail("malformed number for " + name + ": '" + value + "'");
            options.secondsGiven = true;
            return true;
        // File names are stored as given, without a look at the file system.
        case optMod: options.modFile = value; return true;
        case optWav: options.wavFile = value; return true;
        case optMusicWav: options.musicWavFile = value; return true;
        case optOut: options.outFile = value; return true;
        case optModule: options.moduleFile = value; return true;
        case optDumpFrame: options.dumpFrameFile = value; return true;
        }
        return fail("unknown option: " + name);
    }

    bool argument(const std::string& raw) {
        if (optionsEnded) return operand(raw);
        // Marks the end of the options once; a later "--" goes to operand() like any other text.
        if (raw == "--") {
            optionsEnded = true;
            return true;
        }
        // Reading arg[0] below is fine even for an empty argument, as std::string yields a null
        // character there; such an argument ends as an unknown option.
        std::string arg = lowerSlashSwitch(raw);
        std::string name = arg, inlineValue;
        bool hasInline = false;
        size_t cut = std::string::npos;
        // Slash words split at a colon only, so "/p:123" becomes "/p" with the value "123".
        if (arg[0] == '/') {
            cut = arg.find(':');
        } else if (arg[0] == '-') {
            // An equals sign wins over a colon, so in "-mod=C:x" the value is "C:x". Two-dash
            // words never split at a colon.
            cut = arg.find('=');
            // -p:HWND and -c:HWND, as Windows hosts may write them.
            if (cut == std::string::npos && arg[1] != '-') cut = arg.find(':');
        }
        if (cut != std::string::npos) {
            name = arg.substr(0, cut);
            inlineValue = arg.substr(cut + 1);
            hasInline = true;
        }
        // Null says no value was attached, which differs from an attached empty one.
        const std::string* value = hasInline ? &inlineValue : nullptr;
        // The host hands /c the window the settings belong to.
        if ((name == "/c" || name == "-c") && hasInline) {
            long long owner;
            if (!parseInteger(inlineValue, 0, static_cast<long long>(UINT32_MAX), owner))
                return fail("malformed window for " + name + ": '" + inlineValue + "'");
            options.ownerWindow = static_cast<std::uint64_t>(owner);
            // The window is used up here; setMode would otherwise refuse it, because the settings
            // mode takes no value.
            value = nullptr;
        }
        for (const ModeWord& word : modeWords)
            if (name == word.word) return setMode(word, value);
        for (const OptionWord& word : optionWords)
            if (name == word.word) return option(word, value);
        return fail("unknown option: " + raw);
    }

    // Runs after all arguments, when the mode is known, so "--seed 5 --simulate 100" works in
    // either order.
    bool checkCombination() {
        if (modeValuePending) return fail(std::string("missing value for ") + mode->word);
        unsigned accepted = mode ? mode->accepts : hostOptions;
        for (const OptionWord& word : optionWords)
            if (given & word.bit & ~accepted)
                return fail(std::string(word.word) + " does not apply to " + (mode ? mode->word : "the saver"));
        if (options.mode == RunMode::Frames && !options.ticksGiven) return fail("--frames needs --ticks N");
        if (options.mode == RunMode::Record && !options.secondsGiven) return fail("--record needs --seconds S");
        // This test and the --out one look at the stored name, so an empty value such as "--out="
        // counts as not given.
        if (!options.musicWavFile.empty() && options.wavFile.empty()) return fail("--music-wav needs --wav FILE");
        if (options.mode == RunMode::RenderMusic && options.outFile.empty())
            return fail("--render-music needs --out FILE.wav");
        return true;
    }

    // The mode word decides what --json means, so find it before the rest.
    void findModeFirst() {
        for (const std::string& raw : args) {
            if (raw == "--") return;
            std::string name = raw.substr(0, raw.find('='));
            if (name == "--check-arena") {
                checkArenaAhead = true;
                return;
            }
        }
    }
    // Set before the main loop by findModeFirst and only read afterwards.
    bool checkArenaAhead = false;
};

}  // namespace

// Resets options first, so nothing from an earlier call survives. screensaverWindow may be null or
// empty, meaning there is none. The caller should use options only if the result is ok.
ParseResult parseOptions(int argc, const char* const* argv, const char* screensaverWindow, Options& options) {
    options = Options{};
    Parser parser{{}, 0, options, {}, nullptr, 0};
    // Starts at 1 to leave out the program name.
    for (int i = 1; i < argc; ++i) parser.args.push_back(argv[i]);
    parser.findModeFirst();
    while (parser.next < parser.args.size()) {
        const std::string arg = parser.args[parser.next++];
        if (!parser.argument(arg)) return parser.result;
    }
    // xscreensaver names its window in the environment; it decides where a
    // saver mode draws, whatever the arguments say.
    bool drawsAsSaver = options.mode == RunMode::Saver || options.mode == RunMode::Root || options.mode == RunMode::Preview;
    // Replaces a window id from the command line too. Other modes, such as --screenshot, ignore
    // the variable, even a malformed one.
    if (drawsAsSaver && screensaverWindow && screensaverWindow[0]) {
        long long id;
        if (!parseInteger(screensaverWindow, 0, static_cast<long long>(UINT32_MAX), id)) {
            parser.result.error = std::string("malformed XSCREENSAVER_WINDOW: '") + screensaverWindow + "'";
            return parser.result;
        }
        // parser.mode still names the typed word; the option check is unaffected, since the saver,
        // root and preview words all accept hostOptions.
        options.mode = RunMode::Preview;
        options.windowId = static_cast<std::uint64_t>(id);
    }
    if (!parser.checkCombination()) return parser.result;
    parser.result.ok = true;
    return parser.result;
}

// Returns a string literal, which the caller must not free. The ranges and defaults in it are
// plain text and have to be kept in step with the limits and tables above.
const char* usageText() {
    return "usage: kelvanto [/s | -s]                 full screen, ends on input\n"
           "       kelvanto /p ID | /p:ID | -window-id ID | -root   inside an X11 window\n"
           "         (also --window-id, --root; host modes take --detail 0-3, --sound, --no-sound,\n"
           "          --mod FILE, --fps, --max-fps N (0: the display's rate), --seed N and\n"
           "          --dump-frame FILE.png for this run only)\n"
           "       kelvanto /c | /c:HWND | -c         settings window\n"
           "       kelvanto /a                        (password change: nothing to do)\n"
           "       kelvanto --window [WxH]            desktop window (default 1280x720)\n"
           "       kelvanto --idle-watch [MINUTES]    full screen whenever the session is idle that long\n"
           "         (default 10; the host options given with it go to each show)\n"
           "       kelvanto --simulate TICKS [--seed N] [--mod FILE] [--json FILE]\n"
           "       kelvanto --screenshot FILE.png [--ticks N] [--seed N] [--size WxH] [--detail 0-3] [--mod FILE]\n"
           "       kelvanto --frames DIR --ticks N [--every K] [--wav FILE [--music-wav FILE]] [screenshot options]\n"
           "       kelvanto --record FILE.mp4|FILE.webm --seconds S [--size WxH] [--seed N] [--detail 0-3] [--mod FILE]\n"
           "       kelvanto --render-music SECONDS --out FILE.wav [--order POS] [--module FILE.xm]\n"
           "       kelvanto --check-arena FILE [--json] [--steps N]\n"
           "       kelvanto --dump-textures DIR\n"
           "       kelvanto --dump-effects DIR\n"
           "       kelvanto --version | --help | -help | -h\n"
           "Options take their value as '--name value' or '--name=value'; '--' ends the options\n"
           "(a mode's own argument may follow it: kelvanto --check-arena -- -odd.kvd).\n";
}
