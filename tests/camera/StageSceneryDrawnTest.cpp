// The stage's scenery drawn by the SDL backend through a round trip: a castle level, the menu, then
// a meadow level. Only the shown stage's atlas is kept, and the meadow, released while the castle
// was shown, is drawn again with its own pixels.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../render/ScratchFolder.h"
#include "app/MainManager.h"
#include "content/Content.h"
#include "engine/api/Sprites.h"
#include "gameplay/GameDataManager.h"
#include "platform/sdl/ImageLoader.h"
#include "platform/sdl/SdlRenderBackend.h"
#include "reliability/HeadlessGame.h"

namespace tw {
namespace {

constexpr int WIDTH = 960;
constexpr int HEIGHT = 640;
constexpr int MENU_LEVEL_FRAMES = 600;  // a fade and a level build, with room to spare
// Above the clouds and the HUD: only the sky shows in it.
constexpr int SKY_ROW = 2;
constexpr int DECODE_WAITS = 500;  // of 10 ms

/// The colour of one row of a stage's sky frame (one colour a row), RGB.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

Rgb SkyRow(const std::string& atlasName, const std::string& frameName, int row) {
    const SpriteAtlas* atlas = SpriteAtlas::Get(atlasName);
    const SpriteFrame* frame = atlas ? atlas->Find(frameName) : nullptr;
    if (!frame) return {-1, -1, -1};
    int w = 0, h = 0, n = 0;
    unsigned char* image = stbi_load(atlas->ImagePath().c_str(), &w, &h, &n, 4);
    if (!image) return {-1, -1, -1};
    const unsigned char* p = image + ((static_cast<int>(frame->pixels.y) + row) * w + static_cast<int>(frame->pixels.x)) * 4;
    const Rgb colour{p[0], p[1], p[2]};
    stbi_image_free(image);
    return colour;
}

class StageSceneryDrawnTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("SDL_VIDEODRIVER", "dummy", 0); }

    /// Runs until the fade is over and the open level, if any, is `level` (0: none, the menu).
    bool Arrive(reliability::HeadlessGame& game, int level) {
        for (int i = 0; i < MENU_LEVEL_FRAMES; ++i) {
            game.RunFrame();
            const bool fading = MainManager::Instance()->Fading();
            const bool open = level == 0 ? !LevelOpen() : FindObject("TileMap_" + std::to_string(level)) != nullptr;
            if (!fading && open) return true;
        }
        return false;
    }
    static bool LevelOpen() {
        for (int n = 1; n <= 2 * GameDataManager::LEVELS_PER_STAGE; ++n)
            if (FindObject("TileMap_" + std::to_string(n))) return true;
        return false;
    }

    /// The share of the sky row's pixels on screen that have `colour`.
    double SkyShare(reliability::HeadlessGame& game, const Rgb& colour) {
        const std::string path = TempPath("stage.png");
        game.engine().screenshotPath = path;
        game.RunFrame();
        int w = 0, h = 0, n = 0;
        unsigned char* shot = stbi_load(path.c_str(), &w, &h, &n, 4);
        if (!shot || w != WIDTH || h != HEIGHT) {
            stbi_image_free(shot);
            return -1.0;
        }
        int same = 0;
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = shot + (SKY_ROW * w + x) * 4;
            same += Rgb{p[0], p[1], p[2]} == colour;
        }
        stbi_image_free(shot);
        return static_cast<double>(same) / w;
    }
};

TEST_F(StageSceneryDrawnTest, ACastleLevelTheMenuAndAMeadowLevelDrawEachStagesOwnSky) {
    reliability::HeadlessOptions options;
    options.sdlRenderer = true;
    options.width = WIDTH;
    options.height = HEIGHT;
    reliability::HeadlessGame game(17, {}, std::make_unique<MemoryPreferences>(), options);
    auto* screen = dynamic_cast<SdlRenderBackend*>(&game.engine().Display());
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(Arrive(game, 17));
    const Rgb meadowSky = SkyRow(content::MEADOW_ATLAS, "sky", SKY_ROW);
    const Rgb castleSky = SkyRow(content::CASTLE_ATLAS, "castle_sky", SKY_ROW);
    ASSERT_NE(meadowSky, castleSky);
    const int meadow = SpriteAtlas::Get(content::MEADOW_ATLAS)->Id();
    const int castle = SpriteAtlas::Get(content::CASTLE_ATLAS)->Id();

    EXPECT_GT(SkyShare(game, castleSky), 0.9) << "the castle level";
    EXPECT_FALSE(screen->HoldsTexture(meadow)) << "the meadow kept beside the castle";

    MainManager::Instance()->SetMainState(MainState::MENU);
    ASSERT_TRUE(Arrive(game, 0));
    EXPECT_GT(SkyShare(game, castleSky), 0.9) << "the menu after a castle level";
    // Decoded ahead during the fade, so that picking a meadow level does not wait for it.
    const std::string meadowImage = SpriteAtlas::Get(content::MEADOW_ATLAS)->ImagePath();
    for (int wait = 0; wait < DECODE_WAITS && !ImageLoader::Instance().Ready(meadowImage); ++wait) SDL_Delay(10);
    EXPECT_TRUE(ImageLoader::Instance().Ready(meadowImage));

    GameDataManager::Instance()->SetCurrentLevel(3);
    MainManager::Instance()->SetMainState(MainState::GAME);
    ASSERT_TRUE(Arrive(game, 3));
    EXPECT_GT(SkyShare(game, meadowSky), 0.9) << "the meadow level";
    EXPECT_TRUE(screen->HoldsTexture(meadow));
    EXPECT_FALSE(screen->HoldsTexture(castle)) << "the castle kept beside the meadow";
}

}  // namespace
}  // namespace tw
