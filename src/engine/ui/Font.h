#pragma once
// Text rendering with FreeType: a font face found through fontconfig (Noto Sans CJK, the
// Simplified Chinese face), glyphs rasterised into a GlyphAtlas on first use per pixel size,
// and line layout with wrapping and alignment. Characters the face lacks are taken from a
// fallback face that fontconfig picks for them, so no text shows empty boxes.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/GlyphAtlas.h"

namespace sw {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct GlyphInfo {
    int page = -1;     // atlas page; -1 for glyphs without pixels (spaces)
    int x = 0, y = 0;  // top-left of the bitmap in the page
    int width = 0;     // bitmap size in pixels
    int height = 0;
    int bearingX = 0;      // pen position to the bitmap's left edge
    int bearingY = 0;      // baseline up to the bitmap's top edge
    float advance = 0.0f;  // pen movement in pixels
    bool missing = false;  // no face has it (drawn as nothing, logged once)
};

struct TextLayoutSettings {
    int pixelSize = 18;   // font size in pixels
    float width = 0.0f;   // box to lay out in; 0 width: unbounded
    float height = 0.0f;  // 0: unbounded
    TextAnchor anchor = TextAnchor::UpperLeft;
    bool wrap = true;          // break lines that exceed width
    float lineSpacing = 1.0f;  // factor on the font's line height
};

struct LaidOutGlyph {
    uint32_t codepoint = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // box in pixels from the box's top-left, y down
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas coordinates (0,0 top-left)
    int page = -1;                         // atlas page
    int line = 0;                          // line index, 0 first
};

struct TextLayout {
    std::vector<LaidOutGlyph> glyphs;  // visible characters in text order
    int lineCount = 0;
    float width = 0.0f;   // widest line in pixels
    float height = 0.0f;  // all lines in pixels
    bool fits = true;     // within the box (width and height when bounded)
};

class Font {
public:
    // Opens face `faceIndex` of a font file. Check ok().
    Font(const std::string& path, int faceIndex);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool ok() const { return face_ != nullptr; }
    const std::string& path() const { return path_; }

    // The game's font: Noto Sans CJK, Simplified Chinese face, found through fontconfig on first
    // use. Null when it cannot be found (logged once, naming the package to install).
    static Font* defaultFont();
    // Finds and opens the default font now; false with a message for the player when the
    // font is missing. The program calls this at start-up so a missing font stops it cleanly.
    static bool loadDefault(std::string* error = nullptr);
    // Finds the file and face index that fontconfig gives for the Simplified Chinese face.
    static bool findCjkFont(std::string& path, int& faceIndex);

    const GlyphInfo& glyph(uint32_t codepoint, int pixelSize);
    // Font metrics at a pixel size.
    float lineHeight(int pixelSize);
    float ascender(int pixelSize);
    bool hasGlyph(uint32_t codepoint) const;

    TextLayout layout(std::string_view utf8, const TextLayoutSettings& settings);

    GlyphAtlas& atlas() { return atlas_; }
    const std::vector<TexturePtr>& pages() const { return atlas_.pages(); }

private:
    struct Face;
    Face* fallbackFor(uint32_t codepoint);

    std::string path_;
    void* library_ = nullptr;  // FT_Library
    Face* face_ = nullptr;
    std::vector<std::unique_ptr<Face>> faces_;  // [0] is the main face, then fallbacks
    std::map<uint32_t, Face*> fallbackOf_;      // code point -> face (null: none has it)
    std::map<uint64_t, GlyphInfo> glyphs_;      // (pixel size << 32 | code point)
    GlyphAtlas atlas_;
};

}  // namespace sw
