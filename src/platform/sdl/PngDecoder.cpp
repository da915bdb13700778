/*
 * Turns a PNG, from disk or from memory, into a PixelBuffer of B, G, R, A bytes. DecodePng only
 * loads the bytes; DecodePngBytes then walks the chunks, gathering the header, the palette and the
 * places of the IDAT data, and applies the size limits before any pixel memory is set aside. After
 * that the header picks the road: the row loop (inflate, Unfilter, WriteRow) or DecodeWithStb.
 * Chunk positions are offsets into the caller's byte vector, so it must stay unchanged during the
 * decode. A failure returns false with a one-line reason in `why`.
 */
#include "platform/sdl/PngDecoder.h"

#include <stb_image.h>
#include <sys/mman.h>
#define ZLIB_CONST  // the input is read only
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace tw {

namespace {

// Compared with the byte count, not the pixel count: a 256 x 256 image takes 256 * 256 * 4 =
// 262144 bytes and is just large enough to be mapped.
constexpr std::size_t MAPPED_FROM = 256 * 1024;
constexpr unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr int OUT_CHANNELS = 4;
// Larger than any atlas, small enough that width * height * 4 stays far inside size_t and int.
constexpr std::uint32_t MAX_SIDE = 16384;
// The largest atlas has about 6 million pixels; a damaged header asking for 268 million would have
// a gigabyte set aside before its data runs out.
constexpr std::uint64_t MAX_PIXELS = std::uint64_t{1} << 25;

// The values are those of the colour type byte in IHDR, so Header::colour is compared with them
// directly; a byte outside the list simply matches none.
enum ColourType : int { GREY = 0, RGB = 2, PALETTE = 3, GREY_ALPHA = 4, RGBA = 6 };

// Each byte is widened to unsigned before its shift, since a first byte of 128 or more shifted by
// 24 would not fit a signed int. The bytes 0, 0, 1, 0 give 256.
std::uint32_t BigEndian32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
}

// Takes the size by seeking to the end, then reads it in one go; a short read counts as failure.
// An empty file succeeds with no bytes and is turned down later by the signature check. The
// unique_ptr closes the file on every return.
bool ReadFile(const std::string& path, std::vector<unsigned char>& bytes) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f) return false;
    if (std::fseek(f.get(), 0, SEEK_END) != 0) return false;
    const long size = std::ftell(f.get());
    if (size < 0 || std::fseek(f.get(), 0, SEEK_SET) != 0) return false;
    bytes.resize(static_cast<std::size_t>(size));
    return size == 0 || std::fread(bytes.data(), 1, bytes.size(), f.get()) == bytes.size();
}

// Picks whichever of left (a), above (b) and upper left (c) is nearest to a + b - c. Ties go to a,
// then b, and that order must stay as the encoder used it. With a = 10, b = 20, c = 15 the
// estimate is 15, the distances are 5, 5 and 0, and c is returned.
unsigned char Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<unsigned char>(a);
    return static_cast<unsigned char>(pb <= pc ? b : c);
}

/// Undoes a row's filter in place; `prev` is the unfiltered row above (zeros for the first).
bool Unfilter(int filter, unsigned char* row, const unsigned char* prev, std::size_t length, std::size_t bpp) {
    switch (filter) {
        case 0: return true;
        case 1:
            // Runs left to right because row[i - bpp] must already be unfiltered. Sums wrap at a
            // byte: 250 + 10 is stored as 4. The first pixel has no left neighbour and stays as it
            // is.
            for (std::size_t i = bpp; i < length; ++i) row[i] = static_cast<unsigned char>(row[i] + row[i - bpp]);
            return true;
        case 2:
            for (std::size_t i = 0; i < length; ++i) row[i] = static_cast<unsigned char>(row[i] + prev[i]);
            return true;
        case 3:
            for (std::size_t i = 0; i < length; ++i) {
                const int left = i >= bpp ? row[i - bpp] : 0;
                // The average is taken in int before the cut to a byte, so 255 and 255 give 255
                // rather than a wrapped sum; 7 and 8 give 7, rounded down.
                row[i] = static_cast<unsigned char>(row[i] + ((left + prev[i]) >> 1));
            }
            return true;
        case 4:
            for (std::size_t i = 0; i < length; ++i) {
                const int left = i >= bpp ? row[i - bpp] : 0;
                const int upLeft = i >= bpp ? prev[i - bpp] : 0;
                row[i] = static_cast<unsigned char>(row[i] + Paeth(left, prev[i], upLeft));
            }
            return true;
        default: return false;
    }
}

