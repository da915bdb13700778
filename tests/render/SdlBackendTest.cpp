// The SDL renderer and input under SDL's dummy (or offscreen) video driver: a screenshot shows the
// drawn quads in order, culled and filled; queued events become one frame of input.
#include <gtest/gtest.h>

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/AtlasRegistry.h"
#include "engine/replay/RecordingInput.h"
#include "engine/replay/ReplayFile.h"
#include "platform/sdl/ImageLoader.h"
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

public:
    /// The screenshot of the list over black, RGBA.
    std::vector<unsigned char> ShootPixels(const DrawList& list) {
        stbi_image_free(shot);
        shot = nullptr;
        Shoot(list);
        return std::vector<unsigned char>(shot, shot + WIDTH * HEIGHT * 4);
    }

protected:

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

// Two frames side by side, the left one clear at its left (a cloud's end tile), drawn stretched by
// scales that put their shared edge between pixels: no column of the background between them, and
// the flipped pair mirrors the same.
TEST_F(SdlBackendTest, FramesSideBySideMeetWithoutAGapAtAnyScale) {
    // Frame A: clear, red; frame B: red, green.
    const unsigned char rgba[] = {0, 0, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255};
    const std::string png = TempPath("pair.png");
    ASSERT_NE(stbi_write_png(png.c_str(), 4, 1, 4, rgba, 16), 0);
    const int id = AtlasRegistry::Instance().Add("sdl-pair", png, {})->Id();
    for (const float pixelsPerUnit : {1.37f, 1.69f, 2.7f, 3.3f, 3.375f}) {
        for (const float x : {20.0f, 20.3f, 21.7f}) {
            for (const bool flipped : {false, true}) {
                DrawList list;
                list.view = Rect{0.0f, 0.0f, 96.0f / pixelsPerUnit, 64.0f / pixelsPerUnit};
                DrawQuad a;
                a.texture = id;
                a.source = Rect{0.0f, 0.0f, 2.0f, 1.0f};
                a.size = {7.0f, 10.0f};
                a.center = {x / pixelsPerUnit + (flipped ? 7.0f : 0.0f), 16.0f};
                a.flipX = flipped;
                DrawQuad b = a;
                b.source = Rect{2.0f, 0.0f, 2.0f, 1.0f};
                b.center.x = x / pixelsPerUnit + (flipped ? 0.0f : 7.0f);
                list.quads = {a, b};
                stbi_image_free(shot);
                shot = nullptr;
                Shoot(list);
                const int row = HEIGHT - static_cast<int>(16.0f * pixelsPerUnit);
                int first = -1, last = -1;
                for (int px = 0; px < WIDTH; ++px) {
                    if (Same(At(px, row), {0, 0, 0})) continue;
                    if (first < 0) first = px;
                    last = px;
                }
                ASSERT_GE(first, 0) << pixelsPerUnit << " " << x;
                for (int px = first; px <= last; ++px)
                    EXPECT_FALSE(Same(At(px, row), {0, 0, 0}))
                        << "a gap at column " << px << ", scale " << pixelsPerUnit << ", x " << x
                        << (flipped ? ", flipped" : "");
            }
        }
    }
}

/// An atlas image for the drawing paths: each frame has a kind the software renderer draws its own way.
struct PathAtlas {
    static constexpr int W = 24, H = 20;
    std::vector<unsigned char> rgba = std::vector<unsigned char>(W * H * 4, 0);
    void Set(int x, int y, int r, int g, int b, int a) {
        unsigned char* p = &rgba[static_cast<std::size_t>((y * W + x) * 4)];
        p[0] = static_cast<unsigned char>(r), p[1] = static_cast<unsigned char>(g);
        p[2] = static_cast<unsigned char>(b), p[3] = static_cast<unsigned char>(a);
    }
    PathAtlas() {
        // 0,0 8x8: a figure with soft edges and a hole. (No clear margin: the backend draws only
        // the visible part, and stretched that samples a little differently from the whole frame.)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                Set(x, y, 30 * x, 30 * y, 200 - 20 * x, (x == 0 || y == 0 || x == 7 || y == 7) ? 90 : 255);
        Set(3, 4, 0, 0, 0, 0);
        for (int y = 0; y < 8; ++y)  // 8,0 4x8: one opaque colour a row, like the sky
            for (int x = 8; x < 12; ++x) Set(x, y, 20 * y, 255 - 25 * y, 100, 255);
        for (int y = 0; y < 4; ++y)  // 12,0 4x4: one half-transparent colour, like a dimmed overlay
            for (int x = 12; x < 16; ++x) Set(x, y, 30, 60, 90, 100);
        for (int y = 0; y < 8; ++y)  // 16,0 8x8: opaque, every pixel its own colour
            for (int x = 16; x < 24; ++x) Set(x, y, 11 * x, 29 * y, (x * y * 7) % 256, 255);
        for (int y = 8; y < 20; ++y)  // 0,8 12x12: a hill, its edge see-through, nine opaque rows below
            for (int x = 0; x < 12; ++x)
                Set(x, y, 7 * x + 40, 9 * y, 60, y >= 11 ? 255 : (x + y) % 3 == 0 ? 0 : 100 + 10 * x);
    }
};

