// The message box as a small X11 window of the process's own, drawn with
// the server's core font. It lives and dies with the process: a saver that
// is killed while it shows leaves nothing on screen, and a run that ends
// closes it (a forked helper process would outlive both).
#include "platform/message_box.h"

#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/clock.h"

#ifdef KELVANTO_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#endif

namespace {

// An empty DISPLAY counts as unset, so showMessageBox goes straight to stderr without trying a
// connection.
bool displayNamed() {
    const char* display = std::getenv("DISPLAY");
    return display && display[0];
}

void printMessage(const char* title, const char* text) { std::fprintf(stderr, "%s: %s\n", title, text); }

// Splits at newlines and drops carriage returns, so "a\r\nb" gives "a" and "b". The last line is
// pushed even when empty: an empty text gives one empty line, and a trailing newline adds an empty
// line at the end.
std::vector<std::string> splitLines(const char* text) {
    std::vector<std::string> lines;
    std::string line;
    for (const char* c = text; *c; ++c) {
        if (*c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (*c != '\r') {
            line += *c;
        }
    }
    lines.push_back(line);
    return lines;
}

#ifdef KELVANTO_HAVE_X11

// Pixels, used for the outer border as well as the gaps between icon and text and between text and
// button.
constexpr int margin = 16;
constexpr int iconSize = 32;
constexpr int buttonWidth = 80, buttonHeight = 26;
// Room a window manager takes from the title bar for its own buttons:
// without it the title would be shortened ("Error in…OD file").
constexpr int titleBarReserve = 140;
// Longest wait for an X event before runBox checks sleepersWoken again.
constexpr int pollMs = 50;

// State of one box. showMessageBox fills in the lines before openBox, which sets the rest up. Once
// openBox has returned true, closeBox must run to release the font, gc, window and connection;
// after false there is nothing left to release.
struct Box {
    Display* display = nullptr;
    Window window = 0;
    GC gc = nullptr;
    XFontStruct* font = nullptr;
    std::vector<std::string> lines;
    int width = 0, height = 0;
    int lineHeight = 0;
    // True from a left press inside the button until the next release, or a press that is not one.
    // It picks the darker face and lets handleEvent tell a full click from a stray release.
    bool buttonDown = false;
};

// Returns the first of these fonts that the server has, or null if it has none. The caller owns
// the font.
XFontStruct* loadFont(Display* display) {
    const char* names[] = {"-misc-fixed-medium-r-normal--13-*-*-*-*-*-iso8859-1", "9x15", "fixed"};
    for (const char* name : names)
        if (XFontStruct* font = XLoadQueryFont(display, name)) return font;
    return nullptr;
}

// Takes 0xRRGGBB. Multiplying by 257 stretches 0..255 to X's 0..65535, so 0xF0 becomes 0xF0F0 and
// 255 becomes 65535. Black stands in when the colormap cannot supply the colour.
unsigned long colour(Display* display, unsigned rgb) {
    XColor c{};
    c.red = static_cast<unsigned short>(((rgb >> 16) & 255) * 257);
    c.green = static_cast<unsigned short>(((rgb >> 8) & 255) * 257);
    c.blue = static_cast<unsigned short>((rgb & 255) * 257);
    c.flags = DoRed | DoGreen | DoBlue;
    Colormap map = DefaultColormap(display, DefaultScreen(display));
    return XAllocColor(display, map, &c) ? c.pixel : BlackPixel(display, DefaultScreen(display));
}

int textWidth(const Box& box, const std::string& text) {
    return XTextWidth(box.font, text.c_str(), static_cast<int>(text.size()));
}

// Needs the font and the lines. With ascent 11 and descent 2, a line takes 15 pixels; three lines
// take 45, more than the icon's 32, so the height is 48 + 45 + 26 = 119. A widest line of 300
// gives a width of 48 + 32 + 300 = 380 unless the title needs more.
void layOut(Box& box, const char* title) {
    box.lineHeight = box.font->ascent + box.font->descent + 2;
    int widest = 0;
    for (const std::string& line : box.lines) widest = std::max(widest, textWidth(box, line));
    int screenWidth = DisplayWidth(box.display, DefaultScreen(box.display));
    box.width = std::max({margin * 3 + iconSize + widest, textWidth(box, title) + titleBarReserve, 320});
    // The cap leaves 40 pixels of the screen free, but the inner max keeps it from going below 320
    // on a tiny screen.
    box.width = std::min(box.width, std::max(320, screenWidth - 40));
    int textHeight = static_cast<int>(box.lines.size()) * box.lineHeight;
    box.height = margin * 3 + std::max(iconSize, textHeight) + buttonHeight;
}

// Both draw and insideButton use this, so the painted and the clickable area stay the same. A box
// of 380 by 119 puts the button at x 150, y 77.
XRectangle buttonRect(const Box& box) {
    return XRectangle{static_cast<short>((box.width - buttonWidth) / 2),
                      static_cast<short>(box.height - margin - buttonHeight), buttonWidth, buttonHeight};
}

// A yellow warning triangle with an exclamation mark.
void drawIcon(Box& box) {
    // The corners are (32,16), (48,48) and (16,48): the tip at the top centre of the icon square,
    // the base along its bottom edge.
    XPoint corners[3] = {{static_cast<short>(margin + iconSize / 2), static_cast<short>(margin)},
                         {static_cast<short>(margin + iconSize), static_cast<short>(margin + iconSize)},
                         {static_cast<short>(margin), static_cast<short>(margin + iconSize)}};
    XSetForeground(box.display, box.gc, colour(box.display, 0xF0C020));
    XFillPolygon(box.display, box.window, box.gc, corners, 3, Convex, CoordModeOrigin);
    XSetForeground(box.display, box.gc, BlackPixel(box.display, DefaultScreen(box.display)));
    int x = margin + iconSize / 2;
    // The bar covers y 26 to 38 and the dot y 42 to 44, both three pixels wide around x 32.
    XFillRectangle(box.display, box.window, box.gc, x - 1, margin + 10, 3, 13);
    XFillRectangle(box.display, box.window, box.gc, x - 1, margin + iconSize - 6, 3, 3);
}

// Repaints everything from the box's state, background first, because the server need not keep a
// window's contents once it has been covered.
void draw(Box& box) {
    Display* d = box.display;
    int screen = DefaultScreen(d);
    XSetForeground(d, box.gc, colour(d, 0xF0F0F0));
    XFillRectangle(d, box.window, box.gc, 0, 0, static_cast<unsigned>(box.width), static_cast<unsigned>(box.height));
    drawIcon(box);
    XSetForeground(d, box.gc, BlackPixel(d, screen));
    // XDrawString takes the baseline, not the top of the text, hence the added ascent.
    int x = margin * 2 + iconSize, y = margin + box.font->ascent;
    for (const std::string& line : box.lines) {
        XDrawString(d, box.window, box.gc, x, y, line.c_str(), static_cast<int>(line.size()));
        y += box.lineHeight;
    }
    XRectangle b = buttonRect(box);
    XSetForeground(d, box.gc, colour(d, box.buttonDown ? 0xC8C8C8 : 0xE0E0E0));
    XFillRectangle(d, box.window, box.gc, b.x, b.y, b.width, b.height);
    XSetForeground(d, box.gc, colour(d, 0x3060C0));  // the default button's frame
    // XDrawRectangle covers one pixel more than the size it is given, so one is taken off to keep
    // the frame on the button's face.
    XDrawRectangle(d, box.window, box.gc, b.x, b.y, b.width - 1u, b.height - 1u);
    XSetForeground(d, box.gc, BlackPixel(d, screen));
    const char* ok = "OK";
    XDrawString(d, box.window, box.gc, b.x + (b.width - XTextWidth(box.font, ok, 2)) / 2,
                b.y + (b.height + box.font->ascent - box.font->descent) / 2, ok, 2);
    XFlush(d);
}

// Runs after layOut, whose size it fixes, and before the window is mapped, so that the window
// manager finds these properties when it first handles the window.
void nameWindow(Box& box, const char* title) {
    Display* d = box.display;
    XStoreName(d, box.window, title);
    Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    XChangeProperty(d, box.window, XInternAtom(d, "_NET_WM_NAME", False), utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title), static_cast<int>(std::strlen(title)));
    XClassHint classHint{const_cast<char*>("kelvanto"), const_cast<char*>("Kelvanto")};
    XSetClassHint(d, box.window, &classHint);
    Atom dialog = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    // Xlib expects format 32 data as an array of longs, which is how an Atom is stored, so its
    // address can be passed directly.
    XChangeProperty(d, box.window, XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&dialog), 1);
    // Above a full-screen saver window.
    Atom above = XInternAtom(d, "_NET_WM_STATE_ABOVE", False);
    // Writing this property directly works only before mapping; on a mapped window the state has
    // to be requested with a client message.
    XChangeProperty(d, box.window, XInternAtom(d, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&above), 1);
    // A fixed size, as a message box has.
    XSizeHints* hints = XAllocSizeHints();
    hints->flags = PMinSize | PMaxSize;
    hints->min_width = hints->max_width = box.width;
    hints->min_height = hints->max_height = box.height;
    XSetWMNormalHints(d, box.window, hints);
    XFree(hints);
}

