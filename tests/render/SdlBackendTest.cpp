// The SDL renderer and input under SDL's dummy (or offscreen) video driver: a screenshot shows the
// drawn quads in order, culled and filled; queued events become one frame of input.
#include <gtest/gtest.h>

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "engine/render/AtlasRegistry.h"
#include "engine/replay/RecordingInput.h"
#include "engine/replay/ReplayFile.h"
#include "platform/sdl/SdlInputBackend.h"
#include "platform/sdl/SdlRenderBackend.h"
#include "ScratchFolder.h"

namespace tw {
namespace {

constexpr int WIDTH = 96;
constexpr int HEIGHT = 64;

struct Pixel {
    int r, g, b;
};

class SdlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);  // ctest sets it; a direct run needs no display either
        SdlOptions options;
        options.width = WIDTH;
        options.height = HEIGHT;
        options.software = true;
        options.hidden = true;
        options.minWidth = options.minHeight = 0;  // a tiny window keeps the pixel checks quick
        backend = SdlRenderBackend::Create(options);
        ASSERT_NE(backend, nullptr);
    }

    /// A 2x1 image: a red pixel and a green one, registered as an atlas.
    int MakeAtlas() {
        const unsigned char rgba[] = {255, 0, 0, 255, 0, 255, 0, 255};
        const std::string png = TempPath("atlas.png");
        EXPECT_NE(stbi_write_png(png.c_str(), 2, 1, 4, rgba, 8), 0);
        return AtlasRegistry::Instance().Add("sdl-test", png, {})->Id();
    }

    static DrawQuad Plain(Vec2 center, float size, Color color) {
        DrawQuad q;
        q.center = center;
        q.size = {size, size};
        q.color = color;
        return q;
    }

    /// The screenshot's pixel at screen (x, y), y from the top.
    Pixel At(int x, int y) const {
        const unsigned char* p = shot + (y * WIDTH + x) * 4;
        return {p[0], p[1], p[2]};
    }

    void Shoot(const DrawList& list) {
        const std::string path = TempPath("shot.png");
        std::filesystem::remove(path);
        ASSERT_TRUE(backend->Present(list, Color{0.0f, 0.0f, 0.0f, 1.0f}, path));
        int w = 0, h = 0, n = 0;
        shot = stbi_load(path.c_str(), &w, &h, &n, 4);
        ASSERT_NE(shot, nullptr);
        ASSERT_EQ(w, WIDTH);
        ASSERT_EQ(h, HEIGHT);
    }

    void TearDown() override { stbi_image_free(shot); }

    std::unique_ptr<SdlRenderBackend> backend;
    unsigned char* shot = nullptr;
};

bool Same(Pixel a, Pixel b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

TEST_F(SdlBackendTest, ScreenshotShowsQuadsSortedCulledAndFilled) {
    EXPECT_EQ(backend->ScreenWidth(), WIDTH);
    DrawList list;
    list.view = Rect{0.0f, 0.0f, 96.0f, 64.0f};  // one pixel per world unit
    DrawQuad white = Plain({20.0f, 32.0f}, 20.0f, {1.0f, 1.0f, 1.0f, 1.0f});
    white.sortingOrder = 100;
    DrawQuad badge = Plain({20.0f, 32.0f}, 6.0f, {0.0f, 1.0f, 0.0f, 1.0f});
    badge.ui = true;  // drawn after every world quad whatever its order
    badge.sortingOrder = -100;
    DrawQuad red = Plain({60.0f, 32.0f}, 20.0f, {1.0f, 1.0f, 1.0f, 1.0f});
    red.texture = MakeAtlas();
    red.source = Rect{0.0f, 0.0f, 1.0f, 1.0f};
    DrawQuad ring = Plain({80.0f, 12.0f}, 16.0f, {1.0f, 1.0f, 0.0f, 1.0f});
    ring.fill = FillMethod::Radial360;
    ring.fillAmount = 0.25f;  // the top-right quarter
    const DrawQuad offscreen = Plain({500.0f, 500.0f}, 20.0f, {1.0f, 0.0f, 1.0f, 1.0f});
    list.quads = {badge, white, red, ring, offscreen};
    Shoot(list);

    EXPECT_EQ(backend->LastQuadCount(), 4);
    EXPECT_TRUE(Same(At(20, 32), {0, 255, 0}));
    EXPECT_TRUE(Same(At(27, 32), {255, 255, 255}));
    EXPECT_TRUE(Same(At(60, 32), {255, 0, 0}));
    EXPECT_TRUE(Same(At(2, 2), {0, 0, 0}));
    // The ring's centre is at screen (80, 52): only the quarter up and to the right is drawn.
    EXPECT_TRUE(Same(At(84, 48), {255, 255, 0}));
    EXPECT_TRUE(Same(At(76, 48), {0, 0, 0}));
    EXPECT_TRUE(Same(At(84, 56), {0, 0, 0}));
    EXPECT_TRUE(Same(At(76, 56), {0, 0, 0}));
    std::set<int> colours;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) colours.insert(At(x, y).r << 16 | At(x, y).g << 8 | At(x, y).b);
    EXPECT_GE(colours.size(), 4u);
}

