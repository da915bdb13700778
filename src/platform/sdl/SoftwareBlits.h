#pragma once
// Copies onto the window's XRGB pixels that give the very bytes SDL's software blitters give for
// the same copy, with the same sums, several pixels at a time and through the cache (SDL's own
// copy bypasses it, so the blends that follow read the frame back from memory). The caller clips.
#include <cstdint>
#include <vector>

namespace tw {

/// A rectangle of 32-bit pixels: its first pixel and the bytes from one row to the next.
struct PixelRows {
    unsigned char* first = nullptr;
    int pitch = 0;
};

/// An unblended copy of `width` x `height` pixels in the same format.
void CopyPixels(PixelRows from, PixelRows to, int width, int height);

/// SDL's blend of ARGB pixels over XRGB ones at their own size, without a colour or alpha mod:
/// clear pixels leave the frame alone, opaque ones replace it, the rest mix each byte as
/// (s a >> 8) + (d (255 - a) >> 8), the fourth byte with 255 for a.
void BlendPixels(PixelRows from, PixelRows to, int width, int height);

/// SDL's nearest-pixel stretch of `fromWidth` x `fromHeight` ARGB pixels blended onto
/// `toWidth` x `toHeight` XRGB ones, without a colour or alpha mod: each byte becomes
/// s a / 255 + (255 - a) d / 255, the fourth 0. `columns` is scratch space, kept between calls.
void BlendStretched(PixelRows from, int fromWidth, int fromHeight, PixelRows to, int toWidth, int toHeight,
                    std::vector<std::uint32_t>& columns);

}  // namespace tw
