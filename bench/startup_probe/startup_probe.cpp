// Measures an X11 program that draws into a window it is given: the time
// from exec to its first presented frame, the processor time it took to get
// there, and, while it shows, its processor time per second, its frame rate
// and its peak resident memory. Every program gets the same window, made
// here, so a saver and xscreensaver's hacks are measured the same way: the
// X server's damage reports say when pixels arrive, whoever draws them.
//
//   kelvanto_startup_probe [--size WxH] [--show SECONDS] [--until-first]
//                          [--timeout SECONDS] -- PROGRAM ARGS...
//
// "{window}" in the arguments becomes the window's id (0x...). One line of
// key=value figures goes to stdout; the program's own output is discarded.
// PROBE_VERBOSE=1 prints every damage report to stderr as it comes.
//
// A program's first drawing may be a clear of the window (xscreensaver's
// hacks clear it twice before their first frame); a clear paints a single
// colour, so the first frame is the first update after which the window
// holds two colours.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct ProbeOptions {
    int width = 160, height = 90;
    double showSeconds = 10;
    double timeoutSeconds = 30;
    bool untilFirst = false;
    std::vector<std::string> command;
};

double nowSeconds() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

int usage(const char* why) {
    std::fprintf(stderr,
                 "kelvanto_startup_probe: %s\n"
                 "usage: kelvanto_startup_probe [--size WxH] [--show SECONDS] [--until-first] "
                 "[--timeout SECONDS] -- PROGRAM ARGS...\n",
                 why);
    return 2;
}

bool parseOptions(int argc, char** argv, ProbeOptions& options, const char** error) {
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--size" && hasValue) {
            if (std::sscanf(argv[++i], "%dx%d", &options.width, &options.height) != 2 || options.width <= 0 ||
                options.height <= 0) {
                *error = "--size takes WxH";
                return false;
            }
        } else if (arg == "--show" && hasValue) {
            options.showSeconds = std::atof(argv[++i]);
        } else if (arg == "--timeout" && hasValue) {
            options.timeoutSeconds = std::atof(argv[++i]);
        } else if (arg == "--until-first") {
            options.untilFirst = true;
        } else {
            *error = "unknown option or missing value";
            return false;
        }
    }
    for (++i; i < argc; ++i) options.command.push_back(argv[i]);
    if (options.command.empty()) {
        *error = "no program given";
        return false;
    }
    return true;
}

// The processor time of the whole process so far (all its threads, ended
// ones included), in seconds, at the kernel's clock-tick resolution.
double processCpuSeconds(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    FILE* file = std::fopen(path, "r");
    if (!file) return -1;
    char buffer[1024];
    size_t length = std::fread(buffer, 1, sizeof buffer - 1, file);
    std::fclose(file);
    buffer[length] = 0;
    const char* fields = std::strrchr(buffer, ')');  // the name may hold spaces
    if (!fields) return -1;
    unsigned long utime = 0, stime = 0;
    // Fields after the name: state ppid pgrp session tty tpgid flags minflt
    // cminflt majflt cmajflt utime stime.
    if (std::sscanf(fields + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) != 2)
        return -1;
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Whether the window shows more than one colour.
bool windowHasPicture(Display* display, Window window, int width, int height) {
    XImage* image = XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap);
    if (!image) return false;
    unsigned long first = XGetPixel(image, 0, 0);
    bool varied = false;
    for (int y = 0; y < height && !varied; y += 2)
        for (int x = 0; x < width && !varied; x += 2) varied = XGetPixel(image, x, y) != first;
    XDestroyImage(image);
    return varied;
}

int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

struct ProbeWindow {
    Display* display = nullptr;
    Window window = 0;
    int damageEvent = 0;
    Damage damage = 0;
};

bool openProbeWindow(const ProbeOptions& options, ProbeWindow& probe) {
    probe.display = XOpenDisplay(nullptr);
    if (!probe.display) return false;
    XSetErrorHandler(ignoreXErrors);
    int damageError = 0;
    if (!XDamageQueryExtension(probe.display, &probe.damageEvent, &damageError)) return false;
    int screen = DefaultScreen(probe.display);
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(probe.display, screen);
    attributes.event_mask = StructureNotifyMask | ExposureMask;
    probe.window = XCreateWindow(probe.display, RootWindow(probe.display, screen), 0, 0, options.width,
                                 options.height, 0, CopyFromParent, InputOutput, CopyFromParent,
                                 CWBackPixel | CWEventMask, &attributes);
    XStoreName(probe.display, probe.window, "startup probe");
    XMapWindow(probe.display, probe.window);
    XEvent event;
    do XNextEvent(probe.display, &event);
    while (event.type != MapNotify);
    XSync(probe.display, False);
    // Damage from here on is the program's.
    probe.damage = XDamageCreate(probe.display, probe.window, XDamageReportRawRectangles);
    XSync(probe.display, False);
    while (XPending(probe.display)) XNextEvent(probe.display, &event);
    return true;
}

