// Bitmap font parsing and text layout. Fixture font (1x): line height 10; 'A' 6x8 at xoffset 1,
// yoffset 2, advance 7; 'B' 5x8, advance 6; kerning A-B -1; space advance 4; '?' advance 5.
#include <gtest/gtest.h>

#include <sstream>

#include "RenderTestSupport.h"
#include "engine/render/BitmapFont.h"
#include "engine/api/Sprites.h"

namespace tw {
namespace {

// Checks text from font file to quads: the parser's error messages, UTF-8 decoding, then the size
// and glyph positions a TextMesh lays out. AddText puts one label in a new scene and commits its
// text; the tests then call Measure for the block's size or Submit for one quad per visible glyph.
// Expected numbers come from the fixture font's metrics, with y growing upwards, so glyphs below
// the block's top have negative offsets.
class TextMeshTest : public RenderTest {
protected:
    // Replaces the scene on each call, so a mesh from an earlier call must not be used afterwards.
    // Commit makes the text current at once; without it the old text would stay until the end of
    // an engine frame.
    TextMesh* AddText(const std::string& text, TextAnchor anchor, Vec3 at = {}) {
        TextMesh* mesh = nullptr;
        ReplaceScene({}, [&](Scene& s) {
            SceneObject* go = s.CreateObject("label");
            go->Place().SetPosition(at);
            mesh = go->Add<TextMesh>();
            mesh->font = "testfont";
            mesh->anchor = anchor;
        });
        mesh->SetText(text);
        mesh->Commit();
        return mesh;
    }
};

TEST(BitmapFontParse, FaultsNameTheFileAndLine) {
    const std::string common = "common lineHeight=10 base=8\n";
    const std::string page = "page id=0 file=\"f.png\"\n";
    const std::string glyph = "char id=65 x=0 y=0 width=6 height=8 xoffset=1 yoffset=2 xadvance=7\n";
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {page + glyph, "f.fnt:0: no 'common' line"},
        {common + glyph, "f.fnt:0: no 'page id=0' line"},
        {common + page, "f.fnt:0: no 'char' lines"},
        {"common lineHeight=0 base=8\n", "f.fnt:1: 'common' needs a positive lineHeight and a base"},
        {common + page + "char id=66 x=0 y=0 width=six height=8 xoffset=0 yoffset=0 xadvance=6\n",
         "f.fnt:3: 'char' needs id x y width height xoffset yoffset xadvance"},
        {common + "page id=0 file=\"unterminated\n", "f.fnt:2: malformed key=value list"},
        {common + page + glyph + "kerning first=65 amount=-1\n", "f.fnt:4: 'kerning' needs first second amount"},
        // Numbers no character code or float holds are refused before they are converted.
        {common + page + "char id=1e12 x=0 y=0 width=6 height=8 xoffset=0 yoffset=0 xadvance=6\n",
         "f.fnt:3: 'char' needs id x y width height xoffset yoffset xadvance"},
        {common + page + "char id=1114112 x=0 y=0 width=6 height=8 xoffset=0 yoffset=0 xadvance=6\n",
         "f.fnt:3: 'char' needs id x y width height xoffset yoffset xadvance"},
        {common + page + "char id=65.5 x=0 y=0 width=6 height=8 xoffset=0 yoffset=0 xadvance=6\n",
         "f.fnt:3: 'char' needs id x y width height xoffset yoffset xadvance"},
        {common + page + "char id=65 x=1e300 y=0 width=6 height=8 xoffset=0 yoffset=0 xadvance=6\n",
         "f.fnt:3: 'char' needs id x y width height xoffset yoffset xadvance"},
        {common + page + glyph + "kerning first=-1 second=66 amount=-1\n", "f.fnt:4: 'kerning' needs first second amount"},
        {common + page + glyph + "kerning first=65 second=1e40 amount=-1\n", "f.fnt:4: 'kerning' needs first second amount"},
        {"common lineHeight=1e39 base=8\n", "f.fnt:1: 'common' needs a positive lineHeight and a base"},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        BitmapFont font;
        std::string error;
        EXPECT_FALSE(BitmapFont::Parse(in, "f.fnt", font, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    std::istringstream good(common + page + glyph);
    BitmapFont font;
    std::string error;
    EXPECT_TRUE(BitmapFont::Parse(good, "f.fnt", font, error)) << error;
    // The page name comes back without the quotes it has in the file.
    EXPECT_EQ(font.pageFile(), "f.png");
}

TEST(BitmapFontParse, Utf8DecodesAndReplacesMalformedBytes) {
    // One, two and three byte sequences: C3 A9 gives 3 x 64 + 0x29 = 0xE9, and E2 82 AC gives
    // 0x20AC.
    EXPECT_EQ(DecodeUtf8("A\xC3\xA9\xE2\x82\xAC"), (std::u32string{U'A', 0xE9, 0x20AC}));
    // A lead byte with its continuation cut off by the end of the text becomes one replacement
    // character.
    EXPECT_EQ(DecodeUtf8("\xC3"), std::u32string{0xFFFD});
    // The literal is split because "\xFFA" would be read as a single hex escape. The bad byte uses
    // up only itself, so the A after it survives.
    EXPECT_EQ(DecodeUtf8("\xFF" "A"), (std::u32string{0xFFFD, U'A'}));
}

TEST_F(TextMeshTest, MeasureCountsAdvancesKerningAndLines) {
    struct Case {
        const char* text;
        Vec2 size;
    };
    const Case cases[] = {
        {"A", {7.0f, 10.0f}},
        {"AB", {12.0f, 10.0f}},        // 7 + 6 - 1
        {"A B", {17.0f, 10.0f}},       // no kerning across the space
        {"AB\nA", {12.0f, 20.0f}},     // the widest line
        {"\u00e9", {5.0f, 10.0f}},     // unknown glyph drawn as '?'
    };
    TextMesh* mesh = AddText("", TextAnchor::MiddleCenter);
    for (const Case& c : cases) {
        mesh->SetText(c.text);
        mesh->Commit();
        EXPECT_EQ(mesh->Measure(), c.size) << c.text;
    }
    // lineSpacing goes between lines only and is not multiplied by scale: 60 + 2 x 3 = 66, where
    // scaling it would give 72.
    mesh->lineSpacing = 3.0f;
    mesh->scale = 2.0f;
    mesh->SetText("A\nA\nA");
    mesh->Commit();
    EXPECT_EQ(mesh->Measure(), (Vec2{14.0f, 66.0f}));  // 2 x (3 x 10) + 2 x 3 world units
}

// The glyph's centre is 1 + 3 = 4 right of and 2 + 4 = 6 below the block's top-left corner. That
// corner lies at (0, 0) from the object for UpperLeft, (-3.5, 5) for MiddleCenter and (-7, 10) for
// LowerRight, which gives the three offsets.
TEST_F(TextMeshTest, AnchorPlacesTheBlockAroundTheObject) {
    // 'A' alone: block 7 x 10; glyph 6 x 8 at (1, -2) from the block's top-left.
    struct Case {
        TextAnchor anchor;
        Vec2 glyphCenter;
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, {4.0f, -6.0f}},
        {TextAnchor::MiddleCenter, {0.5f, -1.0f}},
        {TextAnchor::LowerRight, {-3.0f, 4.0f}},
    };
    for (const Case& c : cases) {
        TextMesh* mesh = AddText("A", c.anchor, {100.0f, 20.0f, 0.0f});
        DrawList list;
        mesh->Submit(list);
        ASSERT_EQ(list.quads.size(), 1u);
        EXPECT_EQ(list.quads[0].center, (Vec2{100.0f, 20.0f} + c.glyphCenter));
        EXPECT_EQ(list.quads[0].size, (Vec2{6.0f, 8.0f}));
    }
}

TEST_F(TextMeshTest, EachLineIsAlignedByTheAnchorAndSpacesDrawNothing) {
    TextMesh* mesh = AddText("A B\nA", TextAnchor::UpperRight);
    DrawList list;
    mesh->Submit(list);
    // Two glyphs from the first line and one from the second; the space moves the pen by 4 but
    // adds no quad.
    ASSERT_EQ(list.quads.size(), 3u);
    // Line 1 is 17 wide, so it starts at -17: 'A' at -17 + 1 + 3; line 2 starts at -7.
    EXPECT_EQ(list.quads[0].center, (Vec2{-13.0f, -6.0f}));
    // Across, -7 + 1 + 3 = -3; down, one line height of 10 plus the 6 to the glyph's centre.
    EXPECT_EQ(list.quads[2].center, (Vec2{-3.0f, -16.0f}));
    EXPECT_EQ(list.quads[2].source.width, 6.0f);
}

TEST_F(TextMeshTest, TwoTimesFontHasTheSameWorldSize) {
    // Chosen before the label is made, so the font is looked up in the 2x set.
    SpriteToolkit::SetArtSet("2x");
    TextMesh* mesh = AddText("AB\nA", TextAnchor::MiddleCenter);
    EXPECT_EQ(mesh->Measure(), (Vec2{12.0f, 20.0f}));
    DrawList list;
    mesh->Submit(list);
    ASSERT_EQ(list.quads.size(), 3u);
    EXPECT_EQ(list.quads[0].size, (Vec2{6.0f, 8.0f}));
    // 12 font pixels drawn over 6 world units: only the source rectangle shows the doubled
    // resolution.
    EXPECT_EQ(list.quads[0].source.width, 12.0f);
}

TEST_F(TextMeshTest, MaxCharsCutsTheText) {
    // Starts empty so that the limit is in place before the real text is set.
    TextMesh* mesh = AddText("", TextAnchor::UpperLeft);
    mesh->maxChars = 2;
    mesh->SetText("ABAB");
    mesh->Commit();
    DrawList list;
    mesh->Submit(list);
    EXPECT_EQ(list.quads.size(), 2u);
}

TEST_F(TextMeshTest, NewTextShowsFromTheEndOfTheFrame) {
    TextMesh* mesh = AddText("A", TextAnchor::UpperLeft);
    // No Commit here: Text gives the new string at once, while DisplayedText keeps the "A" that
    // AddText committed until a frame has run.
    mesh->SetText("B");
    EXPECT_EQ(mesh->DisplayedText(), "A");
    EXPECT_EQ(mesh->Text(), "B");
    engine.RunFrame();
    EXPECT_EQ(mesh->DisplayedText(), "B");
}

}  // namespace
}  // namespace tw
