// Background layers: parallax with the camera's horizontal movement, the endless scroller and the
// scenery of each stage.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/MainManager.h"
#include "camera/BackgroundParallax.h"
#include "camera/BackgroundScroller.h"
#include "camera/CameraManager.h"
#include "camera/StageScenery.h"
#include "engine/core/Engine.h"
#include "gameplay/GameDataManager.h"
#include "engine/api/Camera.h"
#include "engine/api/Sprites.h"
#include "engine/api/Clock.h"
#include "engine/api/Preferences.h"
#include "platform/null/NullBackends.h"

namespace tw {
namespace {

// Drives three camera-side components in small hand-built scenes and checks positions, frame
// names, colours and atlas requests after chosen steps. The parallax tests share a fixture and
// mostly call the physics step directly, so each expected shift belongs to exactly one camera
// move. The scroller is checked against game time on each frame. The scenery tests keep the
// managers hidden and set level, screen and time scale by hand before running frames. For decoding
// and releasing, a recording render device stamps each request with the number of frames presented
// so far, which turns order into something a test can compare.
constexpr int LAYERS = 3;

// Builds a fresh scene for each test: a primary camera and three layers, all at x 100. The builder
// passed to OpenSceneNow fills the pointers, so the tests can use them as soon as SetUp returns.
class ParallaxTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.OpenSceneNow("s", 0, [&](Scene& s) {
            cam = s.CreateObject("ViewCamera");
            cam->Add<Camera>()->primary = true;
            // Disabled so that the camera's position comes from the test alone; a camera moved by
            // anything else would change the expected shifts.
            cam->Add<CameraManager>()->SetEnabled(false);
            parallax = s.CreateObject("Backgrounds")->Add<BackgroundParallax>();
            for (int i = 0; i < LAYERS; ++i) {
                SceneObject* layer = s.CreateObject("Layer");
                // The layers differ only in y (0, 50, 100), so any difference in their x
                // afterwards comes from their index in backgrounds.
                layer->Place().SetPosition({100.0f, 50.0f * static_cast<float>(i), 2.0f});
                parallax->backgrounds.emplace_back(layer);
            }
            parallax->parallaxScale = 0.5f;
        });
    }
    float LayerX(int i) const { return parallax->backgrounds[static_cast<std::size_t>(i)]->Place().Position().x; }
    /// Moves the camera and runs one parallax step.
    void Step(float cameraX) {
        cam->Place().SetPosition({cameraX, 0.0f, 0.0f});
        // Called directly instead of through RunFrame, because a frame need not contain exactly
        // one physics step.
        parallax->EveryPhysicsStep();
    }

    Engine engine{EngineConfig{}};
    SceneObject* cam = nullptr;
    BackgroundParallax* parallax = nullptr;
};

TEST_F(ParallaxTest, AStillCameraLeavesTheLayersWhereTheyAre) {
    parallax->smoothing = 8.0f;
    parallax->parallaxReductionFactor = 1.0f;
    for (int i = 0; i < 120; ++i) engine.RunFrame();
    for (int i = 0; i < LAYERS; ++i) EXPECT_EQ(LayerX(i), 100.0f);
}

struct FactorCase {
    float factor;
    std::vector<float> shifts;  ///< of each layer when the camera moves 10 to the left
};

TEST_F(ParallaxTest, EachIndexMovesMoreByTheReductionFactor) {
    // Easing moves a layer by smoothing times step time of its shift; the reciprocal makes that
    // product 1, so the result shows the bare shift.
    parallax->smoothing = 1.0f / GameClock().StepTime();  // the whole shift in one step
    // One frame with the camera still at x 0 lets the component start, so that the first Step
    // counts as a move of 10 from there.
    engine.RunFrame();
    const std::vector<FactorCase> cases = {{0.0f, {5.0f, 5.0f, 5.0f}}, {1.0f, {5.0f, 10.0f, 15.0f}},
                                           {0.5f, {5.0f, 7.5f, 10.0f}}};
    // Carried across the cases: the camera goes to -10, -20 and -30, so each case sees the same
    // move of 10 and not a return to the start.
    float cameraX = 0.0f;
    for (const FactorCase& c : cases) {
        SCOPED_TRACE(c.factor);
        parallax->parallaxReductionFactor = c.factor;
        std::vector<float> before;
        // The layers keep what earlier cases added, so each case measures from their present x and
        // not from 100.
        for (int i = 0; i < LAYERS; ++i) before.push_back(LayerX(i));
        cameraX -= 10.0f;
        Step(cameraX);
        for (int i = 0; i < LAYERS; ++i) EXPECT_NEAR(LayerX(i) - before[static_cast<std::size_t>(i)], c.shifts[static_cast<std::size_t>(i)], 1e-4f);
    }
}

