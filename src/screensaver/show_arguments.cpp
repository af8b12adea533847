/*
 * Turns the watcher's parsed options back into separate argument strings, led by /s, leaving out
 * those that were not set.
 */
#include "screensaver/show_arguments.h"

std::vector<std::string> showArguments(const Options& options) {
    std::vector<std::string> args = {"/s"};
    // Zero counts as set here and for sound: detail 0 gives --detail 0, sound 0 gives --no-sound;
    // a negative value adds nothing.
    if (options.detail >= 0) args.insert(args.end(), {"--detail", std::to_string(options.detail)});
    if (options.sound >= 0) args.push_back(options.sound ? "--sound" : "--no-sound");
    if (!options.modFile.empty()) args.insert(args.end(), {"--mod", options.modFile});
    if (options.fps) args.push_back("--fps");
    if (options.maxFps > 0) args.insert(args.end(), {"--max-fps", std::to_string(options.maxFps)});
    if (options.seedGiven) args.insert(args.end(), {"--seed", std::to_string(options.seed)});
    if (!options.dumpFrameFile.empty()) args.insert(args.end(), {"--dump-frame", options.dumpFrameFile});
    return args;
}
