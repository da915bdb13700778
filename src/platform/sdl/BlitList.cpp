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

void BlitList::RunRows(const Blit& blit, int rowFrom, int rowTo, bool banded) const {
    const BlitArea& a = blit.to;
    const int first = std::max(rowFrom, a.y) - a.y, end = std::min(rowTo, a.y + a.h) - a.y;
    const PixelRows corner{window_.first + static_cast<std::ptrdiff_t>(a.y) * window_.pitch + a.x * BYTES_PER_PIXEL,
                           window_.pitch};
    switch (blit.kind) {
    case Kind::COPY: CopyPixels(blit.from, Down(corner, first), a.w, end - first, banded, blit.rows.From(first)); break;
    case Kind::BLEND: BlendPixels(blit.from, Down(corner, first), a.w, end - first, banded, blit.rows.From(first)); break;
    case Kind::STRETCH:
        BlendStretchedRows(blit.from, blit.fromHeight, corner, a.w, a.h, columns_.data() + blit.columns, first, end);
        break;
    case Kind::FILL: BlendColour(Down(corner, first), a.w, end - first, blit.colour); break;
    case Kind::REPEAT:
        for (int y = first; y < end; ++y)
            FillRow(reinterpret_cast<std::uint32_t*>(Down(corner, y).first), a.w,
                    *reinterpret_cast<const std::uint32_t*>(Down(blit.from, y).first));
        break;
    }
}

void BlitList::Run(int bandRows) {
    if (bandRows >= height_) {
        for (const Blit& blit : blits_) RunRows(blit, 0, height_, false);
        blits_.clear();
        columns_.clear();
        return;
    }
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
        for (std::uint32_t i : bands_[b]) RunRows(blits_[i], from, from + bandRows, true);
    }
    blits_.clear();
    columns_.clear();
}

}  // namespace tw
