/*
 * Works through rectangles of 32-bit pixels row by row, copying or blending them into a
 * destination. Each blend has a one-pixel form and, with SSE2, a four-pixel form: the wide one
 * runs while four pixels remain and the single one ends the row, so both must give identical
 * bytes. Copies and unscaled blends ask RowSteps for each source row, while a stretch reads its
 * columns from a table that StretchColumns must have filled first. No state is kept between calls
 * and no bounds are checked.
 */
#include "platform/sdl/SoftwareBlits.h"

#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tw {

namespace {

constexpr int BYTES_PER_PIXEL = 4;
constexpr std::uint32_t OPAQUE = 255;
#if defined(__SSE2__)
constexpr int PIXELS_PER_LINE = 16;  // of a 64-byte cache line
constexpr std::uint32_t COLOUR_BYTES = 0x00FFFFFF;
#endif

/// x / 255 for x up to 255 * 255, as the integer division gives it.
constexpr std::uint32_t Div255(std::uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

// The pitch counts bytes, so the step is taken on the byte pointer before the cast. Widening y
// first keeps the product from overflowing an int.
std::uint32_t* Row(PixelRows rows, int y) {
    return reinterpret_cast<std::uint32_t*>(rows.first + static_cast<std::ptrdiff_t>(y) * rows.pitch);
}

std::uint32_t BlendOne(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t a = s >> 24;
    // The two ends need their own cases: the shifts divide by 256, so at alpha 255 a byte of 255
    // would come out as 254.
    if (a == 0) return d;
    if (a == OPAQUE) return s;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t weight = shift == 24 ? OPAQUE : a;
        const std::uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
        // Each product is cut down before the sum: 200 at alpha 128 over 100 gives 100 + 49 = 149.
        // The sum stays below 256, so no channel carries into the next.
        out |= (((sc * weight) >> 8) + ((dc * (OPAQUE - a)) >> 8)) << shift;
    }
    return out;
}

// Needs no case for clear or opaque pixels, because Div255 is exact: at alpha 0 the colour d * 255
// / 255 is d again. Even then the fourth byte is cleared, unlike in BlendOne.
std::uint32_t BlendStretchedOne(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t a = s >> 24;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8)
        out |= (Div255(((s >> shift) & 0xFF) * a) + Div255(((d >> shift) & 0xFF) * (OPAQUE - a))) << shift;
    return out;
}

#if defined(__SSE2__)
/// Each pixel's alpha in the four 16-bit lanes of its channels: pixels 0 and 1, and 2 and 3.
void AlphaLanes(__m128i s, __m128i& a, __m128i& low, __m128i& high) {
    a = _mm_srli_epi32(s, 24);
    // The alpha is at most 255, so a copy shifted up by 16 fills the upper half of its 32-bit
    // lane, and each unpack then doubles that to four lanes.
    const __m128i twice = _mm_or_si128(a, _mm_slli_epi32(a, 16));
    low = _mm_unpacklo_epi32(twice, twice);
    high = _mm_unpackhi_epi32(twice, twice);
}

__m128i Blend4(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i fourthLane = _mm_set1_epi64x(0x00FF000000000000LL);
    const __m128i all = _mm_set1_epi16(0xFF);
    __m128i a, low, high;
    AlphaLanes(s, a, low, high);
    auto mix = [&](__m128i sc, __m128i dc, __m128i weight) {
        // OR with 255 turns the fourth lane's weight into 255, as BlendOne does for shift 24.
        // Products reach at most 65025, which fits an unsigned 16-bit lane, so the shift must be
        // the logical one.
        const __m128i ours = _mm_srli_epi16(_mm_mullo_epi16(sc, _mm_or_si128(weight, fourthLane)), 8);
        // For a weight of 0 to 255, XOR with 255 is the same as 255 minus it.
        return _mm_add_epi16(ours, _mm_srli_epi16(_mm_mullo_epi16(dc, _mm_xor_si128(weight, all)), 8));
    };
    const __m128i mixed = _mm_packus_epi16(mix(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), low),
                                           mix(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), high));
    const __m128i opaque = _mm_cmpeq_epi32(a, _mm_set1_epi32(OPAQUE));
    const __m128i clear = _mm_cmpeq_epi32(a, zero);
    // The mix is computed for all four pixels, then replaced where alpha is 255 or 0, which stands
    // in for BlendOne's early returns.
    const __m128i kept = _mm_or_si128(_mm_and_si128(opaque, s), _mm_and_si128(clear, d));
    return _mm_or_si128(kept, _mm_andnot_si128(_mm_or_si128(opaque, clear), mixed));
}