/// SDL's software renderer on a surface of the window's format, with the same atlas: what SDL itself
/// draws for a copy, to hold the backend's pixels against.
class SdlReference {
public:
    struct Case {
        const char* what;
        SDL_Rect source;
        SDL_Rect screen;  ///< where it lands, from the top-left
        bool flipX = false, flipY = false;
        Color color{1.0f, 1.0f, 1.0f, 1.0f};
    };

    SdlReference(SDL_Window* window, const std::vector<unsigned char>& rgba, int w, int h) {
        target_ = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_GetWindowPixelFormat(window));
        renderer_ = SDL_CreateSoftwareRenderer(target_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        std::vector<unsigned char> bgra(rgba);
        for (std::size_t i = 0; i < bgra.size(); i += 4) std::swap(bgra[i], bgra[i + 2]);
        SDL_UpdateTexture(texture_, nullptr, bgra.data(), w * 4);
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    }
    ~SdlReference() {
        SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(target_);
    }
    SdlReference(const SdlReference&) = delete;
    SdlReference& operator=(const SdlReference&) = delete;

    /// The quad the backend draws at the case's screen rectangle (one pixel per world unit).
    static DrawQuad Quad(const Case& c, int atlasId) {
        DrawQuad q;
        q.texture = atlasId;
        q.source = Rect{static_cast<float>(c.source.x), static_cast<float>(c.source.y),
                        static_cast<float>(c.source.w), static_cast<float>(c.source.h)};
        q.size = {static_cast<float>(c.screen.w), static_cast<float>(c.screen.h)};
        q.center = {static_cast<float>(c.screen.x) + q.size.x * 0.5f,
                    static_cast<float>(HEIGHT - c.screen.y) - q.size.y * 0.5f};
        q.flipX = c.flipX;
        q.flipY = c.flipY;
        q.color = c.color;
        return q;
    }

    /// SDL's pixels for the case over black, RGBA.
    std::vector<unsigned char> Draw(const Case& c) { return DrawAll({c}); }

    /// SDL's pixels for the cases drawn in turn over black, RGBA.
    std::vector<unsigned char> DrawAll(const std::vector<Case>& cases) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        auto byte = [](float v) { return static_cast<Uint8>(v * 255.0f + 0.5f); };
        for (const Case& c : cases) {
            SDL_SetTextureColorMod(texture_, byte(c.color.r), byte(c.color.g), byte(c.color.b));
            SDL_SetTextureAlphaMod(texture_, byte(c.color.a));
            const int flip = (c.flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0);
            SDL_RenderCopyEx(renderer_, texture_, &c.source, &c.screen, 0.0, nullptr,
                             static_cast<SDL_RendererFlip>(flip));
        }
        SDL_RenderFlush(renderer_);
        std::vector<unsigned char> pixels(static_cast<std::size_t>(WIDTH * HEIGHT * 4));
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), WIDTH * 4);
        return pixels;
    }

    /// SDL's pixels for a blended rectangle of plain colour over the atlas drawn as in the case.
    std::vector<unsigned char> DrawWithFill(const Case& under, const SDL_Rect& fill, SDL_Color colour) {
        Draw(under);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
        SDL_RenderFillRect(renderer_, &fill);
        SDL_RenderFlush(renderer_);
        std::vector<unsigned char> pixels(static_cast<std::size_t>(WIDTH * HEIGHT * 4));
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), WIDTH * 4);
        return pixels;
    }

private:
    SDL_Surface* target_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
};

/// The pixels the backend and SDL disagree on, for each case.
void ExpectSdlsPixels(SdlBackendTest& test, SdlReference& reference, int atlasId,
                      const std::vector<SdlReference::Case>& cases) {
    for (const SdlReference::Case& c : cases) {
        DrawList list;
        list.view = Rect{0.0f, 0.0f, static_cast<float>(WIDTH), static_cast<float>(HEIGHT)};
        list.quads = {SdlReference::Quad(c, atlasId)};
        const std::vector<unsigned char> ours = test.ShootPixels(list);
        const std::vector<unsigned char> sdl = reference.Draw(c);
        int differing = 0;
        for (std::size_t i = 0; i < sdl.size(); i += 4)
            if (ours[i] != sdl[i] || ours[i + 1] != sdl[i + 1] || ours[i + 2] != sdl[i + 2]) ++differing;
        EXPECT_EQ(differing, 0) << c.what;
    }
}

