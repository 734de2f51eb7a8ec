/*
 * Checks the text side of the UI from bytes to pixels: UTF-8 decoding, the lookup of the installed
 * CJK font, line layout and the atlas that stores glyph bitmaps. The layout tests and the glyph
 * lookup share the process-wide default font, so they need it installed, while the decoding and
 * atlas tests run without it. Expected positions come from the pixel size or from a second layout
 * of the same text, not from stored pictures. The last test runs in a child process with its own
 * fontconfig setup, so its missing font can't affect the other tests.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/ui/Font.h"
#include "engine/ui/Utf8.h"

using namespace sw;

namespace {

// Returns a reference, so there is nothing to hand back without a font: the failure is recorded
// and the whole test run stops.
Font& font() {
    Font* f = Font::defaultFont();
    if (!f) {
        ADD_FAILURE() << "the Chinese font is not installed";
        std::abort();
    }
    return *f;
}

}  // namespace

TEST(Utf8, DecodesChineseAndReplacesMalformedBytes) {
    EXPECT_EQ(decodeUtf8("钞票a"), (std::vector<uint32_t>{0x949E, 0x7968, 'a'}));
    // A lone continuation byte, a truncated sequence and an overlong '/' each become U+FFFD.
    EXPECT_EQ(decodeUtf8("\x80x\xE9\x92"), (std::vector<uint32_t>{0xFFFD, 'x', 0xFFFD, 0xFFFD}));
    EXPECT_EQ(decodeUtf8("\xC0\xAF"), (std::vector<uint32_t>{0xFFFD, 0xFFFD}));
    EXPECT_EQ(encodeUtf8(0x949E), "钞");
}

TEST(FontLookup, FindsTheSimplifiedChineseFaceOfNotoSansCjk) {
    std::string path;
    int index = -1;
    ASSERT_TRUE(Font::findCjkFont(path, index));
    EXPECT_NE(path.find("NotoSansCJK"), std::string::npos) << path;
    EXPECT_EQ(index, 2);  // face 0 of the collection is the Japanese one
    // The Simplified face draws 将 with its mainland form; every character of the game's
    // texts is in it.
    for (uint32_t cp : decodeUtf8("将自卸车停放在施工现场。钞票成功领取500!确定ms fps"))
        EXPECT_TRUE(font().hasGlyph(cp)) << std::hex << cp;
}

TEST(TextLayout, EveryCharacterOfAChineseLineGetsAGlyphBoxInOrder) {
    const std::string line = "将自卸车停放在施工现场.";
    TextLayoutSettings s;
    s.pixelSize = 24;
    TextLayout l = font().layout(line, s);
    std::vector<uint32_t> cps = decodeUtf8(line);
    ASSERT_EQ(l.glyphs.size(), cps.size());
    EXPECT_EQ(l.lineCount, 1);
    // Starts below zero so that a first glyph at x = 0 still passes the strict comparison.
    float lastX = -1;
    for (size_t i = 0; i < cps.size(); ++i) {
        const LaidOutGlyph& g = l.glyphs[i];
        EXPECT_EQ(g.codepoint, cps[i]);
        EXPECT_GT(g.x1 - g.x0, 0.0f) << i;
        EXPECT_GT(g.y1 - g.y0, 0.0f) << i;
        EXPECT_GT(g.u1, g.u0);
        EXPECT_GT(g.x0, lastX) << i;
        lastX = g.x0;
        if (cps[i] != '.') {
            EXPECT_GE(g.x1 - g.x0, 12.0f) << "a CJK glyph fills most of its em";
        }
    }
    // Eleven full-width characters are about 11 em wide.
    EXPECT_NEAR(l.width, 11 * 24 + font().glyph('.', 24).advance, 2.0f);
}

TEST(TextLayout, WrapsChineseAnywhereAndLatinAtSpacesWithinTheBox) {
    TextLayoutSettings s;
    s.pixelSize = 20;
    s.width = 90;  // four and a half characters
    TextLayout zh = font().layout("将自卸车停放在施工现场", s);
    // Four 20-pixel characters fit in 90 pixels and a fifth would need 100, so eleven split as 4 +
    // 4 + 3.
    EXPECT_EQ(zh.lineCount, 3);
    for (const LaidOutGlyph& g : zh.glyphs)
        EXPECT_LE(g.x1, 90.5f);

    // One pixel less than the unwrapped text needs, which forces a break at its only space.
    s.width = font().layout("Level complete", {20, 0, 0}).width - 1;
    TextLayout en = font().layout("Level complete", s);
    ASSERT_EQ(en.lineCount, 2);
    // "complete" moved whole to the second line.
    EXPECT_EQ(en.glyphs[5].codepoint, 'c');
    // The space has no entry in glyphs: "Level" takes 0 to 4, so 5 is the first letter after the
    // break.
    EXPECT_EQ(en.glyphs[5].line, 1);
    EXPECT_EQ(en.glyphs[4].line, 0);
}

TEST(TextLayout, ClosingPunctuationNeverStartsALine) {
    TextLayoutSettings s;
    s.pixelSize = 20;
    // The full stop is the fifth character, so breaking by width alone would put it first on line
    // two.
    s.width = 80.5f;  // exactly four characters
    TextLayout l = font().layout("施工现场。停放", s);
    ASSERT_GE(l.lineCount, 2);
    for (size_t i = 0; i < l.glyphs.size(); ++i)
        if (l.glyphs[i].codepoint == 0x3002) {
            EXPECT_EQ(l.glyphs[i].line, l.glyphs[i - 1].line);
        }
}

TEST(TextLayout, AlignsLinesInTheBox) {
    struct Case {
        TextAnchor anchor;
        float left;  // expected left edge of the line's advance box
        float top;   // expected top of the line box
    };
    TextLayoutSettings probe;
    probe.pixelSize = 30;
    TextLayout natural = font().layout("钞票", probe);
    float w = natural.width, h = natural.height;
    for (Case c : {Case{TextAnchor::UpperLeft, 0, 0},
                   Case{TextAnchor::MiddleCenter, (300 - w) / 2, (200 - h) / 2},
                   Case{TextAnchor::LowerRight, 300 - w, 200 - h}}) {
        TextLayoutSettings s = probe;
        s.width = 300;
        s.height = 200;
        s.anchor = c.anchor;
        TextLayout l = font().layout("钞票", s);
        ASSERT_EQ(l.glyphs.size(), 2u);
        // Subtracting the unboxed layout cancels the glyph's own offset from the pen, leaving just
        // the shift made by the anchor.
        float dx = l.glyphs[0].x0 - natural.glyphs[0].x0;
        float dy = l.glyphs[0].y0 - natural.glyphs[0].y0;
        EXPECT_NEAR(dx, c.left, 1.0f) << static_cast<int>(c.anchor);
        EXPECT_NEAR(dy, c.top, 1.0f) << static_cast<int>(c.anchor);
    }
}

TEST(GlyphAtlas, FillsPagesAndAddsAnotherWhenFull) {
    // Two 30-pixel glyphs take 60 of the 64 pixels in each direction and a third would need 90, so
    // a page holds four.
    GlyphAtlas atlas(64);
    std::vector<uint8_t> bitmap(30 * 30, 200);
    AtlasSlot a = atlas.add(30, 30, bitmap.data(), 30);
    AtlasSlot b = atlas.add(30, 30, bitmap.data(), 30);
    AtlasSlot c = atlas.add(30, 30, bitmap.data(), 30);  // next shelf
    AtlasSlot d = atlas.add(30, 30, bitmap.data(), 30);
    AtlasSlot e = atlas.add(30, 30, bitmap.data(), 30);  // no room left: a second page
    EXPECT_EQ(a.page, 0);
    EXPECT_EQ(d.page, 0);
    EXPECT_EQ(e.page, 1);
    EXPECT_EQ(atlas.pages().size(), 2u);
    EXPECT_NE(a.x, b.x);
    EXPECT_NE(a.y, c.y);
    EXPECT_EQ(atlas.pages()[0]->getPixel(b.x + 3, b.y + 3).a, 200.0f / 255.0f);
    EXPECT_EQ(atlas.pages()[0]->getPixel(0, 0).a, 0.0f);       // padding stays empty
    EXPECT_EQ(atlas.add(70, 10, bitmap.data(), 70).page, -1);  // larger than a page
}

TEST(FontLookup, AMissingFontIsAnErrorNamingThePackage) {
    // This style runs the test binary again for the child, so a font already loaded by an earlier
    // test isn't carried over.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A fontconfig configuration without any font directory: the child sees no fonts.
    const char* tmp = std::getenv("SITEWORK_TEST_TMP");
    std::string dir = tmp ? tmp : "/tmp";
    std::filesystem::create_directories(dir);
    std::string conf = dir + "/no-fonts.conf";
    FILE* f = std::fopen(conf.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("<?xml version=\"1.0\"?><fontconfig><cachedir>", f);
    std::fputs((dir + "/fc-cache").c_str(), f);
    std::fputs("</cachedir></fontconfig>", f);
    std::fclose(f);
    // Code 3 needs both a failed load and a null default font; the error goes to stderr because
    // the package name is matched there.
    EXPECT_EXIT(
        {
            setenv("FONTCONFIG_FILE", conf.c_str(), 1);
            std::string error;
            bool ok = Font::loadDefault(&error);
            std::fprintf(stderr, "[%s]", error.c_str());
            std::exit(!ok && Font::defaultFont() == nullptr ? 3 : 4);
        },
        ::testing::ExitedWithCode(3), "fonts-noto-cjk");
}
