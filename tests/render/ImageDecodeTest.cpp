// The SDL backend's own PNG decoding (rows straight into B G R A), the shapes of frames worked out
// from the pixels, and the worker that decodes ahead: checked against stb_image, which the game
// used before, on the game's art and on images of every kind and row filter.
#include <gtest/gtest.h>

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/FrameShape.h"
#include "platform/sdl/ImageLoader.h"
#include "platform/sdl/PngDecoder.h"
#include "ScratchFolder.h"

extern "C" int stbi_write_force_png_filter;

namespace tw {
namespace {

/// Whether our decode of the file is stb's RGBA with red and blue swapped, pixel for pixel.
::testing::AssertionResult SameAsStb(const std::string& path) {
    DecodedImage ours;
    std::string why;
    if (!DecodePng(path, ours, why)) return ::testing::AssertionFailure() << path << ": " << why;
    int w = 0, h = 0, n = 0;
    unsigned char* rgba = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!rgba) return ::testing::AssertionFailure() << path << ": stb cannot read it";
    std::unique_ptr<unsigned char, void (*)(void*)> keep(rgba, stbi_image_free);
    if (w != ours.width || h != ours.height)
        return ::testing::AssertionFailure() << path << ": " << ours.width << "x" << ours.height << " against " << w << "x" << h;
    const unsigned char* p = ours.pixels.data();
    for (std::size_t i = 0; i < static_cast<std::size_t>(w) * static_cast<std::size_t>(h); ++i) {
        const unsigned char* s = rgba + i * 4;
        const unsigned char* o = p + i * 4;
        if (o[0] != s[2] || o[1] != s[1] || o[2] != s[0] || o[3] != s[3])
            return ::testing::AssertionFailure() << path << ": pixel " << i % w << "," << i / w << " differs";
    }
    return ::testing::AssertionSuccess();
}

TEST(PngDecoder, TheGamesArtDecodesAsStbReadsIt) {
    int files = 0;
    for (const char* set : {"1x", "2x"}) {
        for (const auto& entry : std::filesystem::directory_iterator(std::string(TAPWAY_ASSET_DIR) + "/art/" + set)) {
            if (entry.path().extension() != ".png") continue;
            EXPECT_TRUE(SameAsStb(entry.path().string()));
            ++files;
        }
    }
    EXPECT_GE(files, 10);
}

// Grey, grey and alpha, RGB and RGBA, each row filter forced in turn (None, Sub, Up, Average, Paeth).
TEST(PngDecoder, EveryChannelCountAndRowFilter) {
    constexpr int W = 37, H = 23;  // odd sizes: no row is a whole number of words
    for (int channels = 1; channels <= 4; ++channels) {
        std::vector<unsigned char> pixels(static_cast<std::size_t>(W * H * channels));
        std::uint32_t seed = 7u * static_cast<std::uint32_t>(channels);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            // Smooth ramps with noise on top, so that every filter has something to predict.
            pixels[i] = static_cast<unsigned char>((i * 3) / static_cast<std::size_t>(channels) + (seed >> 29));
        }
        for (int filter = 0; filter <= 4; ++filter) {
            SCOPED_TRACE("channels " + std::to_string(channels) + ", filter " + std::to_string(filter));
            stbi_write_force_png_filter = filter;
            const std::string path = TempPath("kinds.png");
            ASSERT_NE(stbi_write_png(path.c_str(), W, H, channels, pixels.data(), W * channels), 0);
            EXPECT_TRUE(SameAsStb(path));
        }
    }
    stbi_write_force_png_filter = -1;
}