// Whatever path the backend takes (strips, filled rectangles, twins, copies without blending,
// nothing below a backdrop, its own copies and blends, stretched or not, on the window's pixels),
// the pixels are those SDL's software renderer draws for the same copy.
TEST_F(SdlBackendTest, EveryDrawingPathGivesSdlsOwnPixels) {
    const PathAtlas art;
    const std::string png = TempPath("paths.png");
    ASSERT_NE(stbi_write_png(png.c_str(), PathAtlas::W, PathAtlas::H, 4, art.rgba.data(), PathAtlas::W * 4), 0);
    const std::vector<SpriteFrame> frames = {{"figure", {0, 0, 8, 8}, {}}, {"sky", {8, 0, 4, 8}, {}},
                                             {"dim", {12, 0, 4, 4}, {}}, {"solid", {16, 0, 8, 8}, {}},
                                             {"hill", {0, 8, 12, 12}, {}}};
    const int id = AtlasRegistry::Instance().Add("sdl-paths", png, frames)->Id();
    SdlReference reference(backend->window(), art.rgba, PathAtlas::W, PathAtlas::H);
    ExpectSdlsPixels(*this, reference, id, {
        {"as it is", {0, 0, 8, 8}, {10, 10, 8, 8}},
        {"flipped sideways", {0, 0, 8, 8}, {10, 10, 8, 8}, true},
        {"upside down", {0, 0, 8, 8}, {10, 10, 8, 8}, false, true},
        {"stretched inside the view", {0, 0, 8, 8}, {20, 10, 30, 20}},
        {"shrunk inside the view", {0, 0, 8, 8}, {60, 5, 6, 7}},
        {"a hill grown by a fraction, inside the view", {0, 8, 12, 12}, {50, 20, 15, 17}},
        {"stretched across the left edge", {0, 0, 8, 8}, {-12, 6, 40, 40}},
        {"stretched and flipped", {0, 0, 8, 8}, {20, 10, 30, 20}, true, true},
        {"half faded, stretched", {0, 0, 8, 8}, {20, 10, 30, 20}, false, false, {1.0f, 0.5f, 1.0f, 0.5f}},
        {"one colour a row, across the whole view", {8, 0, 4, 8}, {-30, 0, 160, 64}},
        {"one colour a row, taller than drawn", {8, 0, 4, 8}, {-30, 10, 160, 20}},
        {"one colour, inside", {12, 0, 4, 4}, {5, 5, 70, 40}},
        {"one colour, inside, tinted and faded", {12, 0, 4, 4}, {5, 5, 70, 40}, false, false, {1.0f, 0.6f, 1.0f, 0.7f}},
        {"one colour, over the whole view", {12, 0, 4, 4}, {-100, -100, 300, 300}, false, false, {0.5f, 1.0f, 1.0f, 0.8f}},
        {"opaque as it is", {16, 0, 8, 8}, {40, 30, 8, 8}},
        {"opaque, tinted", {16, 0, 8, 8}, {40, 30, 8, 8}, false, false, {0.5f, 0.7f, 0.2f, 1.0f}},
        {"opaque, see-through", {16, 0, 8, 8}, {40, 30, 8, 8}, false, false, {1.0f, 1.0f, 1.0f, 0.5f}},
        {"opaque over the whole view", {16, 0, 8, 8}, {-4, -4, 104, 72}},
        {"see-through edges over the whole view", {0, 0, 8, 8}, {-4, -4, 104, 72}},
        {"part of a frame", {2, 3, 5, 4}, {60, 40, 10, 8}},
        {"a hill as it is", {0, 8, 12, 12}, {30, 30, 12, 12}},
        {"a hill, tinted", {0, 8, 12, 12}, {30, 30, 12, 12}, false, false, {0.8f, 0.5f, 0.9f, 1.0f}},
        {"a hill flipped sideways", {0, 8, 12, 12}, {30, 30, 12, 12}, true},
        {"a hill upside down", {0, 8, 12, 12}, {30, 30, 12, 12}, false, true},
        {"a hill stretched across the bottom edge", {0, 8, 12, 12}, {10, 30, 40, 40}},
        {"16 rows to 27 across the left edge, a hill's foot below", {0, 4, 8, 16}, {-3, 20, 13, 27}},
        {"16 rows to 27, flipped sideways, across the top edge", {0, 4, 8, 16}, {50, -5, 13, 27}, true},
        {"16 rows to 27, upside down, across the top edge", {0, 4, 8, 16}, {50, -5, 13, 27}, false, true},
        {"taller only, across the right edge", {0, 8, 12, 12}, {90, 10, 12, 31}},
        {"shrunk across the top edge", {0, 0, 8, 8}, {30, -2, 6, 5}},
        {"half faded, stretched across the left edge", {0, 8, 12, 12}, {-5, 10, 15, 27}, false, false,
         {1.0f, 1.0f, 1.0f, 0.5f}},
    });
}

