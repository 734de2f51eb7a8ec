/*
 * Finds and opens fonts, renders glyphs into a shared atlas and lays out text as textured quads.
 * The main face serves first; a character it lacks goes to fontconfig, and the face found is
 * opened and kept with the others. glyph renders each character and size once and caches the
 * result, which layout uses both to measure and to place. layout breaks the text into lines,
 * measures them, aligns the block in its box and then emits the quads. FreeType faces hold one
 * current size at a time, so every use sets the size first.
 */
#include "engine/ui/Font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "engine/core/Log.h"
#include "engine/ui/Utf8.h"

namespace sw {

// Owns one FreeType face. path and index identify it, so that fallbackFor can reuse it instead of
// opening the same font twice.
struct Font::Face {
    FT_Face face = nullptr;
    std::string path;
    int index = 0;
    int pixelSize = 0;  // size currently set on the face

    ~Face() {
        if (face)
            FT_Done_Face(face);
    }
    void setSize(int px) {
        if (px != pixelSize) {
            FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px));
            pixelSize = px;
        }
    }
};

namespace {

constexpr uint32_t kProbeChar = 0x949E;  // 钞: only a Chinese face has it

FT_Library toLib(void* p) {
    return static_cast<FT_Library>(p);
}

// Starts fontconfig once and frees its caches at exit, so leak checkers see a clean exit.
bool startFontconfig() {
    // The static runs its initializer once and keeps a failure too, so later calls do not try
    // again.
    static const bool ok = [] {
        if (!FcInit())
            return false;
        std::atexit([] { FcFini(); });
        return true;
    }();
    return ok;
}

std::string hexCode(uint32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", cp);
    return buf;
}

// Asks fontconfig for the best face for a pattern and returns its file and index when that
// face really contains `cp`.
bool matchFace(FcPattern* pattern, uint32_t cp, std::string& path, int& index) {
    // Fontconfig needs both substitutions, in this order, before a match; they apply the user's
    // configuration and fill in unset properties.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    bool ok = false;
    if (match) {
        FcChar8* file = nullptr;
        int idx = 0;
        FcCharSet* cs = nullptr;
        // FcFontMatch returns the nearest font even when it lacks the character, so the character
        // set has to be checked.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetCharSet(match, FC_CHARSET, 0, &cs) == FcResultMatch &&
            FcCharSetHasChar(cs, cp)) {
            FcPatternGetInteger(match, FC_INDEX, 0, &idx);
            // file points into match, so the text is copied before match is destroyed.
            path = reinterpret_cast<const char*>(file);
            index = idx;
            ok = true;
        }
        FcPatternDestroy(match);
    }
    // The pattern is consumed whether or not a face was found; callers must not use or destroy it
    // afterwards.
    FcPatternDestroy(pattern);
    return ok;
}

FcPattern* patternWithChar(uint32_t cp) {
    FcPattern* p = FcPatternCreate();
    FcCharSet* cs = FcCharSetCreate();
    FcCharSetAddChar(cs, cp);
    FcPatternAddCharSet(p, FC_CHARSET, cs);
    // The pattern holds its own reference to the set, so this only gives up the local one.
    FcCharSetDestroy(cs);
    return p;
}

bool isSpace(uint32_t cp) {
    return cp == ' ' || cp == '\t' || cp == 0x3000 || cp == 0xA0;
}

bool isCjk(uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FFFF);
}

// Punctuation that must not start a line, and that must not end one.
bool isClosing(uint32_t cp) {
    static const std::set<uint32_t> k = {0xFF0C, 0x3002, 0xFF01, 0xFF1F, 0x3001, 0xFF1A, 0xFF1B,
                                         0xFF09, 0x300D, 0x300F, 0x3011, 0x300B, 0x2026, 0xFF05,
                                         '.',    ',',    '!',    '?',    ':',    ';',    ')',
                                         '%',    0x201D, 0x2019, 0x3009, 0xFF5E};
    return k.count(cp) != 0;
}
bool isOpening(uint32_t cp) {
    static const std::set<uint32_t> k = {0xFF08, 0x300C, 0x300E, 0x3010, 0x300A,
                                         '(',    0x201C, 0x2018, 0x3008};
    return k.count(cp) != 0;
}

}  // namespace