// The order matters: layOut needs the font, the window needs the size, and the gc needs the
// window. A false return has already closed the connection, and the caller prints the message
// instead.
bool openBox(Box& box, const char* title) {
    box.display = XOpenDisplay(nullptr);
    if (!box.display) return false;
    box.font = loadFont(box.display);
    if (!box.font) {
        XCloseDisplay(box.display);
        return false;
    }
    layOut(box, title);
    int screen = DefaultScreen(box.display);
    int x = (DisplayWidth(box.display, screen) - box.width) / 2;
    int y = (DisplayHeight(box.display, screen) - box.height) / 2;
    box.window = XCreateSimpleWindow(box.display, RootWindow(box.display, screen), x, y,
                                     static_cast<unsigned>(box.width), static_cast<unsigned>(box.height), 1,
                                     BlackPixel(box.display, screen), WhitePixel(box.display, screen));
    nameWindow(box, title);
    // With this protocol set, the window manager sends a ClientMessage on close instead of cutting
    // the connection.
    Atom deleteWindow = XInternAtom(box.display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(box.display, box.window, &deleteWindow, 1);
    // Selected before mapping, or the first Expose, which triggers the first draw, could be
    // missed.
    XSelectInput(box.display, box.window, ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask);
    box.gc = XCreateGC(box.display, box.window, 0, nullptr);
    XSetFont(box.display, box.gc, box.font->fid);
    XMapRaised(box.display, box.window);
    XFlush(box.display);
    return true;
}

void closeBox(Box& box) {
    XFreeGC(box.display, box.gc);
    XFreeFont(box.display, box.font);
    XDestroyWindow(box.display, box.window);
    XCloseDisplay(box.display);
}

bool insideButton(const Box& box, int x, int y) {
    XRectangle b = buttonRect(box);
    return x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height;
}

// True when the event dismisses the box.
bool handleEvent(Box& box, const XEvent& event) {
    switch (event.type) {
    case Expose:
        // The count says how many Expose events of the same batch still follow, so a batch is
        // painted once, at its end.
        if (event.xexpose.count == 0) draw(box);
        return false;
    case KeyPress: {
        // Index 0 is the key without modifiers, so Shift or Caps Lock makes no difference.
        KeySym key = XLookupKeysym(const_cast<XKeyEvent*>(&event.xkey), 0);
        return key == XK_Return || key == XK_KP_Enter || key == XK_space || key == XK_Escape;
    }
    case ButtonPress:
        box.buttonDown = event.xbutton.button == Button1 && insideButton(box, event.xbutton.x, event.xbutton.y);
        draw(box);
        return false;
    case ButtonRelease: {
        // A click needs both press and release on the button; sliding off before letting go
        // cancels it. buttonDown has to be read before it is cleared.
        bool clicked = box.buttonDown && insideButton(box, event.xbutton.x, event.xbutton.y);
        box.buttonDown = false;
        draw(box);
        return clicked;
    }
    case ClientMessage: return true;  // the window manager's close
    default: return false;
    }
}

// Waits on the connection in short slices so the run's end is seen at once.
void runBox(Box& box) {
    pollfd connection{ConnectionNumber(box.display), POLLIN, 0};
    while (!sleepersWoken()) {
        // Xlib may already have read events into its own queue, where poll on the socket cannot
        // see them, so the queue is emptied before waiting.
        while (XPending(box.display) > 0) {
            XEvent event;
            XNextEvent(box.display, &event);
            if (handleEvent(box, event)) return;
        }
        poll(&connection, 1, pollMs);
    }
}

#endif

}  // namespace

// Blocks until the box is dismissed or sleepersWoken turns true. Without X11 support, a named
// display or a usable font, the message goes to stderr and the call returns at once.
void showMessageBox(const char* title, const char* text) {
#ifdef KELVANTO_HAVE_X11
    if (displayNamed()) {
        Box box;
        box.lines = splitLines(text);
        if (openBox(box, title)) {
            runBox(box);
            closeBox(box);
            return;
        }
    }
#endif
    printMessage(title, text);
}
