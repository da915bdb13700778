/*
 * Reads a text bitmap font description and lays out strings with it. Get looks a font up by name,
 * and Load parses the .fnt file, registers its page image with the AtlasRegistry and caches the
 * result by path. Layout decodes UTF-8, splits the text into lines, measures them and places glyph
 * rectangles around an anchor at the origin. It works in font pixels with y pointing up, while
 * offsets in the font file count downwards from the line's top.
 */
#include "engine/render/BitmapFont.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/render/AtlasRegistry.h"
#include "engine/api/Log.h"

namespace tw {

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;
// Drawn in place of any character the font lacks, which includes U+FFFD from badly encoded text
// unless the font has a glyph for it.
constexpr char32_t FALLBACK_GLYPH = U'?';
constexpr double MAX_CODE_POINT = 0x10FFFF;
// Pixel sizes and offsets: far beyond any page image, and exact as floats.
constexpr double MAX_FONT_PIXELS = 65536.0;

using Fields = std::map<std::string, std::string>;

/// Splits `tag key=value key="quoted value" ...`.
bool SplitLine(const std::string& line, std::string& tag, Fields& fields) {
    std::size_t i = 0;
    // A carriage return counts as space, so files with Windows line endings parse the same.
    auto skipSpace = [&] { while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i; };
    skipSpace();
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') tag += line[i++];
    // `char id=65 x=10` gives the tag `char` and the fields id and x. A key is everything up to
    // the next '=', so a space before the sign would become part of the key. A blank line succeeds
    // with an empty tag.
    for (skipSpace(); i < line.size(); skipSpace()) {
        const std::size_t eq = line.find('=', i);
        if (eq == std::string::npos) return false;
        const std::string key = line.substr(i, eq - i);
        i = eq + 1;
        std::string value;
        if (i < line.size() && line[i] == '"') {
            // Quotes let a value contain spaces; there is no escape for a quote inside one.
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string::npos) return false;
            value = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') value += line[i++];
        }
        fields[key] = value;
    }
    return true;
}

/// A number in [-MAX_FONT_PIXELS, MAX_FONT_PIXELS], checked as a double before it becomes a float.
bool Number(const Fields& f, const char* key, float& out) {
    const auto it = f.find(key);
    if (it == f.end() || it->second.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(it->second.c_str(), &end);
    // Text left after the number rejects it. The range test is written as a negation so that NaN,
    // for which both comparisons are false, is rejected too.
    if (*end != '\0' || !(v >= -MAX_FONT_PIXELS && v <= MAX_FONT_PIXELS)) return false;
    out = static_cast<float>(v);
    return true;
}

/// A character code: a whole number from 0 to U+10FFFF.
bool Code(const Fields& f, const char* key, char32_t& out) {
    const auto it = f.find(key);
    if (it == f.end() || it->second.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(it->second.c_str(), &end);
    // The range must hold before the cast, since converting a double that does not fit is
    // undefined. `65` gives U'A', while `65.5` and `-1` fail.
    if (*end != '\0' || !(v >= 0.0 && v <= MAX_CODE_POINT) || v != std::floor(v)) return false;
    out = static_cast<char32_t>(v);
    return true;
}

bool ParseChar(const Fields& f, char32_t& code, BitmapGlyph& g) {
    float x = 0, y = 0, w = 0, h = 0;
    if (!Code(f, "id", code) || !Number(f, "x", x) || !Number(f, "y", y) || !Number(f, "width", w) ||
        !Number(f, "height", h) || !Number(f, "xoffset", g.xoffset) || !Number(f, "yoffset", g.yoffset) ||
        !Number(f, "xadvance", g.xadvance))
        return false;
    // Offsets may be negative, but the rectangle may not. Zero width or height is allowed, for
    // characters such as a space that only move the pen.
    if (x < 0.0f || y < 0.0f || w < 0.0f || h < 0.0f) return false;
    g.pixels = Rect{x, y, w, h};
    return true;
}

/// Horizontal start of a line of width w for the anchor; vertical top of the block of height h.
float LineStart(TextAnchor a, float w) {
    switch (a) {
        case TextAnchor::UpperLeft: case TextAnchor::MiddleLeft: case TextAnchor::LowerLeft: return 0.0f;
        case TextAnchor::UpperRight: case TextAnchor::MiddleRight: case TextAnchor::LowerRight: return -w;
        default: return -w * 0.5f;
    }
}

// With y pointing up, a block 20 high has its top at 0, 10 or 20 for upper, middle and lower
// anchors.
float BlockTop(TextAnchor a, float h) {
    switch (a) {
        case TextAnchor::UpperLeft: case TextAnchor::UpperCenter: case TextAnchor::UpperRight: return 0.0f;
        case TextAnchor::LowerLeft: case TextAnchor::LowerCenter: case TextAnchor::LowerRight: return h;
        default: return h * 0.5f;
    }
}

}  // namespace

std::u32string DecodeUtf8(const std::string& text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte tell how many continuation bytes follow; -1 marks a byte
        // that cannot start a character. For C3 A9, `extra` is 1, the mask 0x1F leaves 3, and the
        // loop appends 0x29 to give U+00E9.
        const int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        const std::size_t length = static_cast<std::size_t>(extra + 1);
        // A sequence cut off by the end of the text fails here, before the loop could read past
        // it.
        bool ok = extra >= 0 && i + length <= text.size();
        char32_t code = ok ? static_cast<char32_t>(extra == 0 ? c : c & (0x3F >> extra)) : 0;
        for (std::size_t k = 1; ok && k < length; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            ok = (cc & 0xC0) == 0x80;
            code = (code << 6) | (cc & 0x3Fu);
        }
        out += ok ? code : REPLACEMENT;
        // After a bad sequence only one byte is skipped, so a valid character right behind it is
        // still decoded. Each byte that fails yields its own replacement character.
        i += ok ? length : 1;
    }
    return out;
}