// What lies under a run of frames whose opaque rows cross the whole view (a range of hills) is
// left out where it is never seen: the picture is SDL's, with the run whole, cut short or gapped.
TEST_F(SdlBackendTest, WhatAnOpaqueRunAcrossTheViewHidesIsLeftOutUnseen) {
    const PathAtlas art;
    const std::string png = TempPath("covers.png");
    ASSERT_NE(stbi_write_png(png.c_str(), PathAtlas::W, PathAtlas::H, 4, art.rgba.data(), PathAtlas::W * 4), 0);
    const std::vector<SpriteFrame> frames = {{"figure", {0, 0, 8, 8}, {}}, {"solid", {16, 0, 8, 8}, {}},
                                             {"hill", {0, 8, 12, 12}, {}}};
    const int id = AtlasRegistry::Instance().Add("sdl-covers", png, frames)->Id();
    SdlReference reference(backend->window(), art.rgba, PathAtlas::W, PathAtlas::H);
    using Case = SdlReference::Case;
    const std::vector<Case> under = {
        {"solid, through the run's edge", {16, 0, 8, 8}, {40, 50, 8, 8}},
        {"figure, below it", {0, 0, 8, 8}, {20, 56, 8, 8}},
        {"figure, in its see-through rows", {0, 0, 8, 8}, {60, 46, 8, 8}},
        {"hill, flipped, below it", {0, 8, 12, 12}, {70, 54, 12, 12}, true},
        {"solid, at the right edge", {16, 0, 8, 8}, {88, 56, 8, 8}},
    };
    struct Run {
        const char* what;
        int from, to, y;  ///< hills at x from, from + 12, ... below `to`, their tops at `y`
        int gap;          ///< the x of a hill left out; -1 none
    };
    for (const Run& run : {Run{"across the view", -6, 96, 52, -1}, Run{"short of the right edge", 0, 84, 52, -1},
                           Run{"with a gap", 0, 96, 52, 36}, Run{"flipped rows above the bottom", -6, 96, 40, -1}}) {
        std::vector<Case> cases = under;
        for (int x = run.from; x < run.to; x += 12)
            if (x != run.gap) cases.push_back({"hill", {0, 8, 12, 12}, {x, run.y, 12, 12}, false, run.y != 52});
        DrawList list;
        list.view = Rect{0.0f, 0.0f, static_cast<float>(WIDTH), static_cast<float>(HEIGHT)};
        for (std::size_t i = 0; i < cases.size(); ++i) {
            list.quads.push_back(SdlReference::Quad(cases[i], id));
            list.quads.back().sortingOrder = i < under.size() ? 0 : 1;
        }
        const std::vector<unsigned char> ours = ShootPixels(list);
        const std::vector<unsigned char> sdl = reference.DrawAll(cases);
        int differing = 0;
        for (std::size_t i = 0; i < sdl.size(); i += 4)
            if (ours[i] != sdl[i] || ours[i + 1] != sdl[i + 1] || ours[i + 2] != sdl[i + 2]) ++differing;
        EXPECT_EQ(differing, 0) << run.what;
    }
}

// See-through plain rectangles (dimmed screens, panels) are blended by the backend's own loop:
// the same bytes as SDL's, over a picture and across the view's edges.
TEST_F(SdlBackendTest, SeeThroughRectanglesBlendAsSdlBlendsThem) {
    const PathAtlas art;
    const std::string png = TempPath("fills.png");
    ASSERT_NE(stbi_write_png(png.c_str(), PathAtlas::W, PathAtlas::H, 4, art.rgba.data(), PathAtlas::W * 4), 0);
    const int id = AtlasRegistry::Instance().Add("sdl-fills", png, {})->Id();
    SdlReference reference(backend->window(), art.rgba, PathAtlas::W, PathAtlas::H);
    const SdlReference::Case picture{"picture", {16, 0, 8, 8}, {-4, -4, 104, 72}};
    struct Fill {
        SDL_Rect screen;
        SDL_Color colour;
    };
    for (const Fill& f : {Fill{{10, 8, 50, 30}, {20, 30, 60, 128}}, Fill{{-20, -10, 200, 100}, {250, 250, 250, 37}},
                          Fill{{70, 50, 40, 40}, {0, 0, 0, 254}}, Fill{{5, 5, 1, 1}, {255, 0, 0, 1}}}) {
        DrawList list;
        list.view = Rect{0.0f, 0.0f, static_cast<float>(WIDTH), static_cast<float>(HEIGHT)};
        DrawQuad plain;
        plain.size = {static_cast<float>(f.screen.w), static_cast<float>(f.screen.h)};
        plain.center = {static_cast<float>(f.screen.x) + plain.size.x * 0.5f,
                        static_cast<float>(HEIGHT - f.screen.y) - plain.size.y * 0.5f};
        plain.color = {f.colour.r / 255.0f, f.colour.g / 255.0f, f.colour.b / 255.0f, f.colour.a / 255.0f};
        plain.sortingOrder = 1;
        list.quads = {SdlReference::Quad(picture, id), plain};
        const std::vector<unsigned char> ours = ShootPixels(list);
        const std::vector<unsigned char> sdl = reference.DrawWithFill(picture, f.screen, f.colour);
        int differing = 0;
        for (std::size_t i = 0; i < sdl.size(); i += 4)
            if (ours[i] != sdl[i] || ours[i + 1] != sdl[i + 1] || ours[i + 2] != sdl[i + 2]) ++differing;
        EXPECT_EQ(differing, 0) << "alpha " << int{f.colour.a};
    }
}

