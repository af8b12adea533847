/*
 * Takes a screenshot in three steps that may run on different threads, then tells the user how it
 * went. requestScreenshot moves the stage from idle to asked, captureScreenshot copies the frame
 * and moves it to copied, and saveCapturedScreenshot writes the file and returns it to idle. Each
 * step does nothing unless the stage is the one it waits for. The outcome is kept apart from the
 * stage, under its own lock, for drawScreenshotNotice to show for a few seconds.
 */
#include "screensaver/screenshot_key.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/clock.h"
#include "platform/image_file.h"
#include "platform/new_file.h"
#include "platform/paths.h"
#include "platform/render_device.h"
#include "render/device.h"
#include "screensaver/corner_text.h"

namespace {

// The same second twice, and again: beyond this many the folder is full
// of our pictures of that second, and something else is wrong.
constexpr int maxAttempts = 100;
constexpr std::uint32_t noticeMs = 4000;
constexpr std::uint32_t noticeColour = 0xFFFFFFFFu;

enum Stage : int { idle, asked, copied };

// The frame travels from the game thread to the pump's thread: the stage
// hands it over (release on one side, acquire on the other), so the pixels
// are only ever touched by one thread at a time.
std::atomic<int> stage{idle};
// Touched by captureScreenshot only while the stage is asked, and by saveCapturedScreenshot only
// while it is copied.
std::vector<std::uint32_t> framePixels;
int frameWidth = 0, frameHeight = 0;
std::tm askedAt{};

std::mutex noticeLock;
std::string noticeText;  // the path, or why there is none
bool noticeFailed = false;
std::uint32_t noticeFromMs = 0;
bool noticeShown = false;

std::string homeDirectory() {
    const char* home = std::getenv("HOME");
    // An empty HOME counts as none, so the notice leaves the path unshortened.
    return home && home[0] ? home : "";
}

void showNotice(const std::string& text, bool failed) {
    std::lock_guard<std::mutex> hold(noticeLock);
    noticeText = text;
    noticeFailed = failed;
    noticeFromMs = millisecondClock();
    noticeShown = true;
}

// Windows folders read best with their own separator.
char separatorFor(const std::string& directory) {
    // A backslash is used only when the path has no forward slash at all; a mixed path gets "/".
    return directory.find('\\') != std::string::npos && directory.find('/') == std::string::npos ? '\\' : '/';
}

}  // namespace

std::string screenshotFileName(const std::tm& when, int attempt) {
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H-%M-%S", &when);
    std::string name = std::string("kelvanto-") + stamp;
    // The first name carries no number; the second try for the same second ends in "-2.png".
    if (attempt > 1) name += "-" + std::to_string(attempt);
    return name + ".png";
}

ScreenshotSaved saveScreenshot(const std::string& directory, const std::tm& when, const std::uint32_t* pixels,
                               int width, int height) {
    ScreenshotSaved saved;
    if (directory.empty()) {
        saved.reason = "there is no pictures folder (no home directory)";
        return saved;
    }
    if (!makeDirectories(directory)) {
        saved.reason = "cannot make the folder " + directory;
        return saved;
    }
    for (int attempt = 1; attempt <= maxAttempts; ++attempt) {
        std::string path = directory + separatorFor(directory) + screenshotFileName(when, attempt);
        std::FILE* file = nullptr;
        NewFileStatus status = createNewFile(path, &file, &saved.reason);
        // Only a taken name leads to another try; any other failure would most likely repeat, so
        // it ends the search.
        if (status == NewFileStatus::exists) continue;
        if (status == NewFileStatus::failed) {
            saved.reason = "cannot write " + path + ": " + saved.reason;
            return saved;
        }
        if (!writePngToStream(file, pixels, width, height, false)) {
            // Without this a broken picture would stay in the folder and keep its name taken.
            std::remove(path.c_str());
            saved.reason = "cannot write " + path;
            return saved;
        }
        saved.ok = true;
        saved.path = path;
        return saved;
    }
    saved.reason = "every name for this second is taken in " + directory;
    return saved;
}

std::string screenshotNotice(const std::string& path, const std::string& home, int columns) {
    std::string shown = path;
    // The slash is part of the comparison, so with home "/home/ann" the path "/home/ann/a.png"
    // becomes "~/a.png" while "/home/anna/a.png" stays whole.
    if (!home.empty() && path.compare(0, home.size() + 1, home + "/") == 0) shown = "~" + path.substr(home.size());
    std::string whole = "Screenshot saved: " + shown;
    if (static_cast<int>(whole.size()) <= columns) return whole;
    std::size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string brief = "Saved " + name;
    if (static_cast<int>(brief.size()) <= columns) return brief;
    // Empty means that not even the bare file name fits; the caller then draws nothing.
    return {};
}

void requestScreenshot() {
    int expected = idle;
    // Succeeds only from idle, so a press while an earlier picture is still under way is dropped,
    // not queued.
    if (!stage.compare_exchange_strong(expected, asked)) return;
    // Named for the moment of the press, which is the moment the user chose.
    std::time_t now = std::time(nullptr);
    if (std::tm* local = std::localtime(&now)) askedAt = *local;
}

void captureScreenshot() {
    if (stage.load(std::memory_order_acquire) != asked) return;
    framePixels.resize(static_cast<std::size_t>(deviceWidth) * deviceHeight);
    frameWidth = deviceWidth;
    frameHeight = deviceHeight;
    // A zero size marks a failed read. The stage still moves on, so that the saving side can
    // report the failure and free the stage for the next request.
    if (!readFrame(framePixels.data())) frameWidth = frameHeight = 0;
    stage.store(copied, std::memory_order_release);
}

void saveCapturedScreenshot() {
    if (stage.load(std::memory_order_acquire) != copied) return;
    ScreenshotSaved saved;
    if (frameWidth > 0 && frameHeight > 0)
        saved = saveScreenshot(picturesDirectory(), askedAt, framePixels.data(), frameWidth, frameHeight);
    else saved.reason = "the frame could not be read back";
    // Hands the buffers back, so nothing after this may read the pixels, the size or askedAt; the
    // messages below use only the local result.
    stage.store(idle, std::memory_order_release);
    if (saved.ok) {
        std::fprintf(stderr, "kelvanto: screenshot saved as %s\n", saved.path.c_str());
        showNotice(saved.path, false);
    } else {
        std::fprintf(stderr, "kelvanto: screenshot not saved: %s\n", saved.reason.c_str());
        showNotice(saved.reason, true);
    }
}

void drawScreenshotNotice(std::uint32_t nowMs, int columnsTaken) {
    std::string shown;
    bool failed = false;
    {
        // Held just long enough to copy the text, so that showNotice need not wait for the
        // drawing.
        std::lock_guard<std::mutex> hold(noticeLock);
        if (!noticeShown) return;
        // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFF00 to 0x00000100 is
        // 512 ms.
        if (nowMs - noticeFromMs >= noticeMs) {
            noticeShown = false;
            return;
        }
        shown = noticeText;
        failed = noticeFailed;
    }
    int columns = cornerTextColumns() - columnsTaken;
    std::string text =
        failed ? "Screenshot not saved (see the terminal)" : screenshotNotice(shown, homeDirectory(), columns);
    // Failure texts shrink in two steps, and a text that still does not fit is left out rather
    // than cut.
    if (failed && static_cast<int>(text.size()) > columns) text = "Screenshot not saved";
    if (static_cast<int>(text.size()) > columns) text.clear();
    if (!text.empty()) drawCornerText(text.c_str(), Corner::TopRight, 1, noticeColour);
}