// Fills `out` line by line, so it should be a fresh font: values left from an earlier parse would
// satisfy the checks at the end, and a failure leaves it partly filled. Tags not handled here are
// ignored, though their lines must still split into key=value pairs.
bool BitmapFont::Parse(std::istream& in, const std::string& path, BitmapFont& out, std::string& error) {
    std::string line;
    int number = 0;
    auto fail = [&](const char* what) {
        error = path + ":" + std::to_string(number) + ": " + what;
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        std::string tag;
        Fields f;
        if (!SplitLine(line, tag, f)) return fail("malformed key=value list");
        if (tag == "common") {
            if (!Number(f, "lineHeight", out.lineHeight_) || out.lineHeight_ <= 0.0f || !Number(f, "base", out.base_))
                return fail("'common' needs a positive lineHeight and a base");
        } else if (tag == "page") {
            float id = 0;
            if (!Number(f, "id", id) || !f.count("file") || f["file"].empty()) return fail("'page' needs id and file");
            // Only page 0 is kept. Other pages are checked and dropped, and a glyph's own page
            // field is not read, so all glyphs are taken to lie on page 0.
            if (id == 0.0f) out.pageFile_ = f["file"];
        } else if (tag == "char") {
            char32_t code = 0;
            BitmapGlyph g;
            if (!ParseChar(f, code, g)) return fail("'char' needs id x y width height xoffset yoffset xadvance");
            out.glyphs_[code] = g;
        } else if (tag == "kerning") {
            char32_t a = 0, b = 0;
            float amount = 0;
            if (!Code(f, "first", a) || !Code(f, "second", b) || !Number(f, "amount", amount))
                return fail("'kerning' needs first second amount");
            out.kerning_[{a, b}] = amount;
        }
    }
    number = 0;
    if (out.lineHeight_ <= 0.0f) return fail("no 'common' line");
    if (out.pageFile_.empty()) return fail("no 'page id=0' line");
    if (out.glyphs_.empty()) return fail("no 'char' lines");
    return true;
}

const BitmapFont* BitmapFont::Get(const std::string& name) {
    static ArtNameCache<const BitmapFont*> byName;
    const BitmapFont* font = nullptr;
    if (byName.Find(name, font)) return font;
    font = Load(name);
    // Failures are remembered as nullptr as well, so a missing font costs one map lookup per
    // request.
    byName.Remember(name, font);
    return font;
}