// A large window's frame is drawn band by band, every copy and blend cut to each band in turn,
// with what SDL draws itself (a ring, a turned frame) in its place between them: the picture is
// the one drawn whole, for bands of any height.
TEST_F(SdlBackendTest, AFrameDrawnInBandsIsTheFrameDrawnWhole) {
    const PathAtlas art;
    const std::string png = TempPath("bands.png");
    ASSERT_NE(stbi_write_png(png.c_str(), PathAtlas::W, PathAtlas::H, 4, art.rgba.data(), PathAtlas::W * 4), 0);
    const std::vector<SpriteFrame> frames = {{"figure", {0, 0, 8, 8}, {}}, {"sky", {8, 0, 4, 8}, {}},
                                             {"dim", {12, 0, 4, 4}, {}}, {"solid", {16, 0, 8, 8}, {}},
                                             {"hill", {0, 8, 12, 12}, {}}};
    const int id = AtlasRegistry::Instance().Add("sdl-bands", png, frames)->Id();
    const std::vector<SdlReference::Case> cases = {
        {"sky across the view", {8, 0, 4, 8}, {-30, 0, 160, 64}},
        {"a hill stretched across the bottom edge", {0, 8, 12, 12}, {10, 30, 40, 40}},
        {"a hill as it is", {0, 8, 12, 12}, {30, 20, 12, 12}},
        {"stretched inside the view", {0, 0, 8, 8}, {20, 10, 30, 20}},
        {"flipped sideways", {0, 0, 8, 8}, {14, 12, 8, 8}, true},
        {"opaque as it is", {16, 0, 8, 8}, {40, 30, 8, 8}},
        {"one colour, over the whole view", {12, 0, 4, 4}, {-100, -100, 300, 300}, false, false, {0.5f, 1.0f, 1.0f, 0.8f}},
        {"one colour a row, taller than drawn", {8, 0, 4, 8}, {60, 10, 30, 20}},
        {"see-through edges, stretched", {0, 0, 8, 8}, {50, 5, 20, 50}},
        {"16 rows to 27 across the left edge, a hill's foot below", {0, 4, 8, 16}, {-3, 33, 13, 27}},
        {"16 rows to 27, flipped sideways, across the top edge", {0, 4, 8, 16}, {70, -4, 13, 27}, true},
    };
    DrawList list;
    list.view = Rect{0.0f, 0.0f, static_cast<float>(WIDTH), static_cast<float>(HEIGHT)};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        list.quads.push_back(SdlReference::Quad(cases[i], id));
        list.quads.back().sortingOrder = static_cast<int>(2 * i);
    }
    DrawQuad ring = Plain({30.0f, 40.0f}, 30.0f, {1.0f, 0.8f, 0.0f, 0.7f});
    ring.fill = FillMethod::Radial360;
    ring.fillAmount = 0.6f;
    ring.sortingOrder = 3;
    DrawQuad turned = SdlReference::Quad(cases[3], id);
    turned.rotation = 30.0f;
    turned.sortingOrder = 7;
    list.quads.push_back(ring);
    list.quads.push_back(turned);
    const std::vector<unsigned char> whole = ShootPixels(list);
    for (int rows : {1, 5, 16, HEIGHT - 1}) {
        backend->SetBandRows(rows);
        const std::vector<unsigned char> banded = ShootPixels(list);
        int differing = 0;
        for (std::size_t i = 0; i < whole.size(); i += 4)
            if (banded[i] != whole[i] || banded[i + 1] != whole[i + 1] || banded[i + 2] != whole[i + 2]) ++differing;
        EXPECT_EQ(differing, 0) << "bands of " << rows << " rows";
    }
}