TEST_F(ParallaxTest, EasingCoversAFractionOfEachStepsShiftAndDropsTheRest) {
    parallax->smoothing = 10.0f;  // 20 % of the shift per 0.02 s step
    parallax->parallaxReductionFactor = 0.0f;
    engine.RunFrame();
    Step(-10.0f);
    // The full shift is 10 * 0.5 = 5, and 20 % of it is 1, hence 101.
    EXPECT_NEAR(LayerX(0), 101.0f, 1e-4f);
    Step(-10.0f);  // the camera stopped: what easing left out is not caught up
    EXPECT_NEAR(LayerX(0), 101.0f, 1e-4f);
    // The layer keeps the height it was created with; only x follows the camera.
    EXPECT_EQ(parallax->backgrounds[1]->Place().Position().y, 50.0f);
}

// The start x of 30 is deliberately not 0: the expected path is start minus (time * 30 mod 60), so
// a wrap must return to 30. At 1.5 s x is -15, at 2 s it is 30 again, at 2.5 s it is 15.
TEST(ScrollerTest, SlidesLeftAndJumpsBackEachWrapLength) {
    Engine engine{EngineConfig{}};
    SceneObject* clouds = nullptr;
    engine.OpenSceneNow("s", 0, [&](Scene& s) {
        clouds = s.CreateObject("Clouds");
        clouds->Place().SetLocalPosition({30.0f, 80.0f, 0.0f});
        auto* scroller = clouds->Add<BackgroundScroller>();
        scroller->scrollSpeed = 30.0f;
        scroller->tileSizeZ = 60.0f;  // wraps every 2 s
    });
    int jumps = 0;
    float last = 30.0f;
    // Five seconds of 60 Hz frames end between the wraps at 4 s and 6 s, so rounding of the clock
    // cannot change the number of jumps.
    for (int i = 0; i < 5 * 60; ++i) {
        engine.RunFrame();
        const Vec3 p = clouds->Place().LocalPosition();
        const float expected = 30.0f - std::fmod(GameClock().GameTime() * 30.0f, 60.0f);
        EXPECT_NEAR(p.x, expected, 1e-2f);
        EXPECT_GT(p.x, -30.0f - 1e-3f);
        EXPECT_EQ(p.y, 80.0f);
        // Scrolling only lowers x, so a rise between two frames is a wrap.
        if (p.x > last) ++jumps;
        last = p.x;
    }
    EXPECT_EQ(jumps, 2);  // at 2 s and 4 s
}

// Levels 1 to 16 are the meadow, 17 to 32 the castle; going back to a meadow level swaps back.
TEST(StageSceneryTest, TheCastleLevelsShowTheCastleLayersAndTheMeadowLevelsTheMeadows) {
    Engine engine{EngineConfig{}};
    GameDataManager* data = nullptr;
    StageScenery* scenery = nullptr;
    Sprite* sky = nullptr;
    TiledSprite* hills = nullptr;
    Camera* camera = nullptr;
    const Color meadow{0.4f, 0.7f, 0.9f, 1.0f};
    const Color castle{0.2f, 0.1f, 0.3f, 1.0f};
    engine.OpenSceneNow("s", 0, [&](Scene& s) {
        SceneObject* managers = s.CreateObject("Managers");
        data = managers->Add<GameDataManager>();
        managers->Hide();  // only the level number is wanted, not its subscriptions
        SceneObject* cam = s.CreateObject("ViewCamera");
        camera = cam->Add<Camera>();
        sky = s.CreateObject("sky", cam)->Add<Sprite>();
        hills = s.CreateObject("hills", cam)->Add<TiledSprite>();
        scenery = cam->Add<StageScenery>();
        scenery->meadowAtlas = "meadow";
        scenery->castleAtlas = "castle";
        scenery->sky = sky;
        scenery->skyFrames = {"sky", "castle_sky"};
        scenery->layers = {{hills, {"hills_near", "castle_near"}}};
        scenery->camera = camera;
        scenery->meadowColor = meadow;
        scenery->castleColor = castle;
    });
    // The levels on both sides of the 16/17 border, then a return to level 2. All rows run in one
    // scene, so the last one tests the swap back and not merely the initial look.
    const struct {
        int level;
        bool castleLook;
    } cases[] = {{1, false}, {16, false}, {17, true}, {32, true}, {2, false}};
    for (const auto& c : cases) {
        data->SetCurrentLevel(c.level);
        engine.RunFrame();
        EXPECT_EQ(scenery->stage(), c.castleLook ? 2 : 1) << "level " << c.level;
        EXPECT_EQ(sky->frame, c.castleLook ? "castle_sky" : "sky") << "level " << c.level;
        EXPECT_EQ(hills->frame, c.castleLook ? "castle_near" : "hills_near") << "level " << c.level;
        for (const std::string* atlas : {&sky->atlas, &hills->atlas})
            EXPECT_EQ(*atlas, c.castleLook ? "castle" : "meadow") << "level " << c.level;
        // Red alone tells the two colours apart here: 0.4 for the meadow, 0.2 for the castle.
        EXPECT_EQ(camera->clearColor.r, (c.castleLook ? castle : meadow).r) << "level " << c.level;
    }
}

