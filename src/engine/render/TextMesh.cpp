/*
 * Lays out text with a bitmap font and submits one quad per glyph. SetText writes text_ and queues
 * the mesh, while Measure and Submit read displayed_, so new text has no effect on them before the
 * commit. Both use the same layout and the same factor from font pixels to local units.
 */
#include <cmath>
#include <vector>

#include "engine/render/BitmapFont.h"
#include "engine/render/QuadBuilder.h"
#include "engine/render/TextCommits.h"
#include "engine/api/Sprites.h"

namespace tw {

namespace {

// Holds references that can turn null, so a mesh removed before the commit is skipped.
std::vector<Ref<TextMesh>>& Pending() {
    static std::vector<Ref<TextMesh>> pending;
    return pending;
}

/// World units per font pixel of the loaded variant.
float UnitsPerFontPixel(const TextMesh& mesh, const BitmapFont& font) { return mesh.scale / font.pixelScale(); }

}  // namespace

void QueueTextCommit(TextMesh* mesh) { Pending().emplace_back(mesh); }

void CommitPendingText() {
    // The batch is moved out first: text set during a Commit joins the next batch and cannot
    // disturb this loop.
    auto pending = std::move(Pending());
    Pending().clear();
    for (const auto& mesh : pending)
        if (TextMesh* m = mesh.get()) m->Commit();
}

void TextMesh::SetText(const std::string& t) {
    text_ = t;
    QueueTextCommit(this);
}

Vec2 TextMesh::Measure() const {
    const BitmapFont* f = BitmapFont::Get(font);
    if (!f || displayed_.empty()) return {};
    const float k = UnitsPerFontPixel(*this, *f);
    const Vec2 px = f->Layout(displayed_, anchor, lineSpacing / k, maxChars, nullptr);
    const Vec3 s = Place().WorldScale();
    return {px.x * k * std::fabs(s.x), px.y * k * std::fabs(s.y)};
}

void TextMesh::Submit(DrawList& list) const {
    if (displayed_.empty()) return;
    const BitmapFont* f = BitmapFont::Get(font);
    if (!f || scale <= 0.0f) return;
    const float k = UnitsPerFontPixel(*this, *f);
    std::vector<PlacedGlyph> glyphs;
    // Layout wants the gap in font pixels: with scale 1 and a 2x font k is 0.5, so a spacing of 3
    // becomes 6.
    f->Layout(displayed_, anchor, lineSpacing / k, maxChars, &glyphs);
    const QuadBuilder builder(*this);
    for (const PlacedGlyph& g : glyphs) {
        DrawQuad q = builder.Make(g.center * k, g.size * k);
        q.texture = f->atlasId();
        q.source = g.source;
        list.quads.push_back(q);
    }
}

}  // namespace tw