// A large frame that is mostly clear (clouds, hills against the sky) is drawn in pieces, its
// opaque bottom rows copied: every pixel as SDL draws the whole frame, flipped and stretched too.
TEST_F(SdlBackendTest, LargeSparseFramesDrawnInPiecesLookTheSame) {
    constexpr int W = 300, H = 140;
    std::vector<unsigned char> rgba(W * H * 4, 0);
    auto set = [&](int x, int y, int a) {
        unsigned char* p = &rgba[static_cast<std::size_t>((y * W + x) * 4)];
        p[0] = static_cast<unsigned char>(x % 256), p[1] = static_cast<unsigned char>(y * 2);
        p[2] = static_cast<unsigned char>((x + y) % 256), p[3] = static_cast<unsigned char>(a);
    };
    for (int blob = 0; blob < 9; ++blob)  // soft blobs, one at the right edge
        for (int y = 10 * blob % 110; y < 10 * blob % 110 + 12; ++y)
            for (int x = 33 * blob; x < std::min(33 * blob + 20, W); ++x) set(x, y, (x + y) % 4 ? 255 : 90);
    for (int y = 0; y < 12; ++y) set(W - 1, y + 40, 200);
    for (int y = 128; y < H; ++y)  // an opaque body at the bottom
        for (int x = 0; x < W; ++x) set(x, y, 255);
    const std::string png = TempPath("sparse.png");
    ASSERT_NE(stbi_write_png(png.c_str(), W, H, 4, rgba.data(), W * 4), 0);
    const int id = AtlasRegistry::Instance().Add("sdl-sparse", png, {{"cloud", {0, 0, W, H}, {}}})->Id();
    SdlReference reference(backend->window(), rgba, W, H);
    ExpectSdlsPixels(*this, reference, id, {
        {"its right side", {0, 0, W, H}, {-204, -30, W, H}},
        {"its bottom", {0, 0, W, H}, {-50, -90, W, H}},
        {"tinted", {0, 0, W, H}, {-120, -80, W, H}, false, false, {0.6f, 0.9f, 0.4f, 1.0f}},
        {"faded", {0, 0, W, H}, {-120, -80, W, H}, false, false, {1.0f, 1.0f, 1.0f, 0.6f}},
        {"flipped sideways", {0, 0, W, H}, {-100, -80, W, H}, true},
        {"stretched across the edges", {0, 0, W, H}, {-150, -160, 400, 230}},
        {"140 rows to 237 across the edges", {0, 0, W, H}, {-170, -150, 320, 237}},
    });
}

// A wide sky of its own rows is kept as a strip, out of the atlas's texture; drawn any way, and
// with a rectangle from the rows left out, it still shows what SDL draws from the whole image.
TEST_F(SdlBackendTest, ASkyKeptAsAStripLooksTheSame) {
    constexpr int W = 300, H = 12;
    std::vector<unsigned char> rgba(W * H * 4);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            unsigned char* p = &rgba[static_cast<std::size_t>((y * W + x) * 4)];
            const bool sky = y < 8;
            p[0] = static_cast<unsigned char>(sky ? 20 * y : x % 200);
            p[1] = static_cast<unsigned char>(sky ? 200 - 10 * y : 50);
            p[2] = static_cast<unsigned char>(sky ? 240 : (x * y) % 256);
            p[3] = static_cast<unsigned char>(sky || x % 3 ? 255 : 120);
        }
    const std::string png = TempPath("sky.png");
    ASSERT_NE(stbi_write_png(png.c_str(), W, H, 4, rgba.data(), W * 4), 0);
    const std::vector<SpriteFrame> frames = {{"sky", {0, 0, 300, 8}, {}}, {"ground", {0, 8, 300, 4}, {}}};
    const int id = AtlasRegistry::Instance().Add("sdl-sky", png, frames)->Id();
    SdlReference reference(backend->window(), rgba, W, H);
    ExpectSdlsPixels(*this, reference, id, {
        {"the sky across the view", {0, 0, 300, 8}, {-100, 0, 300, 64}},
        {"the ground beside it", {0, 8, 300, 4}, {-50, 40, 300, 4}},
        {"the sky at its own size", {0, 0, 300, 8}, {-100, 20, 300, 8}},
        {"the sky faded", {0, 0, 300, 8}, {-100, 0, 300, 64}, false, false, {1.0f, 1.0f, 1.0f, 0.5f}},
        {"a piece of the sky's rows", {10, 2, 40, 4}, {0, 10, 80, 8}},
        {"the sky after that", {0, 0, 300, 8}, {-100, 0, 300, 64}, false, true},
    });
}

/// A stage's scenery image: a wide sky of one colour a row (kept as a strip) over see-through hills
/// with an opaque foot; `hue` tells one stage's from the other's.
std::vector<unsigned char> SceneryImage(int w, int h, int hue) {
    std::vector<unsigned char> rgba(static_cast<std::size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &rgba[static_cast<std::size_t>((y * w + x) * 4)];
            const bool sky = y < 8;
            p[0] = static_cast<unsigned char>(sky ? hue + 10 * y : (x + hue) % 200);
            p[1] = static_cast<unsigned char>(sky ? 200 - 10 * y : 60 + y);
            p[2] = static_cast<unsigned char>(sky ? 255 - hue : (x * y + hue) % 256);
            p[3] = static_cast<unsigned char>(sky || y >= 16 ? 255 : (x + y) % 3 == 0 ? 0 : 150);
        }
    return rgba;
}

