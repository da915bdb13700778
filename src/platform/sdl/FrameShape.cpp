/*
 * Scans B G R A pixels, four bytes each with alpha last, to find what can be drawn more cheaply.
 * ShapeOf first finds the box of visible pixels, then tests that box for opacity and single
 * colours and has OpaqueRowsAtBottom count its solid lower rows. VisiblePieces works on its own,
 * splitting a rectangle into the parts that show something.
 */
#include "platform/sdl/FrameShape.h"

#include <algorithm>
#include <cstring>

namespace tw {

namespace {

std::uint32_t PixelAt(const unsigned char* row, int x) {
    std::uint32_t p = 0;
    std::memcpy(&p, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
    return p;
}

}  // namespace

FrameShape ShapeOf(const unsigned char* pixels, int pitch, int width, int height, PixelBox frame) {
    FrameShape shape;
    const int x0 = std::max(frame.x, 0), y0 = std::max(frame.y, 0);
    const int x1 = std::min(frame.x + frame.w, width), y1 = std::min(frame.y + frame.h, height);
    // The bounds start inside out, so a frame of clear pixels leaves maxX below minX and the empty
    // shape is returned.
    int minX = x1, minY = y1, maxX = x0 - 1, maxY = y0 - 1;
    for (int y = y0; y < y1; ++y) {
        const unsigned char* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
        int left = x0;
        while (left < x1 && row[left * 4 + 3] == 0) ++left;
        if (left == x1) continue;
        // This scan needs no bound, as the pixel at `left` is not clear and stops it.
        int right = x1 - 1;
        while (row[right * 4 + 3] == 0) --right;
        minX = std::min(minX, left), maxX = std::max(maxX, right);
        minY = std::min(minY, y), maxY = y;
    }
    if (maxX < minX) return shape;
    shape.box = PixelBox{minX, minY, maxX - minX + 1, maxY - minY + 1};
    // Each flag holds until a pixel disproves it. Colours are compared with all four bytes, so
    // clear pixels inside the box count as well.
    shape.opaque = shape.rowConstant = shape.uniform = true;
    const std::uint32_t first = PixelAt(pixels + static_cast<std::ptrdiff_t>(minY) * pitch, minX);
    for (int y = minY; y <= maxY; ++y) {
        const unsigned char* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
        const std::uint32_t rowFirst = PixelAt(row, minX);
        if (rowFirst != first) shape.uniform = false;
        for (int x = minX; x <= maxX; ++x) {
            if (row[x * 4 + 3] != 255) shape.opaque = false;
            if (PixelAt(row, x) != rowFirst) shape.rowConstant = shape.uniform = false;
        }
    }
    if (shape.uniform) shape.colour = first;
    shape.opaqueBottom = OpaqueRowsAtBottom(pixels, pitch, shape.box);
    return shape;
}

int OpaqueRowsAtBottom(const unsigned char* pixels, int pitch, PixelBox box) {
    int rows = 0;
    for (int y = box.y + box.h - 1; y >= box.y; --y, ++rows) {
        const unsigned char* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
        for (int x = box.x; x < box.x + box.w; ++x)
            if (row[x * 4 + 3] != 255) return rows;
    }
    return rows;
}

// The area must lie inside the image, and `cell` must be positive for the loops to advance.
std::vector<PixelBox> VisiblePieces(const unsigned char* pixels, int pitch, PixelBox area, int cell) {
    constexpr long long MOSTLY = 85;  // percent of the area: then one blit does it
    std::vector<PixelBox> pieces;
    long long covered = 0;
    const int right = area.x + area.w;
    auto visibleCell = [&](int x0, int y0, int cols, int rows) {
        for (int y = y0; y < y0 + rows; ++y) {
            const unsigned char* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
            for (int x = x0; x < x0 + cols; ++x)
                if (row[x * 4 + 3] != 0) return true;
        }
        return false;
    };
    for (int y0 = area.y; y0 < area.y + area.h; y0 += cell) {
        const int rows = std::min(cell, area.y + area.h - y0);
        int runStart = -1;
        // Cells are cut at the right edge: for 100 columns in cells of 32 the last is 4 wide. If
        // only the third is clear, the row gives pieces 0 to 64 and 96 to 100.
        for (int x0 = area.x; x0 < right; x0 += cell) {
            const bool visible = visibleCell(x0, y0, std::min(cell, right - x0), rows);
            if (visible && runStart < 0) runStart = x0;
            if (!visible && runStart >= 0) {
                pieces.push_back(PixelBox{runStart, y0, x0 - runStart, rows});
                runStart = -1;
            }
        }
        if (runStart >= 0) pieces.push_back(PixelBox{runStart, y0, right - runStart, rows});
    }
    for (const PixelBox& p : pieces) covered += static_cast<long long>(p.w) * p.h;
    // Pieces do not overlap, so the sum is exact; in a 100 by 100 area, 8500 covered pixels are
    // enough to return it whole.
    if (covered * 100 >= static_cast<long long>(area.w) * area.h * MOSTLY) return {area};
    return pieces;
}

}  // namespace tw
