/*
 * Keeps a frame's blits as records and replays them later, cut into bands of rows. Begin empties
 * the list, the drawing calls append to it through Add, and Run draws and forgets what was kept.
 * For each band, RunBand walks the blits backwards to find the columns that later copies hide,
 * then draws the remaining pieces in drawing order through RunRows. Stretches share one column
 * table, columns_, which has to live until the run ends.
 */
#include "platform/sdl/BlitList.h"

#include <algorithm>
#include <cstddef>

namespace tw {

namespace {

constexpr int BYTES_PER_PIXEL = 4;

/// The pixel `rows` rows below `rows.first`.
PixelRows Down(PixelRows rows, int count) {
    return PixelRows{rows.first + static_cast<std::ptrdiff_t>(count) * rows.pitch, rows.pitch};
}

/// One colour along a row. The processor's string fill writes a line without reading it from
/// memory first, where a loop of stores reads it: a 4K frame's rows filled so took 0.47 ms against
/// 0.87 ms on an AMD EPYC (the frame's rows are in no cache by the time they are filled).
void FillRow(std::uint32_t* row, int width, std::uint32_t colour) {
#if defined(__x86_64__) && !defined(__EMSCRIPTEN__)
    std::size_t count = static_cast<std::size_t>(width);
    asm volatile("rep stosl" : "+D"(row), "+c"(count) : "a"(colour) : "memory");
#else
    std::fill_n(row, width, colour);
#endif
}

}  // namespace

void BlitList::Begin(PixelRows window, int height) {
    window_ = window;
    height_ = height;
    blits_.clear();
    columns_.clear();
}

void BlitList::Copy(PixelRows from, BlitArea to, RowSteps rows) { Add(Blit{Kind::COPY, from, 0, 0, 0, to, rows}); }

void BlitList::Blend(PixelRows from, BlitArea to, RowSteps rows) { Add(Blit{Kind::BLEND, from, 0, 0, 0, to, rows}); }

void BlitList::Stretch(PixelRows from, int fromWidth, int fromHeight, BlitArea to) {
    // The blit keeps an index into columns_, not a pointer, because a later Stretch may grow the
    // vector and move its storage.
    const std::size_t first = columns_.size();
    columns_.resize(first + static_cast<std::size_t>(to.w));
    StretchColumns(fromWidth, to.w, columns_.data() + first);
    Add(Blit{Kind::STRETCH, from, fromHeight, first, 0, to, {}});
}

void BlitList::Fill(std::uint32_t colour, BlitArea to) { Add(Blit{Kind::FILL, PixelRows{}, 0, 0, colour, to, {}}); }

void BlitList::Repeat(PixelRows from, BlitArea to) { Add(Blit{Kind::REPEAT, from, 0, 0, 0, to, {}}); }

void BlitList::Add(const Blit& blit) {
    if (blit.to.w > 0 && blit.to.h > 0) blits_.push_back(blit);
}

// `first` and `end` count rows from the area's top: an area at y 100 with 50 rows, cut to window
// rows 128 to 192, gives 28 and 50. Only rows are clipped to the window, so the area's columns
// must already lie inside it.
void BlitList::RunRows(const Blit& blit, int rowFrom, int rowTo, int x0, int x1, bool banded) const {
    const BlitArea& a = blit.to;
    const int first = std::max(rowFrom, a.y) - a.y, end = std::min(rowTo, a.y + a.h) - a.y;
    const int skip = x0 - a.x, w = x1 - x0;
    const PixelRows corner{window_.first + static_cast<std::ptrdiff_t>(a.y) * window_.pitch + x0 * BYTES_PER_PIXEL,
                           window_.pitch};
    const PixelRows from{blit.from.first + static_cast<std::ptrdiff_t>(skip) * BYTES_PER_PIXEL, blit.from.pitch};
    switch (blit.kind) {
    case Kind::COPY: CopyPixels(from, Down(corner, first), w, end - first, banded, blit.rows.From(first)); break;
    case Kind::BLEND: BlendPixels(from, Down(corner, first), w, end - first, banded, blit.rows.From(first)); break;
    // The stretch gets the area's own corner and full height along with the row range, so each
    // band scales by the same ratio; columns cut at the left are skipped in the column table, not
    // in the source.
    case Kind::STRETCH:
        BlendStretchedRows(blit.from, blit.fromHeight, corner, w, a.h, columns_.data() + blit.columns + skip, first,
                           end);
        break;
    case Kind::FILL: BlendColour(Down(corner, first), w, end - first, blit.colour); break;
    case Kind::REPEAT:
        for (int y = first; y < end; ++y)
            FillRow(reinterpret_cast<std::uint32_t*>(Down(corner, y).first), w,
                    *reinterpret_cast<const std::uint32_t*>(Down(blit.from, y).first));
        break;
    }
}

// Runs that merely touch are merged too: with [0, 10) and [20, 30) kept, adding [10, 20) leaves
// the single run [0, 30).
void BlitList::Cover(int x0, int x1) {
    // The first run that ends at or after x0 is where [x0, x1) goes or merges.
    auto at = std::lower_bound(covered_.begin(), covered_.end(), x0,
                               [](const Columns& c, int x) { return c.x1 < x; });
    auto past = at;
    while (past != covered_.end() && past->x0 <= x1) {
        x0 = std::min(x0, past->x0);
        x1 = std::max(x1, past->x1);
        ++past;
    }
    at = covered_.erase(at, past);
    covered_.insert(at, Columns{x0, x1});
}

void BlitList::RunBand(const std::vector<std::uint32_t>& band, int rowFrom, int rowTo) {
    covered_.clear();
    pieces_.clear();
    // Going backwards, covered_ holds just the copies drawn after the current blit. If a copy of
    // columns 0 to 300 follows one of 0 to 800, and both span the band, the earlier one keeps only
    // the piece 300 to 800.
    for (auto i = band.rbegin(); i != band.rend(); ++i) {
        const Blit& blit = blits_[*i];
        const int x0 = blit.to.x, x1 = blit.to.x + blit.to.w;
        int x = x0;
        for (auto c = std::lower_bound(covered_.begin(), covered_.end(), x0,
                                       [](const Columns& run, int at) { return run.x1 <= at; });
             c != covered_.end() && c->x0 < x1 && x < x1; ++c) {
            if (c->x0 > x) pieces_.push_back(Piece{*i, x, c->x0});
            x = std::max(x, c->x1);
        }
        if (x < x1) pieces_.push_back(Piece{*i, x, x1});
        // Done after the blit's own pieces are cut, or it would hide itself. Blends need the
        // pixels beneath them, so they cover nothing.
        if (blit.kind == Kind::COPY && blit.to.y <= rowFrom && blit.to.y + blit.to.h >= rowTo) Cover(x0, x1);
    }
    for (auto p = pieces_.rbegin(); p != pieces_.rend(); ++p)
        RunRows(blits_[p->blit], rowFrom, rowTo, p->x0, p->x1, true);
}

void BlitList::Run(int bandRows) {
    if (bandRows >= height_) {
        for (const Blit& blit : blits_) RunRows(blit, 0, height_, blit.to.x, blit.to.x + blit.to.w, false);
        blits_.clear();
        columns_.clear();
        return;
    }
    // Rounded up so that a short last band counts: 1080 rows in bands of 64 make 17, the last from
    // 1024 to 1080.
    const std::size_t bandCount = static_cast<std::size_t>((height_ + bandRows - 1) / bandRows);
    if (bands_.size() < bandCount) bands_.resize(bandCount);
    for (std::size_t b = 0; b < bandCount; ++b) bands_[b].clear();
    for (std::size_t i = 0; i < blits_.size(); ++i) {
        const BlitArea& a = blits_[i].to;
        const int last = std::min(a.y + a.h, height_) - 1;
        for (int b = std::max(a.y, 0) / bandRows; b <= last / bandRows; ++b)
            bands_[static_cast<std::size_t>(b)].push_back(static_cast<std::uint32_t>(i));
    }
    for (std::size_t b = 0; b < bandCount; ++b) {
        const int from = static_cast<int>(b) * bandRows;
        RunBand(bands_[b], from, std::min(from + bandRows, height_));
    }
    blits_.clear();
    columns_.clear();
}

}  // namespace tw
