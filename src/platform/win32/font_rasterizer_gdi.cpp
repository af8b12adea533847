/*
 * Draws text with GDI into a caller's buffer of one coverage byte per pixel, and tells which
 * installed face stands in for a requested one. resolvedFontFamily and rasterizeText both go
 * through faceFor, which tries the candidates for a family once and keeps the answer in a static
 * table. rasterizeText then draws with the resolved face into a memory bitmap and merges its
 * pixels into the buffer. The table is shared and unlocked, so calls must not run at the same
 * time.
 */
#include "platform/font_rasterizer.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace {

// GDI answers every face name with some font, so the face it actually
// selected is compared with the one asked for.
struct Substitute {
    const char* family;
    // Tried in order; a null ends a list shorter than three.
    const char* candidates[3];
};

constexpr Substitute substitutes[] = {
    {"Lucida Console", {"Lucida Console", "Liberation Mono", "Courier New"}},
    {"Times New Roman", {"Times New Roman", "Liberation Serif", nullptr}},
};

struct LoadedFace {
    std::string family;  // as requested
    // Empty when no candidate is installed.
    std::string resolved;
    bool looked = false;
};

constexpr int maxLoadedFaces = 8;
LoadedFace loadedFaces[maxLoadedFaces];
int loadedFaceCount = 0;

HFONT makeFont(const char* family, int cellHeight) {
    wchar_t face[LF_FACESIZE];
    MultiByteToWideChar(CP_UTF8, 0, family, -1, face, LF_FACESIZE);
    face[LF_FACESIZE - 1] = 0;
    // A positive height asks for the cell height (ascent plus descent).
    return CreateFontW(cellHeight, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                       CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, face);
}

bool faceExists(const char* family) {
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = makeFont(family, 32);
    HGDIOBJ old = SelectObject(dc, font);
    wchar_t got[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, got);
    // GDI does not delete a font that is still selected into a device context, so the old one goes
    // back first.
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    wchar_t want[LF_FACESIZE];
    MultiByteToWideChar(CP_UTF8, 0, family, -1, want, LF_FACESIZE);
    return lstrcmpiW(got, want) == 0;
}

LoadedFace* faceFor(const char* family) {
    for (int i = 0; i < loadedFaceCount; ++i)
        if (loadedFaces[i].family == family) return &loadedFaces[i];
    // Entries are never dropped and the match above is case-sensitive, so a ninth distinct
    // spelling gets no face.
    if (loadedFaceCount == maxLoadedFaces) return nullptr;
    // The entry is taken before the search, so a family without an installed face is remembered
    // too and not probed again.
    LoadedFace& f = loadedFaces[loadedFaceCount++];
    f.family = family;
    f.looked = true;
    const char* single[3] = {family, nullptr, nullptr};
    const char* const* candidates = single;
    for (const Substitute& s : substitutes)
        if (lstrcmpiA(s.family, family) == 0) candidates = s.candidates;
    for (int i = 0; i < 3 && candidates[i] != nullptr; ++i)
        if (faceExists(candidates[i])) {
            f.resolved = candidates[i];
            break;
        }
    return &f;
}

}  // namespace

const char* resolvedFontFamily(const char* family) {
    LoadedFace* f = faceFor(family);
    // The pointer leads into the static table and stays valid, as a filled entry does not change.
    return f != nullptr ? f->resolved.c_str() : "";
}

bool rasterizeText(const char* family, int cellHeight, const char* text, unsigned char* coverage, int width,
                   int height, TextExtent* extent) {
    LoadedFace* f = faceFor(family);
    if (f == nullptr || f->resolved.empty() || cellHeight <= 0 || width <= 0 || height <= 0) return false;
    // White text on black in a top-down 32-bit DIB: any channel is coverage.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) {
        DeleteDC(dc);
        return false;
    }
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HFONT font = makeFont(f->resolved.c_str(), cellHeight);
    HGDIOBJ oldFont = SelectObject(dc, font);
    std::memset(bits, 0, static_cast<size_t>(width) * height * 4);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    SetTextAlign(dc, TA_TOP | TA_LEFT | TA_NOUPDATECP);
    // The text is in the Windows-1252 code page whatever the system's is.
    int length = static_cast<int>(std::strlen(text));
    std::wstring wide(static_cast<size_t>(length) + 1, L'\0');
    // With an explicit length no terminator is written or counted; wide keeps the zeros it was
    // filled with.
    int wideLength = length > 0 ? MultiByteToWideChar(1252, 0, text, length, wide.data(), length + 1) : 0;
    SIZE size{0, cellHeight};
    if (wideLength > 0) {
        TextOutW(dc, 0, 0, wide.c_str(), wideLength);
        GetTextExtentPoint32W(dc, wide.c_str(), wideLength, &size);
    }
    // GDI may batch drawing calls, and they must be finished before the bitmap memory is read
    // directly.
    GdiFlush();
    const unsigned char* pixels = static_cast<const unsigned char*>(bits);
    for (int i = 0, n = width * height; i < n; ++i) {
        unsigned char v = pixels[4 * i + 1];
        // The larger value wins, so text adds to what the buffer holds: a pixel at 200 stays 200
        // under a new 90. The caller must have filled coverage beforehand.
        if (v > coverage[i]) coverage[i] = v;
    }
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(font);
    DeleteObject(bitmap);
    DeleteDC(dc);
    // The width is that of the measured text, even where the bitmap cut it off; empty text gives
    // 0.
    if (extent != nullptr) *extent = TextExtent{static_cast<int>(size.cx), cellHeight};
    return true;
}

// GDI does not say which file it draws a face from.
std::string fontSourceIdentity(const char*) { return {}; }
