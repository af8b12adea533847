/*
 * Runs the real Win32 settings window and works it from a second thread. showSettingsDialog blocks
 * the test thread in its message loop, while the driver started by runWith finds the window by
 * class name, reads its child controls and sends or posts messages to them. The driver is joined
 * before the result is returned, so what it recorded in the test's locals can then be checked. The
 * tests cover the layout, the rows reported for the different endings, a list with no selection
 * and a save that fails.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/settings_dialog.h"
#include "platform/settings_dialog_layout.h"

namespace {

using namespace settingsDialogLayout;

// The three selected rows are 2, 1 and 0, all different, so lists mixed up with one another would
// show in the checks.
SettingsWindowContent sampleContent() {
    SettingsWindowContent c;
    c.resolutionRows = {"DEFAULT RESOLUTION ***", "800x600 32bpp", "1024x768 32bpp"};
    c.resolutionRow = 2;
    c.detailRows = {"No Shadow", "2  Lights", "4  Lights", "12 Lights"};
    c.detailRow = 1;
    c.soundRows = {"SOUND OFF", "SOUND ON"};
    c.soundRow = 0;
    return c;
}

// Polls up to 500 times, 10 ms apart, so about five seconds, then gives null. Visibility is tested
// too because a window can be found by class after it is created but before it is shown.
HWND findSettingsWindow() {
    for (int i = 0; i < 500; ++i) {
        HWND w = FindWindowW(L"drelixcfg", nullptr);
        if (w && IsWindowVisible(w)) return w;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return nullptr;
}

std::string narrow(const wchar_t* text) {
    std::string out;
    for (; *text; ++text) out.push_back(static_cast<char>(*text));  // our texts are ASCII
    return out;
}

// For a child that was not found, window is null, the text empty and the rect all zero.
struct Child {
    HWND window;
    std::string text;
    RECT rect;  // in the parent's client pixels
};

// The nth child of a class, in creation order.
Child childOfClass(HWND parent, const wchar_t* className, int nth = 0) {
    HWND c = nullptr;
    // Passing the last match back in continues the search after it, and null starts at the first
    // child. With nth = 2 two matches are passed over and the third ends the loop; when the
    // matches run out, c is null.
    while ((c = FindWindowExW(parent, c, className, nullptr)) != nullptr)
        if (nth-- == 0) break;
    Child child{c, {}, {}};
    if (!c) return child;
    wchar_t buffer[256] = {};
    GetWindowTextW(c, buffer, 256);
    child.text = narrow(buffer);
    GetWindowRect(c, &child.rect);
    // A null source window means screen coordinates. The RECT is converted as two points, its top
    // left and bottom right corners, hence the count of 2.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&child.rect), 2);
    return child;
}

HWND button(HWND parent, const wchar_t* text) { return FindWindowExW(parent, nullptr, L"Button", text); }

// Sends the parent the notification a pressed button would, without moving the mouse. It is
// posted, so the driver does not wait for the handler, and a close posted later stays behind it in
// the queue.
void click(HWND window, HWND button) {
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// Shows the window on this thread while `drive` works it from another, as
// a user would from outside the message loop.
SettingsDialogResult runWith(const SettingsWindowContent& content, std::function<void(HWND)> drive,
                             SettingsSaver save = nullptr) {
    std::thread driver([&] {
        HWND w = findSettingsWindow();
        if (!w) return;
        drive(w);
        // Whatever the checks found, the window must end; after a click
        // this close is the message the loop drops.
        PostMessageW(w, WM_CLOSE, 0, 0);
    });
    // Messages the driver sends with SendMessageW are answered from inside this call, which is why
    // the window and its driver need separate threads.
    SettingsDialogResult result = showSettingsDialog("Configure Kelvanto Dreams Screensaver", content, nullptr, save);
    // The driver holds references to this function's parameters and to the caller's locals, so it
    // must end before either goes away.
    driver.join();
    return result;
}

// Reads the rows back from the control itself. LB_GETTEXT is given no buffer size, so a row must
// fit in 128 characters with its terminator.
std::vector<std::string> rows(HWND list) {
    std::vector<std::string> out;
    int n = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        wchar_t text[128] = {};
        SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        out.push_back(narrow(text));
    }
    return out;
}

// Gives -1 (LB_ERR) when no row is selected.
int selection(HWND list) { return static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0)); }

}  // namespace

TEST(SettingsDialogWin32, LooksAndIsLaidOutAsTheSettingsWindow) {
    ASSERT_TRUE(settingsDialogAvailable());
    SettingsDialogResult result = runWith(sampleContent(), [](HWND w) {
        RECT client;
        GetClientRect(w, &client);
        EXPECT_EQ(client.right, clientWidth);
        EXPECT_EQ(client.bottom, clientHeight);
        LONG style = GetWindowLongW(w, GWL_STYLE);
        EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX), WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
        EXPECT_EQ(style & (WS_THICKFRAME | WS_MAXIMIZEBOX), 0) << "neither resizable nor maximisable";
        EXPECT_TRUE(GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_APPWINDOW);
        LOGBRUSH brush = {};
        // The window class holds only a brush handle; GetObjectW fills in the description that
        // carries its colour.
        GetObjectW(reinterpret_cast<HBRUSH>(GetClassLongPtrW(w, GCLP_HBRBACKGROUND)), sizeof brush, &brush);
        EXPECT_EQ(brush.lbColor, RGB(0xC0, 0xC0, 0xD0));

        // nth counts within one window class, so {Button, 2} is the third button whatever other
        // controls lie between.
        struct Expected {
            const wchar_t* className;
            int nth;
            const char* text;
            Rect rect;
        };
        const Expected controls[] = {
            {L"Edit", 0, "System Settings", headingRect},  {L"ListBox", 0, "drivers", resolutionRect},
            {L"ListBox", 1, "drivers", detailRect},        {L"ListBox", 2, "sound", soundRect},
            {L"Button", 0, "SAVE SETTINGS", saveRect},     {L"Button", 1, "CANCEL", cancelRect},
            {L"Button", 2, "LOAD ARENA MOD...", modButtonRect}, {L"Button", 3, "DEFAULT RING", defaultRingRect},
        };
        for (const Expected& e : controls) {
            SCOPED_TRACE(e.text);
            Child c = childOfClass(w, e.className, e.nth);
            // A failed ASSERT returns from this lambda only; runWith then still posts the close,
            // so the window ends and the test goes on to its last checks.
            ASSERT_NE(c.window, nullptr);
            EXPECT_EQ(c.text, e.text);
            EXPECT_EQ(c.rect.left, e.rect.x);
            EXPECT_EQ(c.rect.top, e.rect.y);
            EXPECT_EQ(c.rect.right - c.rect.left, e.rect.width);
            EXPECT_EQ(c.rect.bottom - c.rect.top, e.rect.height);
        }
        EXPECT_EQ(rows(childOfClass(w, L"ListBox", 0).window), sampleContent().resolutionRows);
        EXPECT_EQ(rows(childOfClass(w, L"ListBox", 1).window), sampleContent().detailRows);
        EXPECT_EQ(rows(childOfClass(w, L"ListBox", 2).window), sampleContent().soundRows);
        PostMessageW(w, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(result.outcome, SettingsDialogOutcome::Closed);
    EXPECT_FALSE(result.arenaChanged);
}

TEST(SettingsDialogWin32, ReportsTheRowsAndHowItEnded) {
    struct Case {
        const char* name;
        const wchar_t* button;  // nullptr: the close box
        SettingsDialogOutcome outcome;
        bool arenaChanged;
    };
    const Case cases[] = {
        {"save", L"SAVE SETTINGS", SettingsDialogOutcome::Saved, false},
        {"cancel", L"CANCEL", SettingsDialogOutcome::Cancelled, false},
        {"close box", nullptr, SettingsDialogOutcome::Closed, false},
        {"default ring", L"DEFAULT RING", SettingsDialogOutcome::Saved, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsWindowContent content = sampleContent();
        content.arenaMod = "C:\\mods\\pillars.kvd";
        // -2 is neither a row nor the -1 of an empty selection, so it remains only if the driver
        // never got as far as reading the lists.
        int preselected[3] = {-2, -2, -2};
        SettingsDialogResult result = runWith(content, [&](HWND w) {
            HWND lists[3] = {childOfClass(w, L"ListBox", 0).window, childOfClass(w, L"ListBox", 1).window,
                             childOfClass(w, L"ListBox", 2).window};
            for (int i = 0; i < 3; ++i) preselected[i] = selection(lists[i]);
            EXPECT_EQ(childOfClass(w, L"Static").text, "Arena: C:\\mods\\pillars.kvd") << "the arena in use";
            // The new rows 1, 3 and 1 all differ from the preselected 2, 1 and 0. LB_SETCURSEL
            // raises no LBN_SELCHANGE, so the dialog has to pick these rows up without that
            // notification.
            SendMessageW(lists[0], LB_SETCURSEL, 1, 0);
            SendMessageW(lists[1], LB_SETCURSEL, 3, 0);
            SendMessageW(lists[2], LB_SETCURSEL, 1, 0);
            if (c.button) click(w, button(w, c.button));
            else PostMessageW(w, WM_CLOSE, 0, 0);
        });
        EXPECT_EQ(preselected[0], 2);
        EXPECT_EQ(preselected[1], 1);
        EXPECT_EQ(preselected[2], 0);
        EXPECT_EQ(result.outcome, c.outcome);
        // The rows are expected whichever way the window ended, also after a cancel or the close
        // box.
        EXPECT_EQ(result.resolutionRow, 1);
        EXPECT_EQ(result.detailRow, 3);
        EXPECT_EQ(result.soundRow, 1);
        EXPECT_EQ(result.arenaChanged, c.arenaChanged);
        // An empty path together with arenaChanged stands for the default ring.
        if (c.arenaChanged) { EXPECT_EQ(result.arenaMod, ""); }
    }
}

TEST(SettingsDialogWin32, AListWithoutASelectionReportsNoRow) {
    SettingsWindowContent content = sampleContent();
    content.detailRow = -1;  // a stored detail outside the list
    SettingsDialogResult result =
        runWith(content, [](HWND w) { click(w, button(w, L"SAVE SETTINGS")); });
    EXPECT_EQ(result.outcome, SettingsDialogOutcome::Saved);
    EXPECT_EQ(result.detailRow, -1);
    EXPECT_EQ(result.resolutionRow, 2);
}

namespace {

// Kept outside the saver so that the test can reset it and the driver can read it. The saver
// answers with the text of the failure, or an empty string once the choice is stored: the first
// call fails, the second succeeds.
int saveAttempts = 0;
std::string failFirstSave(const SettingsDialogResult&) {
    return ++saveAttempts == 1 ? "Cannot save the settings: HKEY_CURRENT_USER\\Software\\Drelix\\Kelvanto\\configf cannot be written."
                               : std::string();
}

}  // namespace

// The window closes with a save only once the choice is stored; until then
// it shows what failed and stays open.
TEST(SettingsDialogWin32, AFailedSaveKeepsTheWindowOpenAndSaysWhy) {
    saveAttempts = 0;
    bool openAfterFailure = false;
    std::string shown;
    SettingsDialogResult result = runWith(
        sampleContent(),
        [&](HWND w) {
            // Sent, not posted as in click: the call returns only after the window has handled the
            // command and tried to save, so the next two lines see the outcome of that attempt.
            SendMessageW(w, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                         reinterpret_cast<LPARAM>(button(w, L"SAVE SETTINGS")));
            openAfterFailure = IsWindowVisible(w) && saveAttempts == 1;
            // The second static control carries the failure text; the first is the arena line.
            shown = childOfClass(w, L"Static", 1).text;
            click(w, button(w, L"SAVE SETTINGS"));
        },
        failFirstSave);
    EXPECT_TRUE(openAfterFailure);
    EXPECT_EQ(shown, "Cannot save the settings: HKEY_CURRENT_USER\\Software\\Drelix\\Kelvanto\\configf cannot be written.");
    EXPECT_EQ(saveAttempts, 2);
    EXPECT_EQ(result.outcome, SettingsDialogOutcome::Saved);
}
