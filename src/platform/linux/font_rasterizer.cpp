/*
 * Draws Windows-1252 text in bold system fonts into an 8-bit coverage buffer, finding the font
 * file through fontconfig and rendering with FreeType. A family name passes through a small table
 * of substitutes, and the face opened for it is kept in a fixed cache, failures included, so each
 * family is searched for once. Drawing then sizes the cached face to the requested cell height and
 * merges its glyphs into the caller's buffer. A separate query describes the font file and
 * FreeType version without using the face cache. Cache and library handle are shared without a
 * lock.
 */
#include "platform/font_rasterizer.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <string>

#include "platform/portable/code_page_1252.h"

namespace {

// Candidates tried in order; a match must come back with the family asked
// for, because fontconfig otherwise silently hands out an unrelated face.
struct Substitute {
    const char* family;
    const char* candidates[3];
};

constexpr Substitute substitutes[] = {
    {"Lucida Console", {"Lucida Console", "Liberation Mono", "DejaVu Sans Mono"}},
    {"Times New Roman", {"Times New Roman", "Liberation Serif", "DejaVu Serif"}},
};

struct LoadedFace {
    std::string family;  // as requested
    std::string resolved;
    // Null after a failed search or open; the entry stays, so the failure is remembered.
    FT_Face face = nullptr;
    bool looked = false;
};

constexpr int maxLoadedFaces = 8;
FT_Library library = nullptr;
LoadedFace loadedFaces[maxLoadedFaces];
int loadedFaceCount = 0;

bool findFontFile(const char* family, std::string& file, int& index) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // Both substitution calls must come before FcFontMatch, which expects a pattern completed by
    // the configuration and the defaults.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) return false;
    FcChar8* got = nullptr;
    FcChar8* path = nullptr;
    // Only the match's first family name is compared, ignoring case. The strings belong to
    // `match`, so the path is copied before the pattern is destroyed.
    bool ok = FcPatternGetString(match, FC_FAMILY, 0, &got) == FcResultMatch &&
              strcasecmp(reinterpret_cast<const char*>(got), family) == 0 &&
              FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch;
    if (ok) {
        file = reinterpret_cast<const char*>(path);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    }
    FcPatternDestroy(match);
    return ok;
}

// The first candidate for `family` fontconfig has: its file, the index of
// the face in it and the candidate's name.
bool resolveFace(const std::string& family, std::string& file, int& index, std::string& resolved) {
    // A family without a table entry is tried under its own name alone; the null after it ends the
    // loop.
    const char* single[3] = {family.c_str(), nullptr, nullptr};
    const char* const* candidates = single;
    for (const Substitute& s : substitutes)
        if (strcasecmp(s.family, family.c_str()) == 0) candidates = s.candidates;
    for (int i = 0; i < 3 && candidates[i] != nullptr; ++i) {
        if (!findFontFile(candidates[i], file, index)) continue;
        resolved = candidates[i];
        return true;
    }
    return false;
}

void openFace(LoadedFace& f) {
    f.looked = true;
    if (library == nullptr && FT_Init_FreeType(&library) != 0) return;
    std::string file;
    int index = 0;
    if (!resolveFace(f.family, file, index, f.resolved)) return;
    if (FT_New_Face(library, file.c_str(), index, &f.face) != 0) {
        f.face = nullptr;
        // Clears the name resolveFace had stored, so an unopened face does not appear resolved.
        f.resolved.clear();
    }
}

LoadedFace* faceFor(const char* family) {
    for (int i = 0; i < loadedFaceCount; ++i)
        if (loadedFaces[i].family == family) return &loadedFaces[i];
    // Entries are never evicted: a ninth different name gets null, and callers treat that as no
    // font.
    if (loadedFaceCount == maxLoadedFaces) return nullptr;
    LoadedFace& f = loadedFaces[loadedFaceCount++];
    f.family = family;
    openFace(f);
    return &f;
}

// The cell height counts the font's Windows ascent and descent, so the em
// size is smaller than the cell.
struct CellMetrics {
    int baseline;
};

