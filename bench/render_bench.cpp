// Drawing a full 40-row tile layer plus 200 sprites with SDL's software renderer at 960 x 640
// (dummy or offscreen video driver), at two map widths. Prints milliseconds per frame split into
// submitting (building the draw list), drawing (sort, cull, rasterise) and presenting.
// Goal: drawing under 2 ms per frame, and the same cost for 200 and 2000 columns.
//
// usage: render_bench [--frames N] [--sprites N] [--columns N]... [--screenshot FILE]
//        (default: 300 frames, 200 sprites, 200 and 2000 columns; the shot is one more frame)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "platform/sdl/SdlRenderBackend.h"
#include "engine/api/Camera.h"
#include "engine/api/Log.h"
#include "engine/api/Sprites.h"
#include "engine/api/TileMap.h"

namespace {

using namespace tw;

constexpr int SCREEN_WIDTH = 960;
constexpr int SCREEN_HEIGHT = 640;
constexpr int MAP_ROWS = 40;
constexpr int DEFAULT_SPRITES = 200;
constexpr int WARM_UP_FRAMES = 30;
constexpr int DEFAULT_FRAMES = 300;
constexpr float TILE = 24.0f;
// The sway factor peaks at 0.5, so the camera moves at most 24 units from home, exactly one tile.
constexpr float SWAY = 48.0f;  // the camera moves back and forth so the visible cells change
// BuildScene indexes this with i % 8, so the divisor must change together with the number of
// names.
constexpr const char* RUN_FRAMES[] = {"Run_0", "Run_1", "Run_2", "Run_3", "Run_4", "Run_5", "Run_6", "Run_7"};

/// A map whose one layer has a ground tile in every cell: every visible cell is drawn.
std::string WriteMap(int columns) {
    // The width is part of the file name, so maps of different widths do not overwrite each other;
    // a rerun rewrites the same file.
    const auto dir = std::filesystem::temp_directory_path() / "tapway_render_bench";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / ("full_" + std::to_string(columns) + ".tmx")).string();
    std::ofstream out(path);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.8\" orientation=\"orthogonal\" "
        << "renderorder=\"right-down\" width=\"" << columns << "\" height=\"" << MAP_ROWS
        << "\" tilewidth=\"24\" tileheight=\"24\" infinite=\"0\">\n"
        << " <tileset firstgid=\"1\" source=\"" << TAPWAY_ASSET_DIR << "/tiles/tiles.tsx\"/>\n"
        << " <layer id=\"1\" name=\"Ground\" width=\"" << columns << "\" height=\"" << MAP_ROWS
        << "\">\n  <data encoding=\"csv\">\n";
    for (int t = 0; t < MAP_ROWS; ++t) {
        for (int c = 0; c < columns; ++c) {
            // The result stays within 1 to 10 and is never 0, which TMX reads as an empty cell.
            // For c = 3, t = 2: 21 + 6 = 27, 27 % 10 = 7, gid 8.
            out << 1 + (c * 7 + t * 3) % 10;
            // The CSV runs on across rows, so a row's last cell also needs a comma; only the very
            // last cell of the map goes without.
            if (t + 1 < MAP_ROWS || c + 1 < columns) out << ',';
        }
        out << '\n';
    }
    // The stream is flushed and closed when the function returns, so the caller can load the file
    // straight away.
    out << "</data>\n </layer>\n</map>\n";
    return path;
}

// The six mean times are first summed over the measured frames and then divided in place. The tile
// and quad counts are those of the last measured frame.
struct Figures {
    int tiles = 0;
    int quadsDrawn = 0;
    double submitMs = 0.0;
    double drawMs = 0.0;
    double presentMs = 0.0;
    double submitCpuMs = 0.0;
    double drawCpuMs = 0.0;
    double presentCpuMs = 0.0;
    double medianDrawMs = 0.0;
    double worstDrawMs = 0.0;
};