Font::Font(const std::string& path, int faceIndex) : path_(path), atlas_(1024) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        Log::error("Font: FreeType did not start");
        return;
    }
    // Stored before the face is opened, so the destructor shuts FreeType down even when opening
    // fails.
    library_ = lib;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, path.c_str(), faceIndex, &face) != 0) {
        Log::error("Font: cannot open face ", faceIndex, " of ", path);
        return;
    }
    auto f = std::make_unique<Face>();
    f->face = face;
    f->path = path;
    f->index = faceIndex;
    face_ = f.get();
    faces_.push_back(std::move(f));
}

Font::~Font() {
    // Faces go first: FT_Done_FreeType also frees the faces of its library, and closing them after
    // that would touch freed memory.
    faces_.clear();
    if (library_)
        FT_Done_FreeType(toLib(library_));
}

bool Font::findCjkFont(std::string& path, int& faceIndex) {
    if (!startFontconfig())
        return false;
    // The character, language and family only steer the choice; matchFace accepts another family
    // as long as it has the probe character.
    FcPattern* p = patternWithChar(kProbeChar);
    FcPatternAddString(p, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>("Noto Sans CJK SC"));
    return matchFace(p, kProbeChar, path, faceIndex);
}

namespace {
std::unique_ptr<Font>& defaultSlot() {
    static std::unique_ptr<Font> font;
    return font;
}
bool& defaultTried() {
    static bool tried = false;
    return tried;
}
std::string& defaultError() {
    static std::string e;
    return e;
}
}  // namespace

bool Font::loadDefault(std::string* error) {
    // One attempt is made per process. Its error text is kept, so later callers get the same
    // message while the log shows it once.
    if (!defaultTried()) {
        defaultTried() = true;
        std::string path;
        int index = 0;
        if (!findCjkFont(path, index)) {
            defaultError() =
                "No Chinese font found: the game needs Noto Sans CJK (Simplified Chinese). "
                "Install the package fonts-noto-cjk (apt-get install fonts-noto-cjk).";
        } else {
            auto font = std::make_unique<Font>(path, index);
            if (font->ok()) {
                Log::info("Font: ", path, " face ", index);
                defaultSlot() = std::move(font);
            } else {
                defaultError() = "The Chinese font " + path +
                                 " cannot be opened; reinstall the package fonts-noto-cjk.";
            }
        }
        if (!defaultError().empty())
            Log::error(defaultError());
    }
    if (error)
        *error = defaultError();
    return defaultSlot() != nullptr;
}

Font* Font::defaultFont() {
    loadDefault();
    return defaultSlot().get();
}

bool Font::hasGlyph(uint32_t codepoint) const {
    // Looks at the main face alone; a character reported as absent here may still be drawn through
    // a fallback.
    return face_ && FT_Get_Char_Index(face_->face, codepoint) != 0;
}

Font::Face* Font::fallbackFor(uint32_t cp) {
    // A null result is cached as well, so a character no font has is searched for and warned about
    // once.
    if (auto it = fallbackOf_.find(cp); it != fallbackOf_.end())
        return it->second;
    Face* found = nullptr;
    std::string path;
    int index = 0;
    if (startFontconfig() && matchFace(patternWithChar(cp), cp, path, index)) {
        for (auto& f : faces_)
            if (f->path == path && f->index == index)
                found = f.get();
        if (!found) {
            FT_Face face = nullptr;
            if (FT_New_Face(toLib(library_), path.c_str(), index, &face) == 0) {
                auto f = std::make_unique<Face>();
                f->face = face;
                f->path = path;
                f->index = index;
                found = f.get();
                faces_.push_back(std::move(f));
            }
        }
        // Fontconfig's character set and the face's own character map can differ, so the face
        // itself has the last word. It stays open for other characters.
        if (found && FT_Get_Char_Index(found->face, cp) == 0)
            found = nullptr;
    }
    if (!found)
        Log::warning("Font: no installed font has ", hexCode(cp), "; it is left out");
    fallbackOf_[cp] = found;
    return found;
}