/// A PNG written by hand, its data in stored (uncompressed) deflate blocks.
class HandWrittenPng {
public:
    HandWrittenPng(int width, int height, int depth, int colour) {
        bytes_ = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        std::vector<unsigned char> ihdr;
        Put32(ihdr, static_cast<std::uint32_t>(width));
        Put32(ihdr, static_cast<std::uint32_t>(height));
        ihdr.insert(ihdr.end(), {static_cast<unsigned char>(depth), static_cast<unsigned char>(colour), 0, 0, 0});
        Chunk("IHDR", ihdr);
    }
    void Chunk(const char* type, const std::vector<unsigned char>& body) {
        Put32(bytes_, static_cast<std::uint32_t>(body.size()));
        bytes_.insert(bytes_.end(), type, type + 4);
        bytes_.insert(bytes_.end(), body.begin(), body.end());
        Put32(bytes_, 0);  // the decoder leaves the CRC to zlib's own check of the data
    }
    /// Rows with their filter bytes, as one zlib stream of stored blocks.
    void Data(const std::vector<unsigned char>& raw) {
        std::vector<unsigned char> z = {0x78, 0x01};
        z.push_back(1);  // the final block, stored
        const auto n = static_cast<std::uint16_t>(raw.size());
        z.insert(z.end(), {static_cast<unsigned char>(n & 0xff), static_cast<unsigned char>(n >> 8),
                           static_cast<unsigned char>(~n & 0xff), static_cast<unsigned char>((~n >> 8) & 0xff)});
        z.insert(z.end(), raw.begin(), raw.end());
        std::uint32_t a = 1, b = 0;
        for (unsigned char c : raw) a = (a + c) % 65521, b = (b + a) % 65521;
        Put32(z, b << 16 | a);
        Chunk("IDAT", z);
    }
    std::string Write(const std::string& name) {
        Chunk("IEND", {});
        const std::string path = TempPath(name);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes_.data()),
                                                    static_cast<std::streamsize>(bytes_.size()));
        return path;
    }

private:
    static void Put32(std::vector<unsigned char>& v, std::uint32_t x) {
        v.insert(v.end(), {static_cast<unsigned char>(x >> 24), static_cast<unsigned char>(x >> 16),
                           static_cast<unsigned char>(x >> 8), static_cast<unsigned char>(x)});
    }
    std::vector<unsigned char> bytes_;
};

TEST(PngDecoder, PaletteWithTransparencyAndSixteenBitImages) {
    HandWrittenPng palette(3, 2, 8, 3);
    palette.Chunk("PLTE", {255, 0, 0, 0, 255, 0, 0, 0, 255});
    palette.Chunk("tRNS", {255, 128});  // the third entry stays opaque
    palette.Data({0, 0, 1, 2, 0, 2, 1, 0});
    const std::string palettePath = palette.Write("palette.png");
    EXPECT_TRUE(SameAsStb(palettePath));
    DecodedImage im;
    std::string why;
    ASSERT_TRUE(DecodePng(palettePath, im, why)) << why;
    const unsigned char* green = im.pixels.data() + 4;  // B G R A
    EXPECT_EQ(std::vector<int>(green, green + 4), (std::vector<int>{0, 255, 0, 128}));

    // Sixteen bits a channel is left to stb_image.
    HandWrittenPng deep(2, 1, 16, 2);
    deep.Data({0, 0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xff, 0xff, 0, 0, 0x80, 0});
    EXPECT_TRUE(SameAsStb(deep.Write("deep.png")));
}