__m128i Div255x8(__m128i x) {
    const __m128i one = _mm_set1_epi16(1);
    // The largest sum, for x = 65025, is 65025 + 1 + 254 = 65280, so it doesn't wrap in 16 bits.
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
}

__m128i BlendStretched4(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i all = _mm_set1_epi16(0xFF);
    __m128i a, low, high;
    AlphaLanes(s, a, low, high);
    auto mix = [&](__m128i sc, __m128i dc, __m128i weight) {
        return _mm_add_epi16(Div255x8(_mm_mullo_epi16(sc, weight)),
                             Div255x8(_mm_mullo_epi16(dc, _mm_xor_si128(weight, all))));
    };
    const __m128i mixed = _mm_packus_epi16(mix(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), low),
                                           mix(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), high));
    return _mm_and_si128(mixed, _mm_set1_epi32(COLOUR_BYTES));
}
#endif

/// Asks for a row of the source ahead of its use: a blit cut to bands reads many short runs of
/// rows, which the processor's own prefetching would start cold.
void PrefetchRow(const std::uint32_t* row, int width) {
#if defined(__SSE2__)
    for (int x = 0; x < width; x += PIXELS_PER_LINE) _mm_prefetch(reinterpret_cast<const char*>(row + x), _MM_HINT_T0);
#else
    (void)row;
    (void)width;
#endif
}

/// Asks for the source row after row y when it is another row than y's (a row read again is in
/// the cache already).
void PrefetchNext(PixelRows from, int width, int height, RowSteps rows, int y) {
    if (y + 1 >= height) return;
    const int next = rows.RowOf(y + 1);
    if (next != rows.RowOf(y)) PrefetchRow(Row(from, next), width);
}

}  // namespace

int RowSteps::FirstReading(int row) const {
    // Solves start + y * step >= row * 65536 for the smallest y, in 64 bits so that the shift
    // can't overflow. The step must not be 0.
    const long long past = (static_cast<long long>(row) << 16) - static_cast<long long>(start);
    if (past <= 0) return 0;
    // Rounds up. Stretching 2 rows to 4 gives step 32768 and start 16384; for row 1, past is 49152
    // and the result 2, since drawn row 1 still reads row 0.
    return static_cast<int>((past + step - 1) / step);
}

void CopyPixels(PixelRows from, PixelRows to, int width, int height, bool ahead, RowSteps rows) {
    const std::size_t bytes = static_cast<std::size_t>(width) * BYTES_PER_PIXEL;
    for (int y = 0; y < height; ++y) {
        if (ahead) PrefetchNext(from, width, height, rows, y);
        // Source and destination must not overlap, as memcpy requires.
        std::memcpy(Row(to, y), Row(from, rows.RowOf(y)), bytes);
    }
}

void BlendPixels(PixelRows from, PixelRows to, int width, int height, bool ahead, RowSteps rows) {
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* s = Row(from, rows.RowOf(y));
        std::uint32_t* d = Row(to, y);
        if (ahead) PrefetchNext(from, width, height, rows, y);
        int x = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128i opaque = _mm_set1_epi32(static_cast<int>(OPAQUE << 24));
        for (; x + 4 <= width; x += 4) {
            // Unaligned loads and stores, since a clipped row may start at any pixel.
            const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
            const __m128i alpha = _mm_srli_epi32(sp, 24);
            // Runs of clear or opaque pixels are common: skipped or copied whole.
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) continue;
            auto* out = reinterpret_cast<__m128i*>(d + x);
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(sp, opaque), opaque)) == 0xFFFF) {
                _mm_storeu_si128(out, sp);
                continue;
            }
            _mm_storeu_si128(out, Blend4(sp, _mm_loadu_si128(out)));
        }
#endif
        for (; x < width; ++x) d[x] = BlendOne(s[x], d[x]);
    }
}