// The meadow released while the castle is drawn, then asked for ahead and drawn again, shows what
// SDL draws from the meadow's image: its texture, strip and stretched twins are made anew, and
// nothing of the castle's or the released ones is left behind.
TEST_F(SdlBackendTest, AStageReleasedAndDrawnAgainShowsItsOwnPixels) {
    constexpr int W = 300, H = 24;
    const std::vector<SpriteFrame> frames = {{"sky", {0, 0, 300, 8}, {}}, {"hills", {0, 8, 300, 16}, {}}};
    const std::vector<SdlReference::Case> cases = {
        {"the sky across the view", {0, 0, 300, 8}, {-100, 0, 300, 40}},
        {"the hills stretched", {0, 8, 120, 16}, {-10, 30, 130, 34}},
        {"the hills at their own size, flipped", {40, 8, 100, 16}, {0, 20, 100, 16}, true},
    };
    int ids[2] = {};
    std::vector<unsigned char> images[2];
    for (int stage = 0; stage < 2; ++stage) {
        images[stage] = SceneryImage(W, H, stage == 0 ? 20 : 120);
        const std::string png = TempPath(stage == 0 ? "meadow.png" : "castle.png");
        ASSERT_NE(stbi_write_png(png.c_str(), W, H, 4, images[stage].data(), W * 4), 0);
        ids[stage] = AtlasRegistry::Instance().Add(stage == 0 ? "sdl-meadow" : "sdl-castle", png, frames)->Id();
    }
    const auto shoot = [&](int stage) {
        DrawList list;
        list.view = Rect{0.0f, 0.0f, static_cast<float>(WIDTH), static_cast<float>(HEIGHT)};
        for (const SdlReference::Case& c : cases) list.quads.push_back(SdlReference::Quad(c, ids[stage]));
        return ShootPixels(list);
    };
    const auto differing = [](const std::vector<unsigned char>& ours, const std::vector<unsigned char>& sdl) {
        int n = 0;
        for (std::size_t i = 0; i < sdl.size(); i += 4)
            if (ours[i] != sdl[i] || ours[i + 1] != sdl[i + 1] || ours[i + 2] != sdl[i + 2]) ++n;
        return n;
    };
    SdlReference meadow(backend->window(), images[0], W, H);
    SdlReference castle(backend->window(), images[1], W, H);
    const std::vector<unsigned char> meadowPixels = meadow.DrawAll(cases);
    ASSERT_GT(differing(meadowPixels, castle.DrawAll(cases)), 0) << "the two stages look alike";

    const std::size_t before = backend->HeldBytes();
    EXPECT_EQ(differing(shoot(0), meadowPixels), 0) << "the meadow, first drawn";
    const std::size_t withMeadow = backend->HeldBytes();
    ASSERT_GT(withMeadow, before);
    // The castle decoded ahead and then not wanted: the loader keeps nothing of it.
    const std::string castlePath = AtlasRegistry::Instance().ById(ids[1])->ImagePath();
    backend->DecodeAhead({ids[1]});
    for (int wait = 0; wait < 500 && !ImageLoader::Instance().Ready(castlePath); ++wait) SDL_Delay(10);
    ASSERT_TRUE(ImageLoader::Instance().Ready(castlePath));
    backend->Release({ids[1]});
    EXPECT_FALSE(ImageLoader::Instance().Ready(castlePath));
    backend->Release({ids[0]});
    EXPECT_FALSE(backend->HoldsTexture(ids[0]));
    EXPECT_EQ(backend->HeldBytes(), before) << "the meadow's texture, strip or twins kept";
    EXPECT_EQ(differing(shoot(1), castle.DrawAll(cases)), 0) << "the castle, in its place";
    backend->Release({ids[1]});
    backend->DecodeAhead({ids[0]});
    EXPECT_FALSE(backend->HoldsTexture(ids[1]));
    EXPECT_EQ(differing(shoot(0), meadowPixels), 0) << "the meadow, drawn again";
    EXPECT_TRUE(backend->HoldsTexture(ids[0]));
    EXPECT_EQ(backend->HeldBytes(), withMeadow) << "the castle's left behind, or the meadow's twice";
}

TEST_F(SdlBackendTest, UnwritableScreenshotFailsWithoutCrashing) {
    DrawList list;
    EXPECT_FALSE(backend->Present(list, Color{}, "/nonexistent-folder/shot.png"));
}