const GlyphInfo& Font::glyph(uint32_t cp, int pixelSize) {
    assert(ok());
    pixelSize = std::clamp(pixelSize, 1, 512);
    // The size fills the upper 32 bits and the code point the lower: size 24 with 'A' (0x41) gives
    // 0x1800000041.
    uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | cp;
    if (auto it = glyphs_.find(key); it != glyphs_.end())
        return it->second;

    GlyphInfo info;
    Face* face = face_;
    FT_UInt index = FT_Get_Char_Index(face->face, cp);
    // Spaces and control characters stay out of the fallback search, since neither needs a drawn
    // shape.
    if (index == 0 && !isSpace(cp) && cp >= 0x20) {
        face = fallbackFor(cp);
        index = face ? FT_Get_Char_Index(face->face, cp) : 0;
    }
    // Control characters become an empty glyph that is not marked missing; other characters
    // without a face are marked. Both are cached.
    if (cp < 0x20 || !face) {
        info.missing = cp >= 0x20;
        return glyphs_[key] = info;
    }
    if (index == 0 && isSpace(cp)) {
        // A space the face lacks (rare): use the width of an ordinary one.
        face = face_;
        index = FT_Get_Char_Index(face->face, ' ');
    }
    face->setSize(pixelSize);
    if (FT_Load_Glyph(face->face, index, FT_LOAD_RENDER) != 0) {
        Log::warning("Font: cannot render ", hexCode(cp));
        info.missing = true;
        return glyphs_[key] = info;
    }
    FT_GlyphSlot g = face->face->glyph;
    // FreeType gives advances in 1/64 pixel: 640 means 10 pixels.
    info.advance = static_cast<float>(g->advance.x) / 64.0f;
    info.bearingX = g->bitmap_left;
    info.bearingY = g->bitmap_top;
    const FT_Bitmap& bm = g->bitmap;
    // A space has no bitmap, so it takes no atlas room and contributes only its advance.
    if (bm.width > 0 && bm.rows > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY && bm.pitch > 0) {
        AtlasSlot slot =
            atlas_.add(static_cast<int>(bm.width), static_cast<int>(bm.rows), bm.buffer, bm.pitch);
        if (slot.page >= 0) {
            info.page = slot.page;
            info.x = slot.x;
            info.y = slot.y;
            info.width = static_cast<int>(bm.width);
            info.height = static_cast<int>(bm.rows);
        }
    }
    return glyphs_[key] = info;
}

float Font::lineHeight(int pixelSize) {
    // The face may still be set to the size of the last glyph rendered, so it is set again, with
    // the same limits as in glyph.
    face_->setSize(std::clamp(pixelSize, 1, 512));
    return static_cast<float>(face_->face->size->metrics.height) / 64.0f;
}

float Font::ascender(int pixelSize) {
    face_->setSize(std::clamp(pixelSize, 1, 512));
    return static_cast<float>(face_->face->size->metrics.ascender) / 64.0f;
}

