// A frame's blits run band by band, each left out where a later copy covers the band: the window's
// bytes are those of every blit run whole, in order.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/sdl/BlitList.h"

namespace tw {
namespace {

constexpr int WIDTH = 64;
constexpr int HEIGHT = 48;

/// A source of `w` x `h` random pixels; `alpha` < 0 gives each pixel a random alpha, often 0 or 255.
struct Source {
    Source(std::mt19937& random, int w, int h, int alpha) : pitch(w * 4), bytes(static_cast<std::size_t>(pitch * h)) {
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(random());
        if (alpha >= 0) {
            for (std::size_t i = 3; i < bytes.size(); i += 4) bytes[i] = static_cast<unsigned char>(alpha);
            return;
        }
        const unsigned char alphas[] = {0, 0, 255, 255, 128, 30};
        for (std::size_t i = 3; i < bytes.size(); i += 16) {
            const unsigned char a = alphas[random() % std::size(alphas)];
            for (std::size_t k = i; k < i + 16 && k < bytes.size(); k += 4) bytes[k] = a;
        }
    }
    PixelRows Rows() { return PixelRows{bytes.data(), pitch}; }
    int pitch;
    std::vector<unsigned char> bytes;
};

/// Blits of every kind in a random order: a sky across the window, rows of tiles, blends, a
/// colour, stretches, copies taller or shorter than a band, some off the window's edge rows.
struct Scene {
    explicit Scene(unsigned seed) {
        std::mt19937 random(seed);
        auto area = [&] {
            const int x = static_cast<int>(random() % WIDTH), y = static_cast<int>(random() % HEIGHT);
            return BlitArea{x, y, 1 + static_cast<int>(random() % static_cast<unsigned>(WIDTH - x)),
                            1 + static_cast<int>(random() % static_cast<unsigned>(HEIGHT - y))};
        };
        auto add = [&](int kind, BlitArea a) {
            Blit b{kind, a, 0, 0, {}};
            if (kind == 4) {  // a stretch from a smaller source
                b.fromW = 1 + a.w / 2;
                b.fromH = 1 + a.h / 3;
                sources.emplace_back(random, b.fromW, b.fromH, -1);
            } else if (kind == 0 || kind == 1) {
                const bool stretched = random() % 2 == 0;
                const int rows = stretched ? 1 + a.h / 2 : a.h;
                if (stretched) b.rows = RowSteps::Stretch(rows, a.h);
                sources.emplace_back(random, a.w, rows, kind == 0 ? 255 : -1);
            } else {
                sources.emplace_back(random, a.w, a.h, 255);
            }
            blits.push_back(b);
        };
        add(2, BlitArea{0, 0, WIDTH, HEIGHT});
        const int count = 4 + static_cast<int>(random() % 12);
        for (int i = 0; i < count; ++i) {
            const int kind = static_cast<int>(random() % 6);
            if (kind == 5) {  // a row of tiles, side by side
                const int y = static_cast<int>(random() % HEIGHT), h = 1 + static_cast<int>(random() % 20);
                for (int x = static_cast<int>(random() % 5); x + 8 <= WIDTH; x += 8)
                    add(0, BlitArea{x, y, 8, std::min(h, HEIGHT - y)});
            } else {
                add(kind, area());
            }
        }
    }

    std::vector<unsigned char> Draw(int bandRows) {
        std::vector<unsigned char> window(static_cast<std::size_t>(WIDTH * HEIGHT * 4), 7);
        BlitList list;
        list.Begin(PixelRows{window.data(), WIDTH * 4}, HEIGHT);
        for (std::size_t i = 0; i < blits.size(); ++i) {
            const Blit& b = blits[i];
            const PixelRows from = sources[i].Rows();
            switch (b.kind) {
            case 0: list.Copy(from, b.to, b.rows); break;
            case 1: list.Blend(from, b.to, b.rows); break;
            case 2: list.Repeat(from, b.to); break;
            case 3: list.Fill(0x80336699U, b.to); break;
            default: list.Stretch(from, b.fromW, b.fromH, b.to); break;
            }
        }
        list.Run(bandRows);
        return window;
    }

    struct Blit {
        int kind;  ///< 0 copy, 1 blend, 2 repeat, 3 fill, 4 stretch
        BlitArea to;
        int fromW, fromH;
        RowSteps rows;
    };
    std::vector<Blit> blits;
    std::vector<Source> sources;
};

TEST(BlitListTest, BandsWithCoveredBlitsLeftOutDrawTheFrameDrawnWhole) {
    for (unsigned seed = 1; seed <= 60; ++seed) {
        Scene scene(seed);
        const std::vector<unsigned char> whole = scene.Draw(INT_MAX);
        for (int rows : {1, 3, 8, 16, HEIGHT - 1}) {
            const std::vector<unsigned char> banded = scene.Draw(rows);
            std::size_t differing = 0;
            for (std::size_t i = 0; i < whole.size(); ++i) differing += whole[i] != banded[i];
            EXPECT_EQ(differing, 0u) << "scene " << seed << ", bands of " << rows << " rows";
        }
    }
}

// Tiles side by side over the sky leave no column of it undrawn between or beside them.
TEST(BlitListTest, TilesSideBySideCoverOnlyTheirOwnColumns) {
    std::mt19937 random(5);
    Source sky(random, 1, HEIGHT, 255), tile(random, 10, 16, 255);
    for (int gap : {0, 1}) {
        std::vector<unsigned char> window(static_cast<std::size_t>(WIDTH * HEIGHT * 4), 0);
        BlitList list;
        list.Begin(PixelRows{window.data(), WIDTH * 4}, HEIGHT);
        list.Repeat(sky.Rows(), BlitArea{0, 0, WIDTH, HEIGHT});
        for (int x = 2; x + 10 <= WIDTH - 2; x += 10 + gap) list.Copy(tile.Rows(), BlitArea{x, 16, 10, 16});
        list.Run(8);
        auto pixel = [](const unsigned char* p) {
            return std::uint32_t{p[0]} | p[1] << 8 | p[2] << 16 | std::uint32_t{p[3]} << 24;
        };
        for (int y = 16; y < 32; ++y) {
            const unsigned char* row = window.data() + y * WIDTH * 4;
            const std::uint32_t skyColour = pixel(&sky.bytes[static_cast<std::size_t>(y) * 4]);
            for (int x : {0, 1, WIDTH - 2, WIDTH - 1})
                EXPECT_EQ(pixel(row + x * 4), skyColour) << "gap " << gap << ", x " << x;
            if (gap == 1) {
                EXPECT_EQ(pixel(row + 12 * 4), skyColour) << "between tiles, y " << y;
            }
            EXPECT_NE(pixel(row + 5 * 4), skyColour) << "on a tile, y " << y;
        }
    }
}

}  // namespace
}  // namespace tw
