#include "screensaver/progress_bar.h"

#include <cstdio>

#include "platform/clock.h"
#include "platform/terminal.h"

namespace {

constexpr std::uint32_t redrawMs = 100;
constexpr int narrowestBar = 10, widestBar = 50;
// 9999 hours: beyond it the figure says nothing anyway.
constexpr std::int64_t longestShownMs = 9999LL * 3600 * 1000;

// " 0:07", "12:34", "1:02:03": five characters at least, so the bar keeps
// its width while the figures change.
std::string clockText(std::int64_t ms) {
    std::int64_t seconds = ms / 1000;
    char text[32];
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                      static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    else
        std::snprintf(text, sizeof text, "%2lld:%02lld", static_cast<long long>(seconds / 60),
                      static_cast<long long>(seconds % 60));
    return text;
}

void draw(ProgressBar& bar, std::uint32_t nowMs) {
    bar.lastDrawMs = nowMs;
    std::string line = progressLine(bar.done, bar.total, static_cast<std::uint32_t>(nowMs - bar.startMs), bar.columns);
    // Blanks over the rest of a longer earlier line; no escape sequences,
    // so every console shows it alike.
    std::size_t length = line.size();
    if (length < bar.lastLength) line.append(bar.lastLength - length, ' ');
    bar.lastLength = length;
    std::fprintf(stderr, "\r%s", line.c_str());
    std::fflush(stderr);
}

}  // namespace

std::string progressLine(std::int64_t done, std::int64_t total, std::int64_t elapsedMs, int columns) {
    if (total <= 0) total = 1;
    if (done < 0) done = 0;
    if (done > total) done = total;
    if (elapsedMs < 0) elapsedMs = 0;
    int percent = static_cast<int>(done * 100 / total);
    std::string left = "--:--";
    if (done > 0) {
        // In double: elapsed times remaining overflows 64 bits on long runs.
        double leftMs = static_cast<double>(elapsedMs) * static_cast<double>(total - done) / static_cast<double>(done);
        left = clockText(leftMs < longestShownMs ? static_cast<std::int64_t>(leftMs) : longestShownMs);
    }
    char head[8];
    std::snprintf(head, sizeof head, "%3d%%", percent);
    std::string tail = "  " + clockText(elapsedMs) + " elapsed  " + left + " left";
    // The percent (4), " [" and "]" around the bar, the times.
    int room = columns - 1 - 7 - static_cast<int>(tail.size());
    std::string line;
    if (room >= narrowestBar) {
        int width = room < widestBar ? room : widestBar;
        int filled = static_cast<int>(done * width / total);
        line = head + std::string(" [") + std::string(static_cast<std::size_t>(filled), '#') +
               std::string(static_cast<std::size_t>(width - filled), '.') + "]" + tail;
    } else {
        line = head + tail;
        // A very narrow terminal keeps what fits, the percent at least.
        std::size_t fits = columns - 1 > 4 ? static_cast<std::size_t>(columns - 1) : 4;
        if (line.size() > fits) line.resize(fits);
    }
    return line;
}

void beginProgress(ProgressBar& bar, std::int64_t total) {
    bar = ProgressBar{};
    if (total <= 0 || !stderrIsTerminal()) return;
    bar.shown = true;
    bar.total = total;
    int columns = stderrColumns();
    bar.columns = columns > 0 ? columns : 80;
    bar.startMs = millisecondClock();
    draw(bar, bar.startMs);
}

void advanceProgress(ProgressBar& bar, std::int64_t done) {
    if (!bar.shown) return;
    bar.done = done;
    std::uint32_t now = millisecondClock();
    if (now - bar.lastDrawMs >= redrawMs) draw(bar, now);
}

void endProgress(ProgressBar& bar) {
    if (!bar.shown) return;
    draw(bar, millisecondClock());
    std::fputc('\n', stderr);
    std::fflush(stderr);
    bar.shown = false;
}
