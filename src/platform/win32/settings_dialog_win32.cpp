// The settings window as a plain Win32 window of class "drelixcfg" with
// list boxes and push buttons. It is no dialog resource, but the message
// loop passes keys through IsDialogMessage, so Tab, Enter and Esc behave
// as they do in every dialog.
#include "platform/settings_dialog.h"

#include <windows.h>
#include <commdlg.h>

#include <atomic>
#include <cwchar>
#include <vector>

#include "platform/paths.h"
#include "platform/process.h"
#include "platform/win32/utf8.h"
#include "platform/win32/window_state.h"
#include "platform/settings_dialog_layout.h"

namespace {

using namespace settingsDialogLayout;

// IDOK and IDCANCEL are what IsDialogMessage sends for Enter and Esc.
enum ControlId { saveId = IDOK, cancelId = IDCANCEL, modId = 100, defaultRingId, resolutionId, detailId, soundId };

const wchar_t* const className = L"drelixcfg";
const COLORREF backgroundColour = RGB(0xC0, 0xC0, 0xD0);

struct Dialog {
    HWND window = nullptr;
    HWND resolutionList = nullptr, detailList = nullptr, soundList = nullptr, arenaLabel = nullptr, status = nullptr;
    HBRUSH background = nullptr;
    ReadArenaMod readMod = nullptr;
    SettingsSaver save = nullptr;
    std::string arenaMod;  // the mod in use when the window opened
    SettingsDialogResult result{SettingsDialogOutcome::Closed, -1, -1, -1, false, {}};
    bool finished = false;
};

Dialog* active = nullptr;  // the one window open; its procedure has no other way in
std::atomic<HWND> openSettingsWindow{nullptr};  // for an end request from another thread

std::wstring widen(const std::string& text) {
    std::vector<wchar_t> wide(text.size() + 1);
    widenUtf8(text.c_str(), wide.data(), static_cast<int>(wide.size()));
    return wide.data();
}


HWND makeChild(Dialog& d, const wchar_t* cls, const wchar_t* text, DWORD style, Rect r, int id) {
    HWND child = CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, r.x, r.y, r.width, r.height, d.window,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    return child;
}

HWND makeList(Dialog& d, const wchar_t* name, Rect r, int id, const std::vector<std::string>& rows, int selected) {
    // No integral height: the list keeps the size it is given.
    HWND list = makeChild(d, L"LISTBOX", name, WS_VSCROLL | WS_BORDER | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                          r, id);
    for (const std::string& row : rows) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(widen(row).c_str()));
    if (selected >= 0 && selected < static_cast<int>(rows.size())) SendMessageW(list, LB_SETCURSEL, selected, 0);
    return list;
}

int selectedRow(HWND list) {
    LRESULT row = SendMessageW(list, LB_GETCURSEL, 0, 0);
    return row == LB_ERR ? -1 : static_cast<int>(row);
}

void readRows(Dialog& d) {
    d.result.resolutionRow = selectedRow(d.resolutionList);
    d.result.detailRow = selectedRow(d.detailList);
    d.result.soundRow = selectedRow(d.soundList);
}

void finish(Dialog& d, SettingsDialogOutcome outcome) {
    if (d.finished) return;
    d.result.outcome = outcome;
    readRows(d);
    d.finished = true;
}

// The window closes with a save only once the choice is stored; otherwise
// it says why and stays open for another try or a cancel.
void trySave(Dialog& d) {
    if (d.finished) return;
    readRows(d);
    std::string failure = d.save ? d.save(d.result) : std::string();
    if (failure.empty()) {
        finish(d, SettingsDialogOutcome::Saved);
        return;
    }
    SetWindowTextW(d.status, widen(failure).c_str());
}

