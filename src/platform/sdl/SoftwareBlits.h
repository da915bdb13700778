#pragma once
// Copies onto the window's XRGB pixels that give the very bytes SDL's software blitters give for
// the same copy, with the same sums, several pixels at a time and through the cache (SDL's own
// copy bypasses it, so the blends that follow read the frame back from memory). The caller clips.
#include <cstdint>

namespace tw {

/// A rectangle of 32-bit pixels: its first pixel and the bytes from one row to the next.
struct PixelRows {
    unsigned char* first = nullptr;
    int pitch = 0;
};

/// Which source row each row of a copy reads: row y reads (start + y step) >> 16, SDL's nearest
/// stepping in 16.16 fixed point. The default reads row y; a stretch from `fromRows` to `toRows`
/// starts half a step in, as SDL's does.
struct RowSteps {
    std::uint32_t start = 1u << 15;
    std::uint32_t step = 1u << 16;
    static RowSteps Stretch(int fromRows, int toRows) {
        const auto step = static_cast<std::uint32_t>((fromRows << 16) / toRows);
        return RowSteps{step / 2, step};
    }
    int RowOf(int y) const { return static_cast<int>((start + static_cast<std::uint32_t>(y) * step) >> 16); }
    /// The same steps for the rows from `y` on.
    RowSteps From(int y) const { return RowSteps{start + static_cast<std::uint32_t>(y) * step, step}; }
    /// The first row y that reads source row `row` or one after it.
    int FirstReading(int row) const;
};

/// An unblended copy of `width` x `height` pixels in the same format, row y from the source's row
/// `rows.RowOf(y)`. `ahead`: each row asks for the next one's pixels first, for a source out of
/// the cache read a few rows at a time (bands).
void CopyPixels(PixelRows from, PixelRows to, int width, int height, bool ahead = false, RowSteps rows = {});

/// SDL's blend of ARGB pixels over XRGB ones at their own size, without a colour or alpha mod:
/// clear pixels leave the frame alone, opaque ones replace it, the rest mix each byte as
/// (s a >> 8) + (d (255 - a) >> 8), the fourth byte with 255 for a. `ahead` and `rows` as for
/// CopyPixels.
void BlendPixels(PixelRows from, PixelRows to, int width, int height, bool ahead = false, RowSteps rows = {});

/// The source column of each of `toWidth` columns stretched from `fromWidth`, as SDL steps.
void StretchColumns(int fromWidth, int toWidth, std::uint32_t* columns);

/// Rows [firstRow, endRow) of SDL's nearest-pixel stretch of `fromHeight` rows of ARGB pixels
/// blended onto `toWidth` x `toHeight` XRGB ones, without a colour or alpha mod: each byte becomes
/// s a / 255 + (255 - a) d / 255, the fourth 0. `columns` come from StretchColumns; `to` is the
/// whole stretch's first pixel, so that any rows give the bytes the whole stretch gives them.
void BlendStretchedRows(PixelRows from, int fromHeight, PixelRows to, int toWidth, int toHeight,
                        const std::uint32_t* columns, int firstRow, int endRow);

/// SDL's blend of one colour (bytes B G R A in `colour`) over XRGB pixels: each channel d becomes
/// d (255 - a) / 255 + c a / 255, the fourth byte 0.
void BlendColour(PixelRows to, int width, int height, std::uint32_t colour);

}  // namespace tw
