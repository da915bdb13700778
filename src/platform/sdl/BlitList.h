#pragma once
// A frame's own copies and blends onto the window's pixels, kept in the order drawn and run
// together, band by band. A large window's frame does not fit in the cache: drawn layer by layer,
// every layer brings each pixel in from memory again, while a band of rows stays in the cache
// under all of them. A blit cut to a band gives those rows the very bytes the whole blit gives.
// Within a band, nothing is drawn where a later copy covers all the band's rows (the sky behind
// the ground's tiles): the copy replaces every byte there.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sdl/SoftwareBlits.h"

namespace tw {

/// Where a blit lands: a rectangle of the window's pixels, from its top-left.
struct BlitArea {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

class BlitList {
public:
    /// `window` is the window's first pixel, `height` its rows; kept until the next call.
    void Begin(PixelRows window, int height);
    /// An unblended copy from `from` (the source's pixel for the area's corner, in its row 0),
    /// same format; the area's row y from the source's row `rows.RowOf(y)`.
    void Copy(PixelRows from, BlitArea to, RowSteps rows = {});
    /// BlendPixels from `from` onto the area, its rows as for Copy.
    void Blend(PixelRows from, BlitArea to, RowSteps rows = {});
    /// BlendStretched of `fromWidth` x `fromHeight` pixels onto the whole area.
    void Stretch(PixelRows from, int fromWidth, int fromHeight, BlitArea to);
    /// BlendColour of `colour` (B G R A) over the area.
    void Fill(std::uint32_t colour, BlitArea to);
    /// Each row of the area becomes the pixel at the start of that row of `from`, repeated: the
    /// copy of a source of one colour a row, without reading it.
    void Repeat(PixelRows from, BlitArea to);
    bool Empty() const { return blits_.empty(); }
    /// Runs every blit kept, in order, over one band of `bandRows` rows after another (all rows at
    /// once for INT_MAX), and forgets them. Their sources must still be there.
    void Run(int bandRows);

private:
    enum class Kind : std::uint8_t { COPY, BLEND, STRETCH, FILL, REPEAT };
    struct Blit {
        Kind kind = Kind::COPY;
        PixelRows from;
        int fromHeight = 0;         ///< stretch only
        std::size_t columns = 0;    ///< stretch only: its first entry in columns_
        std::uint32_t colour = 0;   ///< fill only
        BlitArea to;
        RowSteps rows;              ///< copy and blend only
    };
    void Add(const Blit& blit);
    /// Columns [x0, x1) of window rows [rowFrom, rowTo) of the blit, which it reaches; `banded`: a
    /// band of a frame too large for the cache, whose sources are read ahead.
    void RunRows(const Blit& blit, int rowFrom, int rowTo, int x0, int x1, bool banded) const;
    /// Runs the band's blits, each only where no later copy covers the band.
    void RunBand(const std::vector<std::uint32_t>& band, int rowFrom, int rowTo);
    /// Adds columns [x0, x1) to covered_, which stays sorted, apart and merged.
    void Cover(int x0, int x1);

    /// Columns [x0, x1) of the blit `blit` to draw in a band.
    struct Piece {
        std::uint32_t blit;
        int x0, x1;
    };

    PixelRows window_;
    int height_ = 0;
    std::vector<Blit> blits_;
    std::vector<std::uint32_t> columns_;
    std::vector<std::vector<std::uint32_t>> bands_;  ///< the blits reaching each band, in order
    struct Columns {
        int x0, x1;
    };
    std::vector<Columns> covered_;  ///< a band's columns covered by the copies after a blit
    std::vector<Piece> pieces_;     ///< a band's pieces, last blit first
};

}  // namespace tw