pid_t startProgram(const ProbeOptions& options, Window window) {
    char id[32];
    std::snprintf(id, sizeof id, "0x%lx", static_cast<unsigned long>(window));
    std::vector<std::string> args = options.command;
    for (std::string& arg : args) {
        size_t at = arg.find("{window}");
        if (at != std::string::npos) arg.replace(at, 8, id);
    }
    pid_t pid = fork();
    if (pid != 0) return pid;
    int null = open("/dev/null", O_RDWR);
    dup2(null, 1);
    dup2(null, 2);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

struct DamageCount {
    int updates = 0;  // full-window updates seen
};

// Reads the waiting damage events; returns how many of them were
// full-window updates.
int readDamage(ProbeWindow& probe, const ProbeOptions& options, DamageCount& count) {
    int updates = 0;
    while (XPending(probe.display)) {
        XEvent event;
        XNextEvent(probe.display, &event);
        if (event.type != probe.damageEvent + XDamageNotify) continue;
        auto* damage = reinterpret_cast<XDamageNotifyEvent*>(&event);
        bool whole = damage->area.x == 0 && damage->area.y == 0 && damage->area.width >= options.width &&
                     damage->area.height >= options.height;
        if (whole) ++updates;
        if (std::getenv("PROBE_VERBOSE"))
            std::fprintf(stderr, "damage %.1f ms %dx%d+%d+%d picture %d\n", nowSeconds() * 1000, damage->area.width,
                         damage->area.height, damage->area.x, damage->area.y,
                         windowHasPicture(probe.display, probe.window, options.width, options.height));
    }
    count.updates += updates;
    return updates;
}

bool waitForEvents(Display* display, double untilSeconds) {
    double left = untilSeconds - nowSeconds();
    if (left <= 0) return false;
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(left * 1000) + 1);
    return true;
}

bool ended(pid_t pid, int* status) { return waitpid(pid, status, WNOHANG) == pid; }

double rusageSeconds(const rusage& usage) {
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

int finish(pid_t pid, int signal, rusage* usage) {
    kill(pid, signal);
    int status = 0;
    double deadline = nowSeconds() + 5;
    while (wait4(pid, &status, WNOHANG, usage) != pid) {
        if (nowSeconds() > deadline) {
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, usage);
            break;
        }
        usleep(2000);
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    ProbeOptions options;
    const char* error = nullptr;
    if (!parseOptions(argc, argv, options, &error)) return usage(error);
    ProbeWindow probe;
    if (!openProbeWindow(options, probe)) {
        std::fprintf(stderr, "kelvanto_startup_probe: no X display with the DAMAGE extension\n");
        return 1;
    }
    double start = nowSeconds();
    pid_t pid = startProgram(options, probe.window);
    if (pid < 0) return usage("cannot fork");

    DamageCount count;
    double first = 0;
    int status = 0;
    while (first == 0) {
        if (ended(pid, &status)) {
            std::printf("error=ended-before-first-frame status=%d\n", status);
            return 1;
        }
        if (!waitForEvents(probe.display, start + options.timeoutSeconds)) {
            finish(pid, SIGKILL, nullptr);
            std::printf("error=no-frame-within-%.0fs\n", options.timeoutSeconds);
            return 1;
        }
        if (readDamage(probe, options, count) == 0) continue;
        if (windowHasPicture(probe.display, probe.window, options.width, options.height)) first = nowSeconds();
    }
    double startupMs = (first - start) * 1000;
    if (options.untilFirst) {
        rusage usage{};
        finish(pid, SIGKILL, &usage);
        std::printf("startup_ms=%.1f startup_cpu_ms=%.1f\n", startupMs, rusageSeconds(usage) * 1000);
        return 0;
    }

    // Let start-up's last work settle before the show is measured.
    double settle = first + 1;
    while (waitForEvents(probe.display, settle)) readDamage(probe, options, count);
    double cpu0 = processCpuSeconds(pid), t0 = nowSeconds();
    int frames0 = count.updates;
    double showEnd = t0 + options.showSeconds;
    while (waitForEvents(probe.display, showEnd)) readDamage(probe, options, count);
    readDamage(probe, options, count);
    double cpu1 = processCpuSeconds(pid), t1 = nowSeconds();
    if (ended(pid, &status)) {
        std::printf("error=ended-during-show status=%d\n", status);
        return 1;
    }
    rusage usage{};
    finish(pid, SIGTERM, &usage);
    std::printf("startup_ms=%.1f cpu_per_s=%.3f fps=%.1f peak_rss_mb=%.1f\n", startupMs, (cpu1 - cpu0) / (t1 - t0),
                (count.updates - frames0) / (t1 - t0), usage.ru_maxrss / 1024.0);
    return 0;
}
