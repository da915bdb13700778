#pragma once
// What drawing needs to know of a frame's pixels, worked out once from the decoded image: where
// its visible pixels are and whether they can be copied instead of blended or stretched.
#include <cstdint>
#include <vector>

namespace tw {

struct PixelBox {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const PixelBox&) const = default;
};

struct FrameShape {
    PixelBox box;              ///< the pixels with alpha > 0; empty when there are none
    bool opaque = false;       ///< every pixel of `box` has alpha 255
    bool rowConstant = false;  ///< every row of `box` is one colour: stretching it sideways changes nothing
    bool uniform = false;      ///< the whole of `box` is one colour
    std::uint32_t colour = 0;  ///< that colour when uniform, as the pixel's four bytes B G R A
    int opaqueBottom = 0;      ///< rows at the bottom of `box` with every pixel opaque (a hill's body)
};

/// The rows at the bottom of a B G R A image's rectangle with every pixel opaque.
int OpaqueRowsAtBottom(const unsigned char* pixels, int pitch, PixelBox box);

/// The parts of the rectangle with something to show: cells of `cell` pixels square with any
/// pixel not clear, joined along each row of cells. The whole rectangle when that is nearly all.
std::vector<PixelBox> VisiblePieces(const unsigned char* pixels, int pitch, PixelBox area, int cell);

/// The shape of the part `frame` of a B G R A image (rows `pitch` bytes apart), clipped to it.
FrameShape ShapeOf(const unsigned char* pixels, int pitch, int width, int height, PixelBox frame);

/// A key for a rectangle, for the per-texture tables.
inline std::uint64_t BoxKey(const PixelBox& b) {
    return static_cast<std::uint64_t>(static_cast<std::uint16_t>(b.x)) << 48 |
           static_cast<std::uint64_t>(static_cast<std::uint16_t>(b.y)) << 32 |
           static_cast<std::uint64_t>(static_cast<std::uint16_t>(b.w)) << 16 | static_cast<std::uint16_t>(b.h);
}

}  // namespace tw