TextLayout Font::layout(std::string_view utf8, const TextLayoutSettings& s) {
    TextLayout out;
    if (!ok())
        return out;
    std::vector<uint32_t> cps = decodeUtf8(utf8);
    std::vector<float> adv(cps.size());
    // Measures every character up front. This also fills the glyph cache, so the placing loop at
    // the end finds its glyphs ready.
    for (size_t i = 0; i < cps.size(); ++i)
        adv[i] = cps[i] == '\n' ? 0.0f : glyph(cps[i], s.pixelSize).advance;

    // The order of the tests matters: closing punctuation forbids a break even after a space, and
    // opening punctuation keeps the next character with it even when that is CJK. Latin letters
    // next to each other give no break, so words stay whole.
    auto canBreakBefore = [&](size_t i, size_t lineStart) {
        if (i <= lineStart)
            return false;
        uint32_t prev = cps[i - 1], cur = cps[i];
        if (isClosing(cur))
            return false;
        if (isSpace(prev))
            return !isSpace(cur);
        if (isOpening(prev))
            return false;
        return isCjk(cur) || isCjk(prev);
    };

    // Break into lines: [begin, end) ranges of code points.
    std::vector<std::pair<size_t, size_t>> lines;
    bool bounded = s.wrap && s.width > 0.0f;
    size_t lineStart = 0;
    size_t lastBreak = std::string::npos;
    float x = 0.0f;
    for (size_t i = 0; i < cps.size(); ++i) {
        if (cps[i] == '\n') {
            // The newline belongs to neither line. "a\n" gives [0, 1) and then an empty last line
            // [2, 2).
            lines.emplace_back(lineStart, i);
            lineStart = i + 1;
            x = 0.0f;
            lastBreak = std::string::npos;
            continue;
        }
        if (canBreakBefore(i, lineStart))
            lastBreak = i;
        // Spaces may run past the edge without starting a new line, and a line keeps at least one
        // character even if that is too wide. The small margin absorbs float rounding.
        if (bounded && x + adv[i] > s.width + 0.01f && i > lineStart && !isSpace(cps[i])) {
            // With width 50 and advances of 10, "aaa bbb" overflows at index 5; the last break is
            // 4, so the line is [0, 4) and the next starts at the first b. Without a break the
            // word is cut before i.
            size_t end = lastBreak != std::string::npos && lastBreak > lineStart ? lastBreak : i;
            lines.emplace_back(lineStart, end);
            lineStart = end;
            while (lineStart < i && isSpace(cps[lineStart]))
                ++lineStart;
            x = 0.0f;
            lastBreak = std::string::npos;
            // Characters carried over to the new line are measured again, and break points among
            // them are found afresh, because the old ones belonged to the finished line.
            for (size_t k = lineStart; k < i; ++k) {
                if (canBreakBefore(k, lineStart))
                    lastBreak = k;
                x += adv[k];
            }
            if (canBreakBefore(i, lineStart))
                lastBreak = i;
        }
        x += adv[i];
    }
    // Added even when empty, so empty text has one line and the line count minus one below cannot
    // wrap around.
    lines.emplace_back(lineStart, cps.size());

    float lineH = lineHeight(s.pixelSize);
    float asc = ascender(s.pixelSize);
    float step = lineH * s.lineSpacing;
    std::vector<float> widths;
    for (auto [b, e] : lines) {
        // b and e are copies, so trimming affects the width alone and leaves the stored range as
        // it was.
        while (e > b && isSpace(cps[e - 1]))
            --e;  // trailing spaces do not count
        float w = 0.0f;
        for (size_t k = b; k < e; ++k)
            w += adv[k];
        widths.push_back(w);
        out.width = std::max(out.width, w);
    }
    out.lineCount = static_cast<int>(lines.size());
    // Spacing applies between lines only: height 20, spacing 1.5 and three lines give 20 + 2 * 30
    // = 80.
    out.height = lineH + step * static_cast<float>(lines.size() - 1);
    // Without a given width or height the box is the text's own size, so the widest line, or the
    // whole block, gets no shift.
    float boxW = s.width > 0.0f ? s.width : out.width;
    float boxH = s.height > 0.0f ? s.height : out.height;
    out.fits = (s.width <= 0.0f || out.width <= s.width + 0.5f) &&
               (s.height <= 0.0f || out.height <= s.height + 0.5f);

    // The anchor is read as a 3 x 3 grid, row by row: value 5 gives column 2 and row 1,
    // right-aligned and vertically centred.
    int column = static_cast<int>(s.anchor) % 3;
    int row = static_cast<int>(s.anchor) / 3;
    float top = row == 0 ? 0.0f : row == 1 ? (boxH - out.height) * 0.5f : boxH - out.height;
    float inv = 1.0f / static_cast<float>(atlas_.pageSize());
    for (size_t li = 0; li < lines.size(); ++li) {
        auto [b, e] = lines[li];
        float w = widths[li];
        float pen = column == 0 ? 0.0f : column == 1 ? (boxW - w) * 0.5f : boxW - w;
        // Whole pixels keep glyphs sharp.
        pen = std::round(pen);
        float baseline = std::round(top + asc + step * static_cast<float>(li));
        for (size_t k = b; k < e; ++k) {
            const GlyphInfo& g = glyph(cps[k], s.pixelSize);
            if (g.page >= 0) {
                LaidOutGlyph lg;
                lg.codepoint = cps[k];
                // The position is rounded for each glyph while pen keeps its fraction, so errors
                // do not add up: advances of 10.4 place glyphs at 0, 10 and 21.
                lg.x0 = std::round(pen) + static_cast<float>(g.bearingX);
                lg.y0 = baseline - static_cast<float>(g.bearingY);
                lg.x1 = lg.x0 + static_cast<float>(g.width);
                lg.y1 = lg.y0 + static_cast<float>(g.height);
                // Atlas pixels become texture coordinates from 0 to 1; on a 1024 page, x 256 gives
                // 0.25.
                lg.u0 = static_cast<float>(g.x) * inv;
                lg.v0 = static_cast<float>(g.y) * inv;
                lg.u1 = static_cast<float>(g.x + g.width) * inv;
                lg.v1 = static_cast<float>(g.y + g.height) * inv;
                lg.page = g.page;
                lg.line = static_cast<int>(li);
                out.glyphs.push_back(lg);
            }
            // Glyphs without a bitmap still move the pen, which is how spaces leave their gap.
            pen += g.advance;
        }
    }
    return out;
}

}  // namespace sw
