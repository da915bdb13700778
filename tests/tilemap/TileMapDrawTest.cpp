// What the SDL renderer makes of a map's quads: each cell shows its tile from the tile set image,
// the right way up and at its place in the view.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "TileMapFixtures.h"
#include "platform/sdl/SdlRenderBackend.h"
#include "engine/api/TileMap.h"

namespace tw {
namespace {

constexpr int TILE = 24;
constexpr int MAP_W = 6;
constexpr int MAP_H = 4;
constexpr int CHANNEL_TOLERANCE = 2;  // rounding of the renderer's alpha blend

/// Whether a screen pixel shows the tile pixel drawn over black.
bool Shows(const unsigned char* screen, const unsigned char* tile) {
    for (int ch = 0; ch < 3; ++ch) {
        const int expected = tile[ch] * tile[3] / 255;
        if (std::abs(screen[ch] - expected) > CHANNEL_TOLERANCE) return false;
    }
    return true;
}

struct PngImage {
    int width = 0;
    int height = 0;
    unsigned char* pixels = nullptr;
    explicit PngImage(const std::string& path) {
        int channels = 0;
        pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    }
    ~PngImage() { stbi_image_free(pixels); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;
    const unsigned char* At(int x, int y) const {
        return pixels + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                         static_cast<std::size_t>(x)) * 4;
    }
};

TEST(TileMapDraw, EachCellShowsItsTileFromTheTileSetImage) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    testing_tilemap::PhysicsEngine physics;
    TileMap* map = nullptr;
    physics.engine.OpenSceneNow("level", 2, [&](Scene& s) {
        SceneObject* root = s.CreateObject("map");
        root->Place().SetPosition({12.0f, 12.0f, 0.0f});
        map = root->Add<TileMap>();
        ASSERT_TRUE(map->Load(testing_tilemap::Fixture("probe_csv.tmx")));
    });
    SdlOptions options;
    options.width = MAP_W * TILE;
    options.height = MAP_H * TILE;
    options.software = true;
    options.hidden = true;
    options.minWidth = options.minHeight = 0;  // the map's own size, however small
    auto backend = SdlRenderBackend::Create(options);
    ASSERT_NE(backend, nullptr);

    DrawList list;
    list.view = Rect{0.0f, 0.0f, static_cast<float>(MAP_W * TILE), static_cast<float>(MAP_H * TILE)};
    map->Submit(list);
    const std::string shot = (std::filesystem::temp_directory_path() / "tapway-tilemap-draw.png").string();
    ASSERT_TRUE(backend->Present(list, Color{0.0f, 0.0f, 0.0f, 1.0f}, shot));

    const PngImage screen(shot);
    const PngImage tiles(std::string(TAPWAY_ASSET_DIR) + "/art/1x/tiles.png");
    ASSERT_NE(screen.pixels, nullptr);
    ASSERT_NE(tiles.pixels, nullptr);
    int compared = 0;
    for (int layer = 0; layer < 2; ++layer) {  // the probe map's cells do not overlap between layers
        for (int r = 0; r < MAP_H; ++r) {
            for (int c = 0; c < MAP_W; ++c) {
                const int id = map->GetTile(c, r, layer);
                if (id < 0) continue;
                SCOPED_TRACE(::testing::Message() << "cell " << c << "," << r << " tile " << id);
                // A grid of points across the cell: the tile the right way up, in its place.
                for (int dy = 2; dy < TILE; dy += 5) {
                    for (int dx = 2; dx < TILE; dx += 5) {
                        const int sx = c * TILE + dx;
                        const int sy = (MAP_H - 1 - r) * TILE + dy;  // screen rows grow downwards
                        const int tx = (id % 10) * TILE + dx;
                        const int ty = (id / 10) * TILE + dy;
                        EXPECT_TRUE(Shows(screen.At(sx, sy), tiles.At(tx, ty))) << dx << "," << dy;
                        ++compared;
                    }
                }
            }
        }
    }
    EXPECT_EQ(compared, 11 * 25);  // 11 tiles drawn
    std::filesystem::remove(shot);
}

}  // namespace
}  // namespace tw