const BitmapFont* BitmapFont::Load(const std::string& name) {
    static std::map<std::string, std::unique_ptr<BitmapFont>> cache;  // nullptr: failed, reported
    const std::string path = ArtFolder() + name + ".fnt";
    const auto it = cache.find(path);
    if (it != cache.end()) return it->second.get();
    // Creates the entry as nullptr before anything can fail, so every early return below leaves
    // the failure recorded. References into a std::map stay valid, so the slot can be filled at
    // the end.
    auto& slot = cache[path];
    std::ifstream file(path);
    if (!file) {
        LogError("%s: font missing; generate the art (tools/artgen)", path.c_str());
        return nullptr;
    }
    auto font = std::make_unique<BitmapFont>();
    std::string error;
    if (!Parse(file, path, *font, error)) {
        LogError("%s; regenerate the font", error.c_str());
        return nullptr;
    }
    // The page name is relative to the folder of the .fnt file.
    const std::string page = (std::filesystem::path(path).parent_path() / font->pageFile_).string();
    if (!std::filesystem::exists(page)) {
        LogError("%s: font page missing; generate the art (tools/artgen)", page.c_str());
        return nullptr;
    }
    // The page is registered without frames because each glyph carries its own pixel rectangle.
    // This happens after all checks, so a font that fails takes no atlas id.
    font->atlasId_ = AtlasRegistry::Instance().Add(name, page, {})->Id();
    font->pixelScale_ = SpriteToolkit::ArtScale();
    slot = std::move(font);
    return slot.get();
}

const BitmapGlyph* BitmapFont::Find(char32_t code) const {
    auto it = glyphs_.find(code);
    // The result is nullptr only when the font has neither the character nor '?'.
    if (it == glyphs_.end()) it = glyphs_.find(FALLBACK_GLYPH);
    return it == glyphs_.end() ? nullptr : &it->second;
}

float BitmapFont::Kerning(char32_t first, char32_t second) const {
    // The order of the pair matters: an entry for A then V says nothing about V then A.
    const auto it = kerning_.find({first, second});
    return it == kerning_.end() ? 0.0f : it->second;
}

Vec2 BitmapFont::Layout(const std::string& text, TextAnchor anchor, float lineGap, int maxChars,
                           std::vector<PlacedGlyph>* out) const {
    std::u32string codes = DecodeUtf8(text);
    // A negative maxChars means no limit. The cut counts decoded characters, line breaks included,
    // and comes before measuring, so size and alignment are those of the visible part alone.
    if (maxChars >= 0 && codes.size() > static_cast<std::size_t>(maxChars))
        codes.resize(static_cast<std::size_t>(maxChars));
    // Starting with one line gives empty text the height of a line; a trailing line break likewise
    // adds an empty line.
    std::vector<std::u32string> lines(1);
    for (char32_t c : codes) {
        if (c == U'\n') lines.emplace_back();
        else lines.back() += c;
    }
    auto lineWidth = [this](const std::u32string& l) {
        float w = 0.0f;
        for (std::size_t i = 0; i < l.size(); ++i) {
            if (const BitmapGlyph* g = Find(l[i])) w += g->xadvance;
            // Kerning applies between neighbours on the same line, so the last character adds
            // none.
            if (i + 1 < l.size()) w += Kerning(l[i], l[i + 1]);
        }
        return w;
    };
    float width = 0.0f;
    for (const auto& l : lines) width = std::max(width, lineWidth(l));
    const auto n = static_cast<float>(lines.size());
    // The gap lies only between lines: two lines of height 30 with a gap of 4 make 64.
    const float height = n * lineHeight_ + (n - 1.0f) * lineGap;
    // Passing no output list makes this a pure measurement.
    if (!out) return {width, height};
    // Glyphs are appended to `out`; whatever it already holds stays.
    float top = BlockTop(anchor, height);
    for (const auto& l : lines) {
        float pen = LineStart(anchor, lineWidth(l));
        for (std::size_t i = 0; i < l.size(); ++i) {
            const BitmapGlyph* g = Find(l[i]);
            if (!g) continue;
            if (g->pixels.width > 0.0f && g->pixels.height > 0.0f) {
                const float left = pen + g->xoffset;
                const float glyphTop = top - g->yoffset;
                // Stores centre and size. With the pen at -20, an xoffset of 2 and a width of 10,
                // the centre is x = -13; with the top at 30, a yoffset of 4 and a height of 16, it
                // is y = 18.
                out->push_back({{left + g->pixels.width * 0.5f, glyphTop - g->pixels.height * 0.5f},
                                {g->pixels.width, g->pixels.height}, g->pixels});
            }
            // Runs for glyphs without pixels too, so spaces still take up their width.
            pen += g->xadvance + (i + 1 < l.size() ? Kerning(l[i], l[i + 1]) : 0.0f);
        }
        top -= lineHeight_ + lineGap;
    }
    return {width, height};
}

}  // namespace tw