struct Header {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int depth = 0;
    int colour = 0;
    int interlace = 0;
    // Also the bytes per pixel that Unfilter steps by, which holds only at 8 bits a channel;
    // DecodePngBytes calls it once Direct() has accepted the header.
    std::size_t Channels() const {
        switch (colour) {
            case GREY: case PALETTE: return 1;
            case GREY_ALPHA: return 2;
            case RGB: return 3;
            default: return 4;
        }
    }
    /// The rows this decoder writes itself; the rest goes to stb_image.
    bool Direct() const {
        return depth == 8 && interlace == 0 &&
               (colour == GREY || colour == RGB || colour == PALETTE || colour == GREY_ALPHA || colour == RGBA);
    }
};

/// One unfiltered row of the file's channels as B G R A.
void WriteRow(const Header& h, const unsigned char* in, unsigned char* out, const unsigned char (*palette)[4]) {
    const std::size_t w = h.width;
    switch (h.colour) {
        case RGBA:
            for (std::size_t x = 0; x < w; ++x, in += 4, out += 4) {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
                out[3] = in[3];
            }
            break;
        case RGB:
            for (std::size_t x = 0; x < w; ++x, in += 3, out += 4) {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
                out[3] = 255;
            }
            break;
        case GREY_ALPHA:
            for (std::size_t x = 0; x < w; ++x, in += 2, out += 4) {
                out[0] = out[1] = out[2] = in[0];
                out[3] = in[1];
            }
            break;
        case GREY:
            for (std::size_t x = 0; x < w; ++x, ++in, out += 4) {
                out[0] = out[1] = out[2] = in[0];
                out[3] = 255;
            }
            break;
        case PALETTE:
            // The index is one byte and the table has 256 entries, so no index can fall outside
            // it. Entries are already stored as B G R A and are copied whole.
            for (std::size_t x = 0; x < w; ++x, ++in, out += 4) std::memcpy(out, palette[*in], 4);
            break;
        default: break;
    }
}

/// Through stb_image, for the PNGs the row decoder leaves alone (16-bit, fewer bits, interlaced).
using DataChunks = std::vector<std::pair<std::size_t, std::size_t>>;  // IDAT chunks: offset, length

// Asks the library for four channels whatever the file holds, so the swap loop can step by 4; `n`
// merely receives the file's own count. The library's buffer and the new one exist side by side
// until the copy is done, and each way out after a successful load must free the former.
bool DecodeWithStb(const std::vector<unsigned char>& bytes, DecodedImage& out, std::string& why) {
    int w = 0, h = 0, n = 0;
    unsigned char* rgba = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, OUT_CHANNELS);
    if (!rgba) {
        // The library may be built without its reasons.
        const char* reason = stbi_failure_reason();
        why = reason && *reason ? reason : "the image data is damaged or of a kind not read";
        return false;
    }
    out.width = w;
    out.height = h;
    out.pixels = PixelBuffer(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * OUT_CHANNELS);
    if (!out.pixels) {
        stbi_image_free(rgba);
        why = "out of memory";
        return false;
    }
    unsigned char* p = out.pixels.data();
    for (std::size_t i = 0; i < out.pixels.size(); i += OUT_CHANNELS) {
        p[i] = rgba[i + 2];
        p[i + 1] = rgba[i + 1];
        p[i + 2] = rgba[i];
        p[i + 3] = rgba[i + 3];
    }
    stbi_image_free(rgba);
    return true;
}

}  // namespace