TEST(PngDecoder, DamagedFilesFailWithAReason) {
    const std::string good = std::string(TAPWAY_ASSET_DIR) + "/art/1x/items.png";
    std::ifstream in(good, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct Case {
        const char* what;
        std::string content;
    };
    std::string flipped = bytes;
    flipped[bytes.size() / 2] = static_cast<char>(flipped[bytes.size() / 2] ^ 0x5a);
    const Case cases[] = {
        {"not a PNG", "GIF89a and then some more bytes to reach the header size of a png"},
        {"cut in the data", bytes.substr(0, bytes.size() * 2 / 3)},
        {"a damaged byte in the data", flipped},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        const std::string path = TempPath("damaged.png");
        std::ofstream(path, std::ios::binary) << c.content;
        DecodedImage im;
        std::string why;
        EXPECT_FALSE(DecodePng(path, im, why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
    DecodedImage im;
    std::string why;
    EXPECT_FALSE(DecodePng(TempPath("no-such-file.png"), im, why));
    EXPECT_EQ(why, "cannot open the file");

    // A header far larger than any atlas is refused before a gigabyte is set aside for it.
    HandWrittenPng huge(16384, 16384, 8, 6);
    huge.Data({0, 1, 2, 3, 4});
    EXPECT_FALSE(DecodePng(huge.Write("huge.png"), im, why));
    EXPECT_EQ(why, "the image is larger than any the game draws");
    EXPECT_FALSE(im.pixels);

    // A kind left to stb_image (two bits a channel) whose file ends inside a chunk's length field:
    // stb_image set aside 2 GB for the length it read there.
    EXPECT_FALSE(DecodePng(std::string(TAPWAY_FIXTURE_DIR) + "/reliability/fuzz_png/stb-grows-to-2gb.png", im, why));
    EXPECT_EQ(why, "a chunk runs past the end of the file");
}

/// A 6x4 B G R A image drawn from characters: '.' clear, 'a' half transparent, others opaque colours.
struct Picture {
    static constexpr int W = 6, H = 4;
    std::vector<unsigned char> pixels;
    explicit Picture(const char* rows) {
        for (const char* p = rows; *p; ++p) {
            const unsigned char a = *p == '.' ? 0 : *p == 'a' ? 128 : 255;
            pixels.insert(pixels.end(), {static_cast<unsigned char>(*p), 10, 20, a});
        }
    }
    FrameShape Shape(PixelBox frame) const { return ShapeOf(pixels.data(), W * 4, W, H, frame); }
};

TEST(FrameShapeTest, VisibleBoxOpacityAndRowsOfOneColour) {
    struct Case {
        const char* what;
        const char* picture;  // 4 rows of 6
        PixelBox frame;
        PixelBox box;
        bool opaque, rowConstant, uniform;
    };
    const Case cases[] = {
        {"nothing visible", "......" "......" "......" "......", {0, 0, 6, 4}, {}, false, false, false},
        {"clear margins trimmed", "......" ".xy..." ".yx..." "......", {0, 0, 6, 4}, {1, 1, 2, 2}, true, false, false},
        {"a hole inside is not opaque", "xxx..." "x.x..." "xxx..." "......", {0, 0, 6, 4}, {0, 0, 3, 3}, false, false, false},
        {"half transparent edge", "axxa.." "axxa.." "......" "......", {0, 0, 6, 4}, {0, 0, 4, 2}, false, false, false},
        {"one colour a row", "xxxxxx" "yyyyyy" "zzzzzz" "xxxxxx", {0, 0, 6, 4}, {0, 0, 6, 4}, true, true, false},
        {"one colour", "......" ".qqqq." ".qqqq." "......", {0, 0, 6, 4}, {1, 1, 4, 2}, true, true, true},
        {"a frame inside the image", "xy.zzz" "yx.zzz" "......" "......", {3, 0, 3, 2}, {3, 0, 3, 2}, true, true, true},
        {"a frame reaching outside", "......" "......" "....xy" "....yx", {4, 2, 5, 5}, {4, 2, 2, 2}, true, false, false},
    };
    for (const Case& c : cases) {
        const FrameShape s = Picture(c.picture).Shape(c.frame);
        EXPECT_EQ(s.box, c.box) << c.what;
        EXPECT_EQ(s.opaque, c.opaque) << c.what;
        EXPECT_EQ(s.rowConstant, c.rowConstant) << c.what;
        EXPECT_EQ(s.uniform, c.uniform) << c.what;
    }
    const FrameShape one = Picture("......" ".qqqq." ".qqqq." "......").Shape({0, 0, 6, 4});
    EXPECT_EQ(one.colour, 255u << 24 | 20u << 16 | 10u << 8 | 'q');
    // A hill: its see-through edge above, whole opaque rows below.
    EXPECT_EQ(Picture("..x..." "axxxa." "xxxxxy" "yxxxxy").Shape({0, 0, 6, 4}).opaqueBottom, 2);
    EXPECT_EQ(Picture("xxxxxx" "xxxxxx" "xxxxxx" "xxxxx.").Shape({0, 0, 6, 4}).opaqueBottom, 0);
    EXPECT_EQ(Picture("xxxxxx" "xxxxxx" "xxxxxx" "xxxxxx").Shape({0, 0, 6, 4}).opaqueBottom, 4);
}

// Drawing only the pieces must still draw every pixel that is not clear, up to the last partial
// cell of each row of cells, and leave most of a sparse picture out.
TEST(FrameShapeTest, VisiblePiecesHoldEveryPixelThatShows) {
    constexpr int W = 203, H = 75;  // cells of 32: partial ones at the right and the bottom
    std::vector<unsigned char> pixels(W * H * 4, 0);
    std::uint32_t seed = 99;
    for (int blob = 0; blob < 6; ++blob) {
        seed = seed * 1664525u + 1013904223u;
        const int bx = static_cast<int>(seed >> 8) % W, by = static_cast<int>(seed >> 20) % H;
        for (int y = by; y < std::min(by + 5, H); ++y)
            for (int x = bx; x < std::min(bx + 7, W); ++x) pixels[static_cast<std::size_t>((y * W + x) * 4 + 3)] = 200;
    }
    pixels[static_cast<std::size_t>(((H - 1) * W + W - 1) * 4 + 3)] = 1;  // the very last pixel
    const PixelBox area{0, 0, W, H};
    const std::vector<PixelBox> pieces = VisiblePieces(pixels.data(), W * 4, area, 32);
    long long drawn = 0;
    for (const PixelBox& p : pieces) {
        drawn += static_cast<long long>(p.w) * p.h;
        EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x + p.w <= W && p.y + p.h <= H);
    }
    EXPECT_LT(drawn, static_cast<long long>(W) * H / 2);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            if (pixels[static_cast<std::size_t>((y * W + x) * 4 + 3)] == 0) continue;
            const bool inside = std::any_of(pieces.begin(), pieces.end(), [&](const PixelBox& p) {
                return x >= p.x && x < p.x + p.w && y >= p.y && y < p.y + p.h;
            });
            EXPECT_TRUE(inside) << x << "," << y;
        }
    // Nearly all of it showing: one piece, the whole.
    std::vector<unsigned char> full(W * H * 4, 255);
    EXPECT_EQ(VisiblePieces(full.data(), W * 4, area, 32), std::vector<PixelBox>{area});
}

TEST(ImageLoaderTest, PrefetchedImagesAreTheImagesAndFollowTheFramesAskedFor) {
    const std::string path = std::string(TAPWAY_ASSET_DIR) + "/art/1x/character.png";
    const std::vector<PixelBox> frames = {{1, 1, 24, 32}, {26, 1, 24, 32}};
    ImageLoader& loader = ImageLoader::Instance();
    loader.Prefetch(path, frames);
    loader.Prefetch(path, frames);  // asked twice: decoded once
    const std::unique_ptr<LoadedImage> ahead = loader.Take(path, frames);
    const std::unique_ptr<LoadedImage> here = ImageLoader::Load(path, frames);
    ASSERT_TRUE(ahead->error.empty()) << ahead->error;
    ASSERT_EQ(ahead->image.width, here->image.width);
    ASSERT_EQ(ahead->image.height, here->image.height);
    EXPECT_EQ(std::memcmp(ahead->image.pixels.data(), here->image.pixels.data(), here->image.pixels.size()), 0);
    ASSERT_EQ(ahead->shapes.size(), 2u);
    EXPECT_EQ(ahead->shapes[1].box, here->shapes[1].box);
    EXPECT_FALSE(loader.Ready(path)) << "taken: the loader keeps nothing";

    // Frames other than the prefetch's: shaped anew.
    loader.Prefetch(path, frames);
    const std::vector<PixelBox> other = {{0, 0, 64, 8}};
    const std::unique_ptr<LoadedImage> reshaped = loader.Take(path, other);
    ASSERT_EQ(reshaped->shapes.size(), 1u);
    EXPECT_EQ(reshaped->shapes[0].box, ImageLoader::Load(path, other)->shapes[0].box);

    const std::unique_ptr<LoadedImage> missing = loader.Take(TempPath("missing.png"), {});
    EXPECT_FALSE(missing->error.empty());
}

// The web build's loader has no worker: what is asked for ahead waits until the frame decodes it,
// one image a call, oldest first; an image taken before its turn is decoded there and then.
TEST(ImageLoaderTest, WithoutAWorkerImagesAreDecodedOneACallOnTheCallingThread) {
    const std::string first = std::string(TAPWAY_ASSET_DIR) + "/art/1x/character.png";
    const std::string second = std::string(TAPWAY_ASSET_DIR) + "/art/1x/ui.png";
    const std::string third = std::string(TAPWAY_ASSET_DIR) + "/art/1x/backgrounds.png";
    const std::vector<PixelBox> frames = {{1, 1, 24, 32}};
    ImageLoader loader(false);
    EXPECT_FALSE(loader.DecodeOneHere()) << "nothing asked for";
    loader.Prefetch(first, frames);
    loader.Prefetch(second, {});
    loader.Prefetch(third, {});
    EXPECT_FALSE(loader.Ready(first)) << "no worker: nothing decodes by itself";
    ASSERT_TRUE(loader.DecodeOneHere());
    EXPECT_TRUE(loader.Ready(first));
    EXPECT_FALSE(loader.Ready(second));

    const std::unique_ptr<LoadedImage> early = loader.Take(third, {});  // before its turn
    ASSERT_TRUE(early->error.empty()) << early->error;
    ASSERT_TRUE(loader.DecodeOneHere());
    EXPECT_TRUE(loader.Ready(second));
    EXPECT_FALSE(loader.DecodeOneHere()) << "the third was taken, not left queued";

    const std::unique_ptr<LoadedImage> ahead = loader.Take(first, frames);
    const std::unique_ptr<LoadedImage> here = ImageLoader::Load(first, frames);
    ASSERT_TRUE(ahead->error.empty()) << ahead->error;
    ASSERT_EQ(ahead->image.pixels.size(), here->image.pixels.size());
    EXPECT_EQ(std::memcmp(ahead->image.pixels.data(), here->image.pixels.data(), here->image.pixels.size()), 0);
    ASSERT_EQ(ahead->shapes.size(), 1u);
    EXPECT_EQ(ahead->shapes[0].box, here->shapes[0].box);
    EXPECT_FALSE(loader.Ready(first));
}

// A renderer that goes away drops what it asked for: nothing stays decoded for nobody.
TEST(ImageLoaderTest, DroppedImagesAreNeitherDecodedNorKept) {
    const std::string first = std::string(TAPWAY_ASSET_DIR) + "/art/1x/character.png";
    const std::string second = std::string(TAPWAY_ASSET_DIR) + "/art/1x/ui.png";
    ImageLoader loader(false);
    loader.Prefetch(first, {});
    loader.Prefetch(second, {});
    ASSERT_TRUE(loader.DecodeOneHere());
    ASSERT_TRUE(loader.Ready(first));
    loader.Drop(first);
    loader.Drop(second);
    EXPECT_FALSE(loader.Ready(first)) << "decoded and dropped: freed";
    EXPECT_FALSE(loader.DecodeOneHere()) << "queued and dropped: not decoded";
    loader.Prefetch(second, {});  // asked for again later: decoded as ever
    EXPECT_TRUE(loader.DecodeOneHere());
    EXPECT_TRUE(loader.Ready(second));
}

}  // namespace
}  // namespace tw