bool isFolder(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The folder of the mod in use, else the installed examples, else here.
std::wstring chooserFolder(const Dialog& d) {
    size_t cut = d.arenaMod.find_last_of("\\/");
    if (cut != std::string::npos) {
        std::wstring folder = wideFromUtf8(d.arenaMod.substr(0, cut));
        if (!folder.empty() && isFolder(folder)) return folder;
    }
    std::string examples = exampleModsDirectory();
    if (!examples.empty()) return wideFromUtf8(examples);
    wchar_t directory[MAX_PATH];
    DWORD n = GetCurrentDirectoryW(MAX_PATH, directory);
    return n > 0 && n < MAX_PATH ? directory : L".";
}

void chooseMod(Dialog& d) {
    wchar_t file[MAX_PATH] = {};
    std::wstring folder = chooserFolder(d);
    if (folder.size() + 7 < MAX_PATH) std::swprintf(file, MAX_PATH, L"%ls\\*.kvd", folder.c_str());
    OPENFILENAMEW open = {};
    open.lStructSize = sizeof open;
    open.hwndOwner = d.window;
    // Pairs of name and pattern, each ended by a null, the list by another.
    std::wstring filter = widen(modFilterName) + L'\0' + widen(modFilterPattern) + L'\0' + widen(allFilesFilterName) +
                          L'\0' + L"*.*" + L'\0';
    open.lpstrFilter = filter.c_str();
    open.nFilterIndex = 1;
    open.lpstrFile = file;
    open.nMaxFile = MAX_PATH;
    open.lpstrDefExt = L"kvd";
    // The saver resolves nothing against the current directory later, but
    // the chooser must not move it under the rest of the process.
    open.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetOpenFileNameW(&open)) return;
    std::string path = utf8FromWide(file);
    std::string problem;
    if (path.empty() || !d.readMod || !d.readMod(path, &problem)) {
        std::wstring text = problem.empty() ? widen(unreadableModText) + L"\n" + std::wstring(file)
                                            : widen(problem) + L"\n\nThe arena is unchanged.";
        MessageBoxW(d.window, text.c_str(), L"Error in MOD file", MB_OK | MB_ICONERROR);
        return;
    }
    d.result.arenaChanged = true;
    d.result.arenaMod = path;
    trySave(d);
}

void command(Dialog& d, int id) {
    switch (id) {
    case saveId: trySave(d); break;
    case cancelId: finish(d, SettingsDialogOutcome::Cancelled); break;
    case modId: chooseMod(d); break;
    case defaultRingId:
        d.result.arenaChanged = true;
        d.result.arenaMod.clear();
        trySave(d);
        break;
    default: break;
    }
}

LRESULT CALLBACK settingsProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Dialog* d = active;
    if (!d || d->window != window) return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_CLOSE:
        finish(*d, SettingsDialogOutcome::Closed);
        return 0;  // the window stays until the loop has ended
    case WM_DESTROY:
        finish(*d, SettingsDialogOutcome::Closed);
        d->window = nullptr;
        return 0;
    case WM_COMMAND:
        // Clicks only (and Enter and Esc, which arrive as clicks); a list's
        // selection is read when the window is done.
        if (HIWORD(wParam) == BN_CLICKED) command(*d, LOWORD(wParam));
        return 0;
    case DM_GETDEFID:
        return MAKELRESULT(saveId, DC_HASDEFID);
    case WM_CTLCOLORSTATIC:
        // The arena line sits on the window's own colour; the read-only
        // heading keeps the look of an edit field.
        if (reinterpret_cast<HWND>(lParam) == d->arenaLabel || reinterpret_cast<HWND>(lParam) == d->status) {
            SetBkColor(reinterpret_cast<HDC>(wParam), backgroundColour);
            if (reinterpret_cast<HWND>(lParam) == d->status) SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0xA0, 0, 0));
            return reinterpret_cast<LRESULT>(d->background);
        }
        break;
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool registerClass(HBRUSH background) {
    static bool registered = false;
    if (registered) return true;
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = settingsProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.lpszClassName = className;
    registered = RegisterClassExW(&wc) != 0;
    return registered;
}

bool createWindow(Dialog& d, const char* title, HWND owner) {
    const DWORD style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, style, FALSE, WS_EX_APPWINDOW);
    d.window = CreateWindowExW(WS_EX_APPWINDOW, className, widen(title).c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                               frame.right - frame.left, frame.bottom - frame.top, owner, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    return d.window != nullptr;
}

