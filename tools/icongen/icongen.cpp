// tapway_icongen: the desktop icons, made from the runner's first idle frame of the game's own art.
//
//   tapway_icongen ATLAS PNG FRAME OUT_DIR NAME SIZE...
//
// Crops FRAME (a line "name x y w h" of the atlas) to its visible pixels, sets it on a rounded
// sky-blue tile and writes OUT_DIR/<S>x<S>/apps/NAME.png for every SIZE: the hicolor layout.
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int CHANNELS = 4;
// 4 per axis makes 16 samples for each output pixel.
constexpr int SUPERSAMPLE = 4;     // samples per axis per output pixel
constexpr float ART_SHARE = 0.8f;  // of the icon's side the runner takes
// Corner radius as a share of the side: 12.8 pixels on a 64-pixel icon.
constexpr float CORNER_SHARE = 0.2f;
constexpr float TILE_RGB[3] = {0.45f, 0.74f, 0.96f};

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

// The first line with a matching name wins, and lines that don't parse are passed over. The box is
// filled while reading, so it holds leftovers from other lines when the result is false.
bool FindFrame(const std::string& atlas, const std::string& name, Box& box) {
    std::ifstream in(atlas);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string n;
        if (words >> n >> box.x >> box.y >> box.w >> box.h && n == name) return true;
    }
    return false;
}

/// The frame's pixels with alpha above zero.
Box Visible(const unsigned char* px, int stride, Box f) {
    // The bounds start inside out, so the first visible pixel sets all four. If none is found,
    // maxX stays below minX and the whole frame is returned, which avoids an empty box.
    int minX = f.x + f.w, minY = f.y + f.h, maxX = f.x - 1, maxY = f.y - 1;
    for (int y = f.y; y < f.y + f.h; ++y)
        for (int x = f.x; x < f.x + f.w; ++x)
            if (px[(y * stride + x) * CHANNELS + 3] > 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    if (maxX < minX) return f;
    // Both bounds are inclusive, hence the + 1.
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

/// Inside a rounded square of side 1 (coordinates 0..1), with a corner radius r.
bool InTile(float u, float v, float r) {
    // Clamping gives the nearest point of the inner square, and the sample is inside if that point
    // is within r. With r = 0.2, (0.05, 0.05) gives 0.045 against 0.04 and is cut off, while
    // (0.05, 0.5) gives 0.0225 and stays.
    const float cx = std::clamp(u, r, 1.0f - r);
    const float cy = std::clamp(v, r, 1.0f - r);
    return (u - cx) * (u - cx) + (v - cy) * (v - cy) <= r * r;
}

// Renders one square icon as RGBA with straight alpha, averaging several samples per pixel. The
// art is read at its nearest pixel, so the smoothing comes from the supersampling.
std::vector<unsigned char> Icon(const unsigned char* px, int stride, Box art, int size) {
    std::vector<unsigned char> out(static_cast<std::size_t>(size * size * CHANNELS), 0);
    // The longer side decides the scale, which keeps the proportions. Art of 40x50 at size 100
    // gets scale 1.6, becomes 64x80 and is centred with offsets 18 and 10.
    const float scale = ART_SHARE * static_cast<float>(size) / static_cast<float>(std::max(art.w, art.h));
    const float offX = (static_cast<float>(size) - static_cast<float>(art.w) * scale) * 0.5f;
    const float offY = (static_cast<float>(size) - static_cast<float>(art.h) * scale) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float rgba[4] = {0, 0, 0, 0};
            for (int sy = 0; sy < SUPERSAMPLE; ++sy) {
                for (int sx = 0; sx < SUPERSAMPLE; ++sx) {
                    // Samples sit at the centres of their sub-cells: 0.125, 0.375, 0.625 and 0.875
                    // within the pixel.
                    const float fx = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / SUPERSAMPLE;
                    const float fy = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / SUPERSAMPLE;
                    float c[4] = {0, 0, 0, 0};
                    if (InTile(fx / static_cast<float>(size), fy / static_cast<float>(size), CORNER_SHARE))
                        c[0] = TILE_RGB[0], c[1] = TILE_RGB[1], c[2] = TILE_RGB[2], c[3] = 1.0f;
                    // Floor matters left of and above the art: a plain cast would turn -0.5 into 0
                    // and repeat the first column or row outside its edge.
                    const int ax = static_cast<int>(std::floor((fx - offX) / scale));
                    const int ay = static_cast<int>(std::floor((fy - offY) / scale));
                    if (ax >= 0 && ay >= 0 && ax < art.w && ay < art.h) {
                        const unsigned char* p = &px[((art.y + ay) * stride + art.x + ax) * CHANNELS];
                        const float a = static_cast<float>(p[3]) / 255.0f;
                        // Lays the art over the tile. The mix counts on an opaque tile beneath: at
                        // a share of 0.8 the art's corners reach (0.1, 0.1), which a corner radius
                        // of 0.2 still covers. Check this again when changing either share.
                        for (int i = 0; i < 3; ++i) c[i] = c[i] * (1.0f - a) + static_cast<float>(p[i]) / 255.0f * a;
                        c[3] = a + c[3] * (1.0f - a);
                    }
                    // Premultiplied sums, so the edges of the tile blend right.
                    for (int i = 0; i < 3; ++i) rgba[i] += c[i] * c[3];
                    rgba[3] += c[3];
                }
            }
            unsigned char* o = &out[static_cast<std::size_t>((y * size + x) * CHANNELS)];
            const float n = SUPERSAMPLE * SUPERSAMPLE;
            // Alpha is the mean over all samples, but colour is divided by the alpha sum. A pixel
            // half covered by bare tile gets alpha 128 and keeps the full tile colour, with no
            // dark fringe.
            const float a = rgba[3] / n;
            for (int i = 0; i < 3; ++i)
                o[i] = static_cast<unsigned char>(std::lround(a > 0 ? std::clamp(rgba[i] / rgba[3], 0.0f, 1.0f) * 255 : 0));
            o[3] = static_cast<unsigned char>(std::lround(a * 255.0f));
        }
    }
    return out;
}

}  // namespace