// If mapping fails, the heap is tried, and mapped_ stays false so that Release picks the matching
// call. Zero bytes or a failed allocation leave an empty buffer that tests false, which is how the
// decoders notice a lack of memory. The contents are not cleared on the heap path.
PixelBuffer::PixelBuffer(std::size_t bytes) : size_(bytes) {
    if (bytes == 0) return;
    if (bytes >= MAPPED_FROM) {
        void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p != MAP_FAILED) {
            data_ = static_cast<unsigned char*>(p);
            mapped_ = true;
            return;
        }
    }
    data_ = static_cast<unsigned char*>(std::malloc(bytes));
    if (!data_) size_ = 0;
}

PixelBuffer::~PixelBuffer() { Release(); }

// The source keeps its mapped_ flag, which means nothing once its pointer is null.
PixelBuffer::PixelBuffer(PixelBuffer&& o) noexcept
    : data_(std::exchange(o.data_, nullptr)), size_(std::exchange(o.size_, 0)), mapped_(o.mapped_) {}

PixelBuffer& PixelBuffer::operator=(PixelBuffer&& o) noexcept {
    if (this != &o) {
        Release();
        data_ = std::exchange(o.data_, nullptr);
        size_ = std::exchange(o.size_, 0);
        mapped_ = o.mapped_;
    }
    return *this;
}

// munmap needs the length that was mapped, so size_ must not change while the buffer lives.
// Clearing the pointer makes a second call do nothing.
void PixelBuffer::Release() {
    if (!data_) return;
    if (mapped_) munmap(data_, size_);
    else std::free(data_);
    data_ = nullptr;
    size_ = 0;
}

bool DecodePng(const std::string& path, DecodedImage& out, std::string& why) {
    std::vector<unsigned char> bytes;
    if (!ReadFile(path, bytes)) {
        why = "cannot open the file";
        return false;
    }
    return DecodePngBytes(bytes, out, why);
}