CellMetrics sizeFace(FT_Face face, int cellHeight) {
    // FreeType gives the descender as a negative number, hence the sign change.
    double ascent = face->ascender, descent = -face->descender;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
        if (os2->usWinAscent + os2->usWinDescent > 0) {
            ascent = os2->usWinAscent;
            descent = os2->usWinDescent;
        }
    }
    // With 2048 units per em, ascent 1900 and descent 660, a cell of 40 gives an em of 40 * 2048 /
    // 2560 = 32 pixels and a baseline at 29.69, rounded to row 30.
    double em = cellHeight * face->units_per_EM / (ascent + descent);
    // The size is in 64ths of a point, and at 72 dpi a point is one pixel.
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(em * 64)), 72, 72);
    return CellMetrics{static_cast<int>(std::lround(ascent * em / face->units_per_EM))};
}

void blitGlyph(const FT_Bitmap& bitmap, int left, int top, unsigned char* coverage, int width, int height) {
    for (unsigned r = 0; r < bitmap.rows; ++r) {
        int y = top + static_cast<int>(r);
        if (y < 0 || y >= height) continue;
        for (unsigned c = 0; c < bitmap.width; ++c) {
            int x = left + static_cast<int>(c);
            if (x < 0 || x >= width) continue;
            unsigned char v = bitmap.buffer[r * bitmap.pitch + c];
            unsigned char& d = coverage[y * width + x];
            // Keeps the larger value, so overlapping glyphs do not erase each other. What the
            // caller's buffer already holds also survives.
            if (v > d) d = v;
        }
    }
}

}  // namespace

// The text changes when the file's path, size or modification time, the face index or the FreeType
// version does.
std::string fontSourceIdentity(const char* family) {
    std::string file, resolved;
    int index = 0;
    if (!resolveFace(family, file, index, resolved)) return "none";
    struct stat info{};
    if (stat(file.c_str(), &info) != 0) return "unreadable " + file;
    FT_Int major = FREETYPE_MAJOR, minor = FREETYPE_MINOR, patch = FREETYPE_PATCH;
    // May start the shared library before any face is opened; openFace then reuses it. If that
    // fails, the version compiled against stands.
    if (library != nullptr || FT_Init_FreeType(&library) == 0) FT_Library_Version(library, &major, &minor, &patch);
    char facts[160];
    std::snprintf(facts, sizeof facts, "#%d %lld bytes %lld.%09ld s, FreeType %d.%d.%d", index,
                  static_cast<long long>(info.st_size), static_cast<long long>(info.st_mtim.tv_sec),
                  static_cast<long>(info.st_mtim.tv_nsec), major, minor, patch);
    return file + facts;
}

const char* resolvedFontFamily(const char* family) {
    LoadedFace* f = faceFor(family);
    // The pointer leads into the static cache, whose slots are never reused, so it stays valid.
    return f != nullptr && f->face != nullptr ? f->resolved.c_str() : "";
}

bool rasterizeText(const char* family, int cellHeight, const char* text, unsigned char* coverage, int width,
                   int height, TextExtent* extent) {
    LoadedFace* f = faceFor(family);
    if (f == nullptr || f->face == nullptr || cellHeight <= 0) return false;
    FT_Face face = f->face;
    // Sized on every call, because the cached face may last have been used at another height.
    CellMetrics m = sizeFace(face, cellHeight);
    int pen = 0;
    for (const unsigned char* s = reinterpret_cast<const unsigned char*>(text); *s != 0; ++s) {
        FT_UInt glyph = FT_Get_Char_Index(face, windows1252CodePoint(*s));
        // A glyph that cannot be loaded is skipped without moving the pen.
        if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) continue;
        FT_GlyphSlot slot = face->glyph;
        // bitmap_top counts upward from the baseline: with the baseline at 30 and a top of 22,
        // drawing starts at row 8.
        blitGlyph(slot->bitmap, pen + slot->bitmap_left, m.baseline - slot->bitmap_top, coverage, width, height);
        // Advances are in 64ths of a pixel, and adding 32 rounds to the nearest: 650 gives 10, 672
        // gives 11.
        pen += static_cast<int>((slot->advance.x + 32) >> 6);
    }
    // The full advance width, even where the glyphs were clipped at the buffer's edge.
    if (extent != nullptr) *extent = TextExtent{pen, cellHeight};
    return true;
}