TEST_F(SdlBackendTest, FlippedAndTurnedFramesKeepTheirPlace) {
    // A 3x1 frame: transparent, red, green. Only the visible part is drawn; it must stay put.
    const unsigned char rgba[] = {0, 0, 0, 0, 255, 0, 0, 255, 0, 255, 0, 255};
    const std::string png = TempPath("margin.png");
    ASSERT_NE(stbi_write_png(png.c_str(), 3, 1, 4, rgba, 12), 0);
    const int id = AtlasRegistry::Instance().Add("sdl-margin", png, {})->Id();
    struct Case {
        const char* what;
        bool flipX;
        float rotation;
        Pixel left, middle, right;
    };
    const Pixel black{0, 0, 0}, red{255, 0, 0}, green{0, 255, 0};
    const Case cases[] = {
        {"plain", false, 0.0f, black, red, green},
        {"flipped", true, 0.0f, green, red, black},
        {"turned half round", false, 180.0f, green, red, black},
    };
    for (const Case& c : cases) {
        DrawList list;
        list.view = Rect{0.0f, 0.0f, 96.0f, 64.0f};
        DrawQuad q;
        q.texture = id;
        q.source = Rect{0.0f, 0.0f, 3.0f, 1.0f};
        q.center = {48.0f, 32.0f};
        q.size = {30.0f, 10.0f};
        q.flipX = c.flipX;
        q.rotation = c.rotation;
        list.quads = {q};
        stbi_image_free(shot);
        shot = nullptr;
        Shoot(list);
        EXPECT_TRUE(Same(At(38, 32), c.left)) << c.what;
        EXPECT_TRUE(Same(At(48, 32), c.middle)) << c.what;
        EXPECT_TRUE(Same(At(58, 32), c.right)) << c.what;
    }
}

TEST_F(SdlBackendTest, UnwritableScreenshotFailsWithoutCrashing) {
    DrawList list;
    EXPECT_FALSE(backend->Present(list, Color{}, "/nonexistent-folder/shot.png"));
}

// A square window letterboxes the view to 4:3: black bars above and below, the view between them,
// and input measured from the screen's own corner.
TEST(SdlLetterboxTest, ASquareWindowShowsTheViewBetweenBlackBarsAndInputSkipsThem) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    SdlOptions options;
    options.width = 96;
    options.height = 96;
    options.software = true;
    options.hidden = true;
    options.minWidth = options.minHeight = 0;
    auto backend = SdlRenderBackend::Create(options);
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->WindowPixelHeight(), 96);
    ASSERT_EQ(backend->ScreenWidth(), 96);
    ASSERT_EQ(backend->ScreenHeight(), 72);  // bars of 12 above and below

    DrawList list;
    list.view = Rect{0.0f, 0.0f, 96.0f, 72.0f};
    DrawQuad corner;  // 8 x 8 at the view's lower-left corner
    corner.center = {4.0f, 4.0f};
    corner.size = {8.0f, 8.0f};
    corner.color = {1.0f, 0.0f, 0.0f, 1.0f};
    DrawQuad spill = corner;  // reaches past the view's top: the bar stays black
    spill.center = {90.0f, 74.0f};
    spill.color = {0.0f, 1.0f, 0.0f, 1.0f};
    list.quads = {corner, spill};
    const std::string path = TempPath("letterbox.png");
    ASSERT_TRUE(backend->Present(list, Color{0.0f, 0.0f, 1.0f, 1.0f}, path));
    int w = 0, h = 0, n = 0;
    unsigned char* shot = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(w, 96);  // the whole window, bars included
    ASSERT_EQ(h, 96);
    auto at = [&](int x, int y) {  // y from the top
        const unsigned char* p = shot + (y * w + x) * 4;
        return Pixel{p[0], p[1], p[2]};
    };
    EXPECT_TRUE(Same(at(48, 5), {0, 0, 0}));     // top bar
    EXPECT_TRUE(Same(at(48, 90), {0, 0, 0}));    // bottom bar
    EXPECT_TRUE(Same(at(48, 48), {0, 0, 255}));  // the view's clear colour
    EXPECT_TRUE(Same(at(3, 80), {255, 0, 0}));   // its corner quad, just above the bottom bar
    EXPECT_TRUE(Same(at(3, 86), {0, 0, 0}));
    EXPECT_TRUE(Same(at(90, 13), {0, 255, 0}));
    EXPECT_TRUE(Same(at(90, 10), {0, 0, 0})) << "a quad past the view is cut at the bar";
    stbi_image_free(shot);

    SdlInputBackend input(*backend);
    InputFrame drain;
    input.Poll(0, drain);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.windowID = SDL_GetWindowID(backend->window());
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 30;
    click.button.y = 14;  // 2 pixels below the top bar
    ASSERT_EQ(SDL_PushEvent(&click), 1);
    InputFrame frame;
    input.Poll(1, frame);
    EXPECT_TRUE(frame.mouseDown[0]);
    EXPECT_EQ(frame.mousePosition, (Vec2{30.0f, 70.0f}));  // from the screen's bottom-left
}