// Returns 2 for wrong usage and 1 when the input can't be used or an icon can't be written.
int main(int argc, char** argv) {
    if (argc < 7) {
        std::fputs("usage: tapway_icongen ATLAS PNG FRAME OUT_DIR NAME SIZE...\n", stderr);
        return 2;
    }
    Box frame;
    if (!FindFrame(argv[1], argv[3], frame)) {
        std::fprintf(stderr, "tapway_icongen: %s has no frame '%s'\n", argv[1], argv[3]);
        return 1;
    }
    int w = 0, h = 0, n = 0;
    // Asking for four channels makes the pixel indexing hold for images stored with fewer; n
    // receives the file's own count and is not used.
    unsigned char* px = stbi_load(argv[2], &w, &h, &n, CHANNELS);
    if (!px) {
        std::fprintf(stderr, "tapway_icongen: cannot read %s (%s)\n", argv[2], stbi_failure_reason());
        return 1;
    }
    // Visible and Icon index the pixels without bounds checks, so the frame has to be checked
    // against the image first.
    if (frame.x < 0 || frame.y < 0 || frame.x + frame.w > w || frame.y + frame.h > h) {
        std::fprintf(stderr, "tapway_icongen: frame '%s' lies outside %s\n", argv[3], argv[2]);
        stbi_image_free(px);
        return 1;
    }
    const Box art = Visible(px, w, frame);
    int status = 0;
    // A size that fails sets the exit status but does not stop the remaining ones.
    for (int i = 6; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        const std::filesystem::path dir = std::filesystem::path(argv[4]) / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::filesystem::create_directories(dir);
        const std::vector<unsigned char> icon = Icon(px, w, art, size);
        const std::string file = (dir / (std::string(argv[5]) + ".png")).string();
        if (size <= 0 || !stbi_write_png(file.c_str(), size, size, CHANNELS, icon.data(), size * CHANNELS)) {
            std::fprintf(stderr, "tapway_icongen: cannot write %s\n", file.c_str());
            status = 1;
        }
    }
    stbi_image_free(px);
    return status;
}
