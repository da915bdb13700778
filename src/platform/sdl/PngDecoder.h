#pragma once
// PNG files straight into the renderer's 32-bit pixels: zlib inflates one row at a time, the row is
// unfiltered and written out as B, G, R, A bytes (SDL's ARGB8888 in memory on a little-endian
// machine), so no RGBA copy, alpha map or conversion pass is made on the way. 8-bit grey, grey
// and alpha, RGB, RGBA and palette images without interlacing take this road; any other PNG is
// read by stb_image and converted.
#include <cstddef>
#include <string>
#include <vector>

namespace tw {

/// Pixel memory of an image. Large buffers are mapped pages of their own, so that freeing one
/// gives the memory back at once instead of leaving it in the heap.
class PixelBuffer {
public:
    PixelBuffer() = default;
    explicit PixelBuffer(std::size_t bytes);
    ~PixelBuffer();
    PixelBuffer(PixelBuffer&& o) noexcept;
    PixelBuffer& operator=(PixelBuffer&& o) noexcept;
    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;

    unsigned char* data() const { return data_; }
    std::size_t size() const { return size_; }
    explicit operator bool() const { return data_ != nullptr; }

private:
    void Release();
    unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
    bool mapped_ = false;
};

struct DecodedImage {
    int width = 0;
    int height = 0;
    PixelBuffer pixels;  ///< width * 4 bytes a row, B G R A
    int Pitch() const { return width * 4; }
};

/// Decodes the file; false with the reason (one line) when it cannot be read or is not a PNG.
bool DecodePng(const std::string& path, DecodedImage& out, std::string& why);
/// The same for a file already in memory.
bool DecodePngBytes(const std::vector<unsigned char>& bytes, DecodedImage& out, std::string& why);

}  // namespace tw
