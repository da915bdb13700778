#pragma once
// A bitmap font in the BMFont text format (.fnt with one page image), and text layout with it.
#include <istream>
#include <map>
#include <string>
#include <vector>

#include "engine/api/Sprites.h"

namespace tw {

struct BitmapGlyph {
    Rect pixels;  ///< in the page image
    float xoffset = 0.0f;
    float yoffset = 0.0f;  ///< from the line's top down to the glyph's top
    float xadvance = 0.0f;
};

/// One glyph of laid-out text, in font pixels (y up) relative to the anchor point.
struct PlacedGlyph {
    Vec2 center;
    Vec2 size;
    Rect source;
};

class BitmapFont {
public:
    /// The font `name` of the current variant, loaded once; nullptr (reported once) if missing
    /// or malformed.
    static const BitmapFont* Get(const std::string& name);
    /// Parses .fnt text; on failure `error` names `path`, the line and the fault.
    static bool Parse(std::istream& in, const std::string& path, BitmapFont& out, std::string& error);

    float lineHeight() const { return lineHeight_; }
    float base() const { return base_; }
    const std::string& pageFile() const { return pageFile_; }
    /// The image id of the page (AtlasRegistry).
    int atlasId() const { return atlasId_; }
    /// Pixels of this font per 1x font pixel (the variant's scale when loaded).
    float pixelScale() const { return pixelScale_; }

    /// The glyph for a code point, '?' for unknown ones, nullptr if neither exists.
    const BitmapGlyph* Find(char32_t code) const;
    float Kerning(char32_t first, char32_t second) const;

    /// Lays out UTF-8 text ('\n' breaks lines, at most maxChars code points) around the anchor
    /// point; lineGap is extra font pixels between lines. Returns the block's size in font pixels.
    Vec2 Layout(const std::string& text, TextAnchor anchor, float lineGap, int maxChars,
                   std::vector<PlacedGlyph>* out) const;

private:
    /// Get's slow path: the font file of the current variant, read once per path.
    static const BitmapFont* Load(const std::string& name);

    float lineHeight_ = 0.0f;
    float base_ = 0.0f;
    std::string pageFile_;
    int atlasId_ = -1;
    float pixelScale_ = 1.0f;
    std::map<char32_t, BitmapGlyph> glyphs_;
    std::map<std::pair<char32_t, char32_t>, float> kerning_;
};

/// Code points of UTF-8 text; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(const std::string& text);

}  // namespace tw