/// Records which atlases were asked to be decoded ahead or released, and after how many frames.
class PreparingScreen : public RenderDevice {
public:
    int ScreenWidth() const override { return 960; }
    int ScreenHeight() const override { return 640; }
    int LastQuadCount() const override { return 0; }
    bool Present(const DrawList&, const Color&, const std::string&) override {
        // Counted on presentation, so a request made while the first frame is still being prepared
        // carries 0, and one made after it was shown carries at least 1.
        ++frames;
        return true;
    }
    bool DrawsImages() const override { return true; }
    void DecodeAhead(const std::vector<int>& ids) override {
        for (int id : ids) prepared.push_back({id, frames});
    }
    void Release(const std::vector<int>& ids) override {
        for (int id : ids) released.push_back({id, frames});
    }
    struct Asked {
        int id;
        int frame;
    };
    std::vector<Asked> prepared;
    std::vector<Asked> released;
    int frames = 0;
};

// Drops the frame stamps but keeps order and repeats, so comparing with an expected list also
// catches an atlas asked for twice.
std::vector<int> Ids(const std::vector<PreparingScreen::Asked>& asked) {
    std::vector<int> ids;
    for (const auto& a : asked) ids.push_back(a.id);
    return ids;
}

TEST(StageSceneryTest, TheCastleIsDecodedAheadOnceItCanBeReachedAndNotInTheFirstFrame) {
    const struct {
        int levelsOpen;
        int level;
        bool ahead;
    } cases[] = {{1, 1, false}, {16, 15, false}, {16, 16, true}, {17, 2, true}, {32, 20, true}};
    for (const auto& c : cases) {
        Engine engine{EngineConfig{}};
        // The saved progress must be in place before BeforeFirstFrame reads it below. The
        // reference cast throws if the engine holds another kind of preferences.
        dynamic_cast<MemoryPreferences&>(engine.Prefs()).values = {{GameDataManager::PREF_LEVELS_COMPLETED, c.levelsOpen}};
        auto screen = std::make_unique<PreparingScreen>();
        PreparingScreen* drawn = screen.get();
        engine.SetRenderer(std::move(screen));
        engine.renderEnabled = true;
        GameDataManager* data = nullptr;
        StageScenery* scenery = nullptr;
        engine.OpenSceneNow("s", 0, [&](Scene& s) {
            SceneObject* managers = s.CreateObject("Managers");
            data = managers->Add<GameDataManager>();
            managers->Hide();  // without the managers it listens to
            SceneObject* cam = s.CreateObject("ViewCamera");
            cam->Add<Camera>();
            scenery = cam->Add<StageScenery>();
            scenery->meadowAtlas = "backgrounds";
            scenery->castleAtlas = "castle";
        });
        data->BeforeFirstFrame();  // reads the saved progress
        data->SetCurrentLevel(c.level);
        for (int i = 0; i < 4; ++i) engine.RunFrame();
        // Confirms one presentation per engine frame, on which the meaning of the frame stamps
        // rests.
        ASSERT_EQ(drawn->frames, 4);
        const SpriteAtlas* castle = SpriteAtlas::Get("castle");
        ASSERT_NE(castle, nullptr);
        EXPECT_EQ(scenery->castlePrepared(), c.ahead) << "level " << c.level << ", " << c.levelsOpen << " open";
        int asked = 0;
        for (const auto& a : drawn->prepared) {
            // Requests for other atlases are allowed and do not count here.
            if (a.id != castle->Id()) continue;
            ++asked;
            EXPECT_GE(a.frame, 1) << "asked for in the first frame, before it was shown";
        }
        EXPECT_EQ(asked, c.ahead ? 1 : 0) << "level " << c.level << ", " << c.levelsOpen << " open";
    }
}