class SdlInputTest : public SdlBackendTest {
protected:
    void SetUp() override {
        SdlBackendTest::SetUp();
        input = std::make_unique<SdlInputBackend>(*backend);
        InputFrame drain;
        input->Poll(0, drain);
    }
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }
    void Finger(Uint32 type, SDL_TouchID touch, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = 7;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    void Mouse(Uint32 type, Uint32 which, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(backend->window());
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    std::unique_ptr<SdlInputBackend> input;
};

TEST_F(SdlInputTest, TouchAndItsMouseEventWithinOneFrameCountOnce) {
    // A quick tap: SDL queues the finger and the mouse event it makes from it, down and up.
    Finger(SDL_FINGERDOWN, 1, 0.25f, 0.25f);
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 24, 16);
    Finger(SDL_FINGERUP, 1, 0.25f, 0.25f);
    Mouse(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, 24, 16);
    const std::string path = TempPath("taps.txt");
    std::vector<ScriptedTap> taps;
    {
        RecordingInput recorder(std::move(input), path);
        InputFrame in;
        recorder.Poll(1, in);
        EXPECT_TRUE(in.mouseDown[0]);
        EXPECT_TRUE(in.mouseUp[0]);
        EXPECT_FALSE(in.mouseHeld[0]);
        EXPECT_EQ(in.mousePosition, (Vec2{24.0f, 48.0f}));
        ASSERT_EQ(in.touches.size(), 1u);
        EXPECT_EQ(in.touches[0].stage, TouchStage::Down);
        EXPECT_EQ(in.touches[0].position, (Vec2{24.0f, 48.0f}));
        InputFrame next;
        recorder.Poll(2, next);
        EXPECT_FALSE(next.mouseDown[0]);
        EXPECT_TRUE(next.touches.empty());
    }
    std::string error;
    ASSERT_TRUE(LoadReplay(path, taps, error)) << error;
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].frame, 1);
}

TEST_F(SdlInputTest, MouseClickMakesNoTouchAndHeldFingersGoStationary) {
    Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0.5f, 0.5f);  // SDL's touch twin of a mouse click
    Mouse(SDL_MOUSEBUTTONDOWN, 0, 48, 32);
    Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    InputFrame first;
    input->Poll(1, first);
    EXPECT_TRUE(first.mouseDown[0]);
    EXPECT_TRUE(first.mouseHeld[0]);
    ASSERT_EQ(first.touches.size(), 1u);
    InputFrame second;
    input->Poll(2, second);
    EXPECT_FALSE(second.mouseDown[0]);
    EXPECT_TRUE(second.mouseHeld[0]);
    ASSERT_EQ(second.touches.size(), 1u);
    EXPECT_EQ(second.touches[0].stage, TouchStage::Hold);
    Finger(SDL_FINGERUP, 1, 0.5f, 0.5f);
    InputFrame third;
    input->Poll(3, third);
    ASSERT_EQ(third.touches.size(), 1u);
    EXPECT_EQ(third.touches[0].stage, TouchStage::Up);
}

// A browser reports a tab sent to the background (the phone's app switcher, the lock key) as the
// window hidden; like a minimised window it must open the drawer during a level.
TEST_F(SdlInputTest, EveryWayOutOfSightIsAFocusLossAndComingBackIsNot) {
    struct Case {
        const char* name;
        Uint8 event;
        bool lost;
    };
    const Case cases[] = {
        {"focus lost", SDL_WINDOWEVENT_FOCUS_LOST, true},
        {"minimised", SDL_WINDOWEVENT_MINIMIZED, true},
        {"hidden", SDL_WINDOWEVENT_HIDDEN, true},
        {"shown", SDL_WINDOWEVENT_SHOWN, false},
        {"focus gained", SDL_WINDOWEVENT_FOCUS_GAINED, false},
        {"resized", SDL_WINDOWEVENT_RESIZED, false},
    };
    int frame = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = c.event;
        Push(e);
        InputFrame f;
        input->Poll(frame++, f);
        EXPECT_EQ(f.focusLost, c.lost);
        EXPECT_FALSE(f.quit);
    }
}

TEST_F(SdlInputTest, FocusLossBackgroundEscapeAndQuit) {
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(focus);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    Push(key);
    InputFrame a;
    input->Poll(1, a);
    EXPECT_TRUE(a.focusLost);
    EXPECT_TRUE(a.escapeDown);
    EXPECT_FALSE(a.quit);

    key.key.repeat = 1;  // auto-repeat is not a new press
    Push(key);
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    Push(background);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    InputFrame b;
    input->Poll(2, b);
    EXPECT_FALSE(b.escapeDown);
    EXPECT_TRUE(b.keysHeld[static_cast<int>(Key::Escape)]);
    EXPECT_TRUE(b.focusLost);
    EXPECT_TRUE(b.quit);
}

}  // namespace
}  // namespace tw