void StretchColumns(int fromWidth, int toWidth, std::uint32_t* columns) {
    // SDL's steps: 16.16 fixed point, starting half a step in.
    const int stepX = (fromWidth << 16) / toWidth;
    std::uint32_t posX = static_cast<std::uint32_t>(stepX / 2);
    for (int x = 0; x < toWidth; ++x, posX += static_cast<std::uint32_t>(stepX)) columns[x] = posX >> 16;
}

void BlendStretchedRows(PixelRows from, int fromHeight, PixelRows to, int toWidth, int toHeight,
                        const std::uint32_t* columns, int firstRow, int endRow) {
    const int stepY = (fromHeight << 16) / toHeight;
    // Row y's position is the sum of y steps after the half step, wrapping as SDL's does.
    std::uint32_t posY = static_cast<std::uint32_t>(stepY / 2) +
                         static_cast<std::uint32_t>(firstRow) * static_cast<std::uint32_t>(stepY);
    for (int y = firstRow; y < endRow; ++y, posY += static_cast<std::uint32_t>(stepY)) {
        const std::uint32_t* s = Row(from, static_cast<int>(posY >> 16));
        std::uint32_t* d = Row(to, y);
        int x = 0;
#if defined(__SSE2__)
        for (; x + 4 <= toWidth; x += 4) {
            const std::uint32_t* c = columns + x;
            // SSE2 can't load from scattered addresses, so the four source pixels are fetched one
            // by one through the column table.
            const __m128i sp = _mm_setr_epi32(static_cast<int>(s[c[0]]), static_cast<int>(s[c[1]]),
                                              static_cast<int>(s[c[2]]), static_cast<int>(s[c[3]]));
            auto* out = reinterpret_cast<__m128i*>(d + x);
            _mm_storeu_si128(out, BlendStretched4(sp, _mm_loadu_si128(out)));
        }
#endif
        for (; x < toWidth; ++x) d[x] = BlendStretchedOne(s[columns[x]], d[x]);
    }
}

void BlendColour(PixelRows to, int width, int height, std::uint32_t colour) {
    const std::uint32_t a = colour >> 24;
    const std::uint32_t keep = OPAQUE - a;
    // The colour's share is the same for every pixel, so it is worked out once. Colour 200 at
    // alpha 128 adds 100, and a frame value of 100 keeps 49, giving 149.
    const std::uint32_t addR = Div255(((colour >> 16) & 0xFF) * a), addG = Div255(((colour >> 8) & 0xFF) * a),
                        addB = Div255((colour & 0xFF) * a);
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i keepAll = _mm_set1_epi16(static_cast<short>(keep));
    const __m128i one = _mm_set1_epi16(1);
    // Lanes follow the bytes in memory, blue first. The fourth adds nothing, and its byte is
    // masked off before the store.
    const __m128i add = _mm_setr_epi16(static_cast<short>(addB), static_cast<short>(addG), static_cast<short>(addR), 0,
                                       static_cast<short>(addB), static_cast<short>(addG), static_cast<short>(addR), 0);
    const __m128i colourBytes = _mm_set1_epi32(COLOUR_BYTES);
    auto blend = [&](__m128i channels) {  // eight 16-bit channels of two pixels
        const __m128i product = _mm_mullo_epi16(channels, keepAll);
        const __m128i quotient = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(product, one), _mm_srli_epi16(product, 8)), 8);
        return _mm_add_epi16(quotient, add);
    };
#endif
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = Row(to, y);
        int x = 0;
#if defined(__SSE2__)
        for (; x + 4 <= width; x += 4) {
            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
            const __m128i out = _mm_packus_epi16(blend(_mm_unpacklo_epi8(p, zero)), blend(_mm_unpackhi_epi8(p, zero)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_and_si128(out, colourBytes));
        }
#endif
        for (; x < width; ++x) {
            const std::uint32_t p = row[x];
            const std::uint32_t red = Div255(keep * ((p >> 16) & 0xFF)) + addR;
            const std::uint32_t green = Div255(keep * ((p >> 8) & 0xFF)) + addG;
            const std::uint32_t blue = Div255(keep * (p & 0xFF)) + addB;
            // Both shares are rounded down and together stay within 255, so the channels can be
            // joined without clamping.
            row[x] = red << 16 | green << 8 | blue;
        }
    }
}

}  // namespace tw