/// This thread's processor time: other helpers' builds share the cores, so wall time is noisy.
double ThreadCpuMs() {
    // The clock counts only the calling thread, so work done on other threads is missing from the
    // figures. Only the difference between two readings is meaningful.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

/// Places the camera and the sprites: all sprites inside the view, in a fixed pseudo-random layout.
void BuildScene(Scene& s, const std::string& mapPath, int sprites, Camera*& camera, TileMap*& map) {
    SceneObject* cam = s.CreateObject("View Camera");
    cam->Place().SetPosition({TILE * 20.0f, TILE * 20.0f, -10.0f});
    camera = cam->Add<Camera>();
    camera->primary = true;
    SceneObject* level = s.CreateObject("Level");
    map = level->Add<TileMap>();
    if (!map->Load(mapPath)) std::exit(1);
    // A fixed seed gives the same layout on every run and for every map width, so the figures can
    // be compared.
    unsigned seed = 12345u;
    auto next = [&seed](float range) {
        // A linear congruential step; unsigned arithmetic wraps by definition, so overflow is
        // harmless. The low 8 bits are dropped because they repeat with short periods. The result
        // lies in [0, range) in 10000 steps: a remainder of 2500 with range 440 gives 110.
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 8) % 10000u) / 10000.0f * range;
    };
    for (int i = 0; i < sprites; ++i) {
        SceneObject* go = s.CreateObject("Sprite");
        // Braces evaluate left to right, so x always takes its number before y. Positions fall in
        // 260 to 700 across and 330 to 630 up, around the camera at 480, 480.
        go->Place().SetPosition({TILE * 20.0f - 220.0f + next(440.0f), TILE * 20.0f - 150.0f + next(300.0f), 0.0f});
        // A negative x scale mirrors every third sprite, so flipped drawing is measured too.
        if (i % 3 == 0) go->Place().SetLocalScale({-1.0f, 1.0f, 1.0f});
        auto* sprite = go->Add<Sprite>();
        sprite->atlas = "character";
        sprite->frame = RUN_FRAMES[i % 8];
        sprite->sortingOrder = 10;
    }
}