// Only the shown stage's atlas is kept: a swap releases the other one before the frame that draws
// the new stage, and asks for a released castle again only after that frame. The fade to the menu
// from a castle level asks for the meadow ahead (the level select reaches it); the fade into a castle
// level gives it up again.
TEST(StageSceneryTest, TheSwapReleasesTheOtherStageAndTheWayBackIsDecodedAhead) {
    Engine engine{EngineConfig{}};
    dynamic_cast<MemoryPreferences&>(engine.Prefs()).values = {{GameDataManager::PREF_LEVELS_COMPLETED, 32}};
    auto screen = std::make_unique<PreparingScreen>();
    PreparingScreen* drawn = screen.get();
    engine.SetRenderer(std::move(screen));
    engine.renderEnabled = true;
    GameDataManager* data = nullptr;
    MainManager* main = nullptr;
    StageScenery* scenery = nullptr;
    engine.OpenSceneNow("s", 0, [&](Scene& s) {
        SceneObject* managers = s.CreateObject("Managers");
        data = managers->Add<GameDataManager>();
        main = managers->Add<MainManager>();
        managers->Hide();  // only the level number and the screen asked for are wanted
        SceneObject* cam = s.CreateObject("ViewCamera");
        cam->Add<Camera>();
        scenery = cam->Add<StageScenery>();
        scenery->meadowAtlas = "backgrounds";
        scenery->castleAtlas = "castle";
    });
    data->BeforeFirstFrame();
    const SpriteAtlas* meadowAtlas = SpriteAtlas::Get("backgrounds");
    const SpriteAtlas* castleAtlas = SpriteAtlas::Get("castle");
    ASSERT_NE(meadowAtlas, nullptr);
    ASSERT_NE(castleAtlas, nullptr);
    const int meadow = meadowAtlas->Id(), castle = castleAtlas->Id();
    // The rows build on each other: the castle asked for in the first row is not asked for again
    // in the second, which only gives up the meadow. In the held fade both lists are empty,
    // because the meadow was already requested one row earlier and must be neither repeated nor
    // dropped while time stands still.
    const struct {
        const char* what;
        int level;
        MainState heading;
        float timeScale;
        std::vector<int> asked;
        std::vector<int> released;
    } steps[] = {
        {"a meadow level, the castle open", 3, MainState::GAME, 1.0f, {castle}, {}},
        {"on to a castle level", 17, MainState::GAME, 1.0f, {}, {meadow}},
        {"the fade to the menu", 17, MainState::MENU, 1.0f, {meadow}, {}},
        {"the fade held by the drawer", 17, MainState::MENU, 0.0f, {}, {}},
        {"a castle level from the level select", 20, MainState::GAME, 1.0f, {}, {meadow}},
        {"back to the menu", 20, MainState::MENU, 1.0f, {meadow}, {}},
        {"a meadow level from the level select", 5, MainState::GAME, 1.0f, {castle}, {castle}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // Cleared per row, so the lists hold only what this change of level or screen caused.
        drawn->prepared.clear();
        drawn->released.clear();
        const int start = drawn->frames;
        data->SetCurrentLevel(step.level);
        // Written directly instead of through SetMainState, so the scenery sees the screen being
        // headed for without a real transition.
        main->mainState = step.heading;
        GameClock().SetTimeScale(step.timeScale);
        for (int i = 0; i < 3; ++i) engine.RunFrame();
        EXPECT_EQ(scenery->stage(), step.level > GameDataManager::LEVELS_PER_STAGE ? 2 : 1);
        EXPECT_EQ(Ids(drawn->prepared), step.asked);
        EXPECT_EQ(Ids(drawn->released), step.released);
        for (const auto& r : drawn->released) {
            // A stamp equal to start means the release came before this row's first presentation.
            EXPECT_EQ(r.frame, start) << "released after the new stage was drawn";
            for (const auto& a : drawn->prepared) {
                if (a.id != r.id) continue;
                // Matters in the last row, where the castle is both released and wanted again: the
                // release carries start, so the new request must carry at least start + 1.
                EXPECT_GT(a.frame, r.frame) << "asked for again before the swap was drawn";
            }
        }
    }
}

}  // namespace
}  // namespace tw