bool DecodePngBytes(const std::vector<unsigned char>& bytes, DecodedImage& out, std::string& why) {
    // The 25 bytes are a whole IHDR chunk: 4 of length, 4 of type, 13 of body and 4 of checksum.
    if (bytes.size() < sizeof SIGNATURE + 25 || std::memcmp(bytes.data(), SIGNATURE, sizeof SIGNATURE) != 0) {
        why = "not a PNG file";
        return false;
    }
    Header h;
    unsigned char palette[256][4] = {};
    // Entries start as opaque black: tRNS may list fewer alphas than there are colours, and the
    // rest must stay opaque.
    for (auto& entry : palette) entry[3] = 255;
    DataChunks data;
    std::size_t pos = sizeof SIGNATURE;
    bool sawHeader = false;
    bool sawEnd = false;
    while (pos + 12 <= bytes.size()) {
        const std::size_t length = BigEndian32(&bytes[pos]);
        const unsigned char* type = &bytes[pos + 4];
        const std::size_t body = pos + 8;
        // Written as a subtraction so that a huge length cannot overflow a sum; the loop condition
        // guarantees that body + 4 is within the file. With 33 bytes and the first chunk at 8,
        // body is 16 and the longest length allowed is 13.
        if (length > bytes.size() - body - 4) {
            why = "a chunk runs past the end of the file";
            return false;
        }
        if (std::memcmp(type, "IHDR", 4) == 0 && length >= 13) {
            h.width = BigEndian32(&bytes[body]);
            h.height = BigEndian32(&bytes[body + 4]);
            h.depth = bytes[body + 8];
            h.colour = bytes[body + 9];
            h.interlace = bytes[body + 12];
            sawHeader = true;
        } else if (std::memcmp(type, "PLTE", 4) == 0) {
            for (std::size_t i = 0; i < length / 3 && i < 256; ++i) {
                palette[i][0] = bytes[body + i * 3 + 2];
                palette[i][1] = bytes[body + i * 3 + 1];
                palette[i][2] = bytes[body + i * 3];
            }
        } else if (std::memcmp(type, "tRNS", 4) == 0 && h.colour == PALETTE) {
            for (std::size_t i = 0; i < length && i < 256; ++i) palette[i][3] = bytes[body + i];
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            data.emplace_back(body, length);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            sawEnd = true;
            break;
        }
        pos = body + length + 4;
    }
    // A last chunk too short for its own length field: stb_image would believe whatever length it
    // reads there and set aside up to 4 GB for the chunk.
    if (!sawEnd && pos != bytes.size()) {
        why = "a chunk runs past the end of the file";
        return false;
    }
    if (!sawHeader || h.width == 0 || h.height == 0 || h.width > MAX_SIDE || h.height > MAX_SIDE) {
        why = "no valid image header";
        return false;
    }
    // Multiplied in 64 bits. 8192 x 4096 is exactly the limit and passes; 16384 x 16384 passes the
    // side check but is refused here.
    if (std::uint64_t{h.width} * h.height > MAX_PIXELS) {
        why = "the image is larger than any the game draws";
        return false;
    }
    if (data.empty()) {
        why = "no image data";
        return false;
    }
    // Placed after the size checks so that they hold for stb_image's road too.
    if (!h.Direct()) return DecodeWithStb(bytes, out, why);

    const std::size_t bpp = h.Channels();
    const std::size_t rowBytes = static_cast<std::size_t>(h.width) * bpp;
    out.width = static_cast<int>(h.width);
    out.height = static_cast<int>(h.height);
    out.pixels = PixelBuffer(static_cast<std::size_t>(h.width) * h.height * OUT_CHANNELS);
    if (!out.pixels) {
        why = "out of memory";
        return false;
    }
    // Two scanlines, each with its filter byte in front; they swap roles every row.
    std::vector<unsigned char> lines(2 * (rowBytes + 1), 0);
    unsigned char* current = lines.data();
    unsigned char* previous = lines.data() + rowBytes + 1;

    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        why = "zlib would not start";
        return false;
    }
    std::size_t chunk = 0;
    z.next_in = &bytes[data[0].first];
    z.avail_in = static_cast<uInt>(data[0].second);
    bool ok = true;
    for (std::uint32_t y = 0; y < h.height && ok; ++y) {
        z.next_out = current;
        z.avail_out = static_cast<uInt>(rowBytes + 1);
        // Fills one scanline, filter byte included, however the stream is cut into IDAT chunks: a
        // row may span several, and one chunk may hold many rows. An empty chunk is passed over by
        // the avail_in test. Running out of chunks or reaching the stream's end leaves avail_out
        // above zero unless the row is complete, and the check below relies on that.
        while (z.avail_out > 0) {
            if (z.avail_in == 0) {
                if (++chunk >= data.size()) break;
                z.next_in = &bytes[data[chunk].first];
                z.avail_in = static_cast<uInt>(data[chunk].second);
                continue;
            }
            const int status = inflate(&z, Z_NO_FLUSH);
            if (status == Z_STREAM_END) break;
            if (status != Z_OK && status != Z_BUF_ERROR) {
                ok = false;
                break;
            }
        }
        if (!ok || z.avail_out > 0) {
            why = "the image data ends early or is damaged";
            ok = false;
            break;
        }
        if (!Unfilter(current[0], current + 1, previous + 1, rowBytes, bpp)) {
            why = "unknown row filter";
            ok = false;
            break;
        }
        WriteRow(h, current + 1, out.pixels.data() + static_cast<std::size_t>(y) * h.width * OUT_CHANNELS, palette);
        // The unfiltered row becomes the row above for the next pass; the old one is overwritten
        // by inflate.
        std::swap(current, previous);
    }
    inflateEnd(&z);
    // Drops a half-written picture, so out.pixels tests false, while width and height keep the
    // header's values.
    if (!ok) out.pixels = PixelBuffer();
    return ok;
}

}  // namespace tw