// Builds a fresh engine, hidden software renderer and scene for one map width, runs the warm-up
// and measured frames, then prints one table row. Needs frames above 0, since the median and worst
// values are read from a non-empty list.
Figures Measure(int columns, int sprites, int frames, const std::string& shot) {
    EngineConfig config;
    config.dataPath = TAPWAY_ASSET_DIR;
    Engine engine(config);
    SdlOptions options;
    options.width = SCREEN_WIDTH;
    options.height = SCREEN_HEIGHT;
    options.software = true;
    options.hidden = true;
    options.vsync = false;
    auto backend = SdlRenderBackend::Create(options);
    if (!backend) std::exit(1);
    // Taken before the move, because backend no longer holds the renderer afterwards and the loop
    // still needs its SDL-specific timings.
    SdlRenderBackend* sdl = backend.get();
    engine.SetRenderer(std::move(backend));
    Camera* camera = nullptr;
    TileMap* map = nullptr;
    const std::string path = WriteMap(columns);
    // The callback fills camera through a reference, and the next line already uses it.
    engine.OpenSceneNow("bench", 0, [&](Scene& s) { BuildScene(s, path, sprites, camera, map); });
    const Vec3 home = camera->Place().Position();
    Figures f;
    std::vector<double> draws;
    for (int i = 0; i < WARM_UP_FRAMES + frames; ++i) {
        const float phase = static_cast<float>(i % 60) / 60.0f;
        // A triangle wave over 60 frames: i = 15 gives +12 units, i = 30 gives +24, i = 45 is back
        // at +12.
        camera->Place().SetPosition({home.x + SWAY * (phase < 0.5f ? phase : 1.0f - phase), home.y, home.z});
        // Runs before the clocks start, so the cost of updating the scene stays out of the submit
        // time.
        engine.RunFrame();
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadCpuMs();
        DrawList list;
        engine.CollectDrawList(list);
        const double submitCpu = ThreadCpuMs() - cpuStart;
        const double submit = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        sdl->Present(list, camera->clearColor, "");
        // Skipping only here makes warm-up frames do the full work, presenting included, without
        // entering the sums.
        if (i < WARM_UP_FRAMES) continue;
        const SdlFrameTimes& t = sdl->lastTimes();
        f.submitMs += submit;
        f.drawMs += t.drawMs;
        f.presentMs += t.presentMs;
        f.submitCpuMs += submitCpu;
        f.drawCpuMs += t.drawCpuMs;
        f.presentCpuMs += t.presentCpuMs;
        draws.push_back(t.drawMs);
        f.quadsDrawn = sdl->LastQuadCount();
        // Counts one quad per sprite and takes the rest as tiles: 1000 quads with 200 sprites give
        // 800 tiles.
        f.tiles = static_cast<int>(list.quads.size()) - sprites;
    }
    if (!shot.empty()) {  // one more frame, outside the figures
        DrawList list;
        engine.CollectDrawList(list);
        sdl->Present(list, camera->clearColor, shot);
    }
    std::sort(draws.begin(), draws.end());
    // With an even count this is the upper of the two middle values: index 150 of 300.
    f.medianDrawMs = draws[draws.size() / 2];
    f.worstDrawMs = draws.back();
    const double n = frames;
    // Only the sums are divided; the median and worst values are already times of single frames.
    for (double* v : {&f.submitMs, &f.drawMs, &f.presentMs, &f.submitCpuMs, &f.drawCpuMs, &f.presentCpuMs}) *v /= n;
    std::printf("%7d %6d %6d |%7.3f %6.3f %8.3f %6.3f |%7.3f %6.3f %8.3f |%7.3f %6.3f\n", columns, f.tiles,
                f.quadsDrawn, f.submitMs, f.drawMs, f.presentMs, f.submitMs + f.drawMs + f.presentMs, f.submitCpuMs,
                f.drawCpuMs, f.presentCpuMs, f.medianDrawMs, f.worstDrawMs);
    // Shows each row as soon as its width is done, even when the output goes to a pipe or file.
    std::fflush(stdout);
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    // The final 0 keeps a driver already set in the environment. This must come before Measure
    // creates the SDL backend, and the heading below prints the same variable.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    SetLogQuiet(true);
    const char* variant = std::getenv("TAPWAY_ART");  // the game picks 2x for a 960-wide screen
    SpriteToolkit::SetArtSet(variant ? variant : "2x");
    int frames = DEFAULT_FRAMES;
    int sprites = DEFAULT_SPRITES;
    std::string shot;
    std::vector<int> widths;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        // atoi gives 0 for text that is not a number, which --frames and --columns reject but
        // --sprites accepts as no sprites.
        const int value = std::atoi(argv[i + 1]);
        if (flag == "--screenshot") {
            shot = argv[i + 1];
            continue;
        }
        if (flag == "--frames" && value > 0) frames = value;
        else if (flag == "--sprites" && value >= 0) sprites = value;
        else if (flag == "--columns" && value > 0) widths.push_back(value);
        else {
            std::fprintf(stderr, "usage: render_bench [--frames N] [--sprites N] [--columns N]... [--screenshot FILE]\n");
            return 2;
        }
    }
    if (widths.empty()) widths = {200, 2000};
    std::printf("render_bench: %dx%d, software renderer, SDL_VIDEODRIVER=%s, %s art, %d rows, %d sprites, %d frames\n",
                SCREEN_WIDTH, SCREEN_HEIGHT, std::getenv("SDL_VIDEODRIVER"), SpriteToolkit::ArtSet().c_str(),
                MAP_ROWS, sprites, frames);
    std::printf("                      | wall ms per frame (mean)      | thread cpu ms (mean)    | draw, wall ms\n");
    std::printf("columns  tiles  quads | submit   draw  present  total | submit   draw  present | median  worst\n");
    for (int w : widths) Measure(w, sprites, frames, shot);
    return 0;
}