// The renderer draws in software where no graphics card's node is found: only the nodes a GL
// driver opens count.
// A twin keeps a frame stretched taller as its own rows and steps through them as drawn: each
// drawn row must read the row SDL's own stretch puts there, and the first row reading a given one
// places the twin's band and pieces.
TEST(SdlRowStepsTest, RowsStepAsSdlsStretchPutsThem) {
    // Into the same format SDL stretches with one routine, into the window's with another.
    for (const Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
        for (const auto& [from, to] : std::vector<std::pair<int, int>>{{16, 27}, {8, 40}, {140, 237}, {12, 13}, {9, 9}}) {
            SDL_Surface* a = SDL_CreateRGBSurfaceWithFormat(0, 2, from, 32, SDL_PIXELFORMAT_ARGB8888);
            SDL_Surface* b = SDL_CreateRGBSurfaceWithFormat(0, 3, to, 32, format);
            ASSERT_TRUE(a && b);
            auto pixel = [](SDL_Surface* s, int y) {
                return reinterpret_cast<Uint32*>(static_cast<unsigned char*>(s->pixels) + y * s->pitch);
            };
            for (int y = 0; y < from; ++y) pixel(a, y)[0] = pixel(a, y)[1] = 0xFF000000u | static_cast<Uint32>(y);
            SDL_SetSurfaceBlendMode(a, SDL_BLENDMODE_NONE);
            SDL_Rect sr{0, 0, 2, from}, dr{0, 0, 3, to};
            ASSERT_EQ(SDL_BlitScaled(a, &sr, b, &dr), 0);
            const RowSteps steps = RowSteps::Stretch(from, to);
            for (int y = 0; y < to; ++y) {
                const int sdlRow = static_cast<int>(pixel(b, y)[2] & 0xFF);
                EXPECT_EQ(steps.RowOf(y), sdlRow) << from << " rows to " << to << ", row " << y;
                if (y == 0 || steps.RowOf(y - 1) != sdlRow) {
                    EXPECT_EQ(steps.FirstReading(sdlRow), y) << from << " rows to " << to;
                }
            }
            EXPECT_EQ(steps.From(5).RowOf(2), steps.RowOf(7));
            SDL_FreeSurface(a);
            SDL_FreeSurface(b);
        }
    }
}

TEST(SdlGraphicsDeviceTest, OnlyACardsOwnNodeCountsAsAGraphicsCard) {
    const struct {
        const char* name;
        std::vector<std::string> files;  ///< made empty; a name ending in '/' is a folder
        bool card;
    } cases[] = {
        {"none", {}, false},
        {"empty dri", {"dri/"}, false},
        {"by-path only", {"dri/", "dri/by-path/"}, false},
        {"card", {"dri/", "dri/card0"}, true},
        {"render node", {"dri/", "dri/by-path/", "dri/renderD128"}, true},
        {"nvidia", {"nvidia0", "nvidiactl"}, true},
        {"nvidia control only", {"nvidiactl"}, false},
    };
    for (const auto& c : cases) {
        const std::filesystem::path dev = ScratchFolder() / "dev" / c.name;
        std::filesystem::create_directories(dev);
        for (const std::string& f : c.files) {
            if (f.back() == '/') std::filesystem::create_directories(dev / f);
            else std::ofstream(dev / f).put('\0');
        }
        EXPECT_EQ(HasGraphicsDevice(dev.string()), c.card) << c.name;
    }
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
    // Frames copied and blended onto the window's pixels are cut at the bar too.
    std::vector<unsigned char> rgba(8 * 8 * 4, 255);
    for (std::size_t i = 0; i < rgba.size(); i += 4) rgba[i + 2] = 0;  // yellow
    for (std::size_t i = 4 * 4; i < rgba.size(); i += 8 * 4) rgba[i + 3] = 128;  // a see-through column
    const std::string png = TempPath("letterbox-frame.png");
    ASSERT_NE(stbi_write_png(png.c_str(), 8, 8, 4, rgba.data(), 8 * 4), 0);
    const int id = AtlasRegistry::Instance().Add("letterbox", png, {{"opaque", {0, 0, 4, 8}, {}}, {"mixed", {0, 0, 8, 8}, {}}})->Id();
    DrawQuad copied = spill;
    copied.color = {1.0f, 1.0f, 1.0f, 1.0f};
    copied.texture = id;
    copied.center = {60.0f, 74.0f};
    copied.size = {4.0f, 8.0f};
    copied.source = Rect{0.0f, 0.0f, 4.0f, 8.0f};
    DrawQuad blended = copied;
    blended.center = {70.0f, 74.0f};
    blended.size = {8.0f, 8.0f};
    blended.source = Rect{0.0f, 0.0f, 8.0f, 8.0f};
    list.quads = {corner, spill, copied, blended};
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
    EXPECT_TRUE(Same(at(60, 13), {255, 255, 0}));
    EXPECT_TRUE(Same(at(60, 11), {0, 0, 0})) << "a copied frame past the view is cut at the bar";
    EXPECT_TRUE(Same(at(71, 13), {255, 255, 0}));
    const Pixel mixed = at(70, 13);  // the see-through column over the clear colour
    EXPECT_TRUE(mixed.r > 0 && mixed.r < 255 && mixed.b > 0 && mixed.b < 255);
    EXPECT_TRUE(Same(at(70, 11), {0, 0, 0})) << "a blended frame past the view is cut at the bar";
    EXPECT_TRUE(Same(at(71, 11), {0, 0, 0}));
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