void fill(Dialog& d, const SettingsWindowContent& content) {
    makeChild(d, L"EDIT", widen(headingText).c_str(), ES_READONLY | ES_LEFT, headingRect, 0);
    d.resolutionList = makeList(d, L"drivers", resolutionRect, resolutionId, content.resolutionRows,
                                content.resolutionRow);
    d.detailList = makeList(d, L"drivers", detailRect, detailId, content.detailRows, content.detailRow);
    d.soundList = makeList(d, L"sound", soundRect, soundId, content.soundRows, content.soundRow);
    makeChild(d, L"BUTTON", widen(saveText).c_str(), WS_TABSTOP | BS_DEFPUSHBUTTON, saveRect, saveId);
    makeChild(d, L"BUTTON", widen(cancelText).c_str(), WS_TABSTOP | BS_PUSHBUTTON, cancelRect, cancelId);
    d.arenaLabel = makeChild(d, L"STATIC", widen(arenaLabelText(content.arenaMod)).c_str(), SS_LEFT | SS_PATHELLIPSIS,
                             arenaLabelRect, 0);
    makeChild(d, L"BUTTON", widen(modButtonText).c_str(), WS_TABSTOP | BS_PUSHBUTTON, modButtonRect, modId);
    makeChild(d, L"BUTTON", widen(defaultRingText).c_str(), WS_TABSTOP | BS_PUSHBUTTON, defaultRingRect, defaultRingId);
    d.status = makeChild(d, L"STATIC", L"", SS_LEFT, statusRect, 0);
}

// The cursor is hidden until the mouse moves, as the saver hides it.
struct HiddenCursor {
    POINT start{};
    bool hidden = false;
    void hide() {
        GetCursorPos(&start);
        ShowCursor(FALSE);
        hidden = true;
    }
    void onMessage(const MSG& msg) {
        if (!hidden || msg.message != WM_MOUSEMOVE) return;
        POINT now;
        // Windows sends a move when a window appears under a still mouse.
        if (GetCursorPos(&now) && now.x == start.x && now.y == start.y) return;
        show();
    }
    void show() {
        if (hidden) ShowCursor(TRUE);
        hidden = false;
    }
};

void runLoop(Dialog& d) {
    HiddenCursor cursor;
    cursor.hide();
    MSG msg;
    while (!d.finished && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // The message fetched after a click has ended the window is dropped.
        if (d.finished) break;
        cursor.onMessage(msg);
        if (!IsDialogMessageW(d.window, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    cursor.show();
}

}  // namespace

bool settingsDialogAvailable() { return true; }

void requestSettingsDialogEnd() {
    HWND window = openSettingsWindow.load();
    if (window) PostMessageW(window, WM_CLOSE, 0, 0);
}

SettingsDialogResult showSettingsDialog(const char* title, const SettingsWindowContent& content, ReadArenaMod readMod,
                                        SettingsSaver save) {
    const SettingsDialogResult unavailable{SettingsDialogOutcome::Unavailable, -1, -1, -1, false, {}};
    static HBRUSH background = CreateSolidBrush(backgroundColour);
    if (!registerClass(background)) return unavailable;
    Dialog d;
    d.background = background;
    d.readMod = readMod;
    d.save = save;
    d.arenaMod = content.arenaMod;
    active = &d;
    HWND owner = reinterpret_cast<HWND>(static_cast<UINT_PTR>(settingsDialogOwner()));
    if (!createWindow(d, title, owner)) {
        active = nullptr;
        return unavailable;
    }
    fill(d, content);
    // Modal to the host's dialog, as its own settings dialogs are.
    if (owner) EnableWindow(owner, FALSE);
    ShowWindow(d.window, SW_SHOWNORMAL);
    UpdateWindow(d.window);
    SetFocus(d.resolutionList);
    openSettingsWindow.store(d.window);
    runLoop(d);
    openSettingsWindow.store(nullptr);
    // The owner comes back before this window goes, so it gets the focus.
    if (owner) EnableWindow(owner, TRUE);
    if (d.window) DestroyWindow(d.window);
    active = nullptr;
    return d.result;
}
