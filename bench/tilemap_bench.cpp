// Loading a level-sized map (300 x 40, four layers) with its ground shapes, and drawing the
// part of it inside one view. Goal for the load: under 5 ms.
// A checkerboard ground is the worst case for the shapes (one shape per solid cell): its
// outlines must take time linear in the number of cells (goal: 1024 x 1024 in under 1 s), maps up
// to the corner cap build their shapes in linear time, and a larger one is refused quickly.
// Removing one is timed too.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/box2d/PhysicsWorld.h"
#include "engine/core/Engine.h"
#include "engine/tmx/GroundOutline.h"
#include "engine/api/TileMap.h"

namespace {

using namespace tw;

constexpr int MAP_HEIGHT = 40;
constexpr int LAYERS = 4;
constexpr int COIN_GID = 11;
constexpr int TUBE_GID = 31;
constexpr int DECOR_GID = 81;

/// The gid of a cell of a level-like map: a floor with gaps, platforms, pillars, coins over the
/// platforms, a tube course and some decoration. `t` is the Tiled row (0 at the top).
int CellGid(int layer, int c, int t) {
    const int r = MAP_HEIGHT - 1 - t;
    const bool floor = r < 3 && c % 40 < 37;
    const bool platform = (r == 8 || r == 9) && c % 20 >= 5 && c % 20 < 13;
    const bool pillar = r < 14 && c % 50 == 25;
    switch (layer) {
        case 0: return floor || platform || pillar ? 1 + (c + r) % 10 : 0;
        case 1: return (r == 11 && c % 20 >= 5 && c % 20 < 13) || (r == 4 && c % 3 == 0) ? COIN_GID : 0;
        case 2: return r == 20 && c % 60 < 30 ? TUBE_GID : 0;
        default: return r > 25 && (c * 7 + r * 3) % 11 == 0 ? DECOR_GID : 0;
    }
}

std::string WriteLevel(int width) {
    const auto dir = std::filesystem::temp_directory_path() / "tapway_tilemap_bench";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / ("level_" + std::to_string(width) + ".tmx")).string();
    std::ofstream out(path);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.8\" orientation=\"orthogonal\" "
        << "renderorder=\"right-down\" width=\"" << width << "\" height=\"" << MAP_HEIGHT
        << "\" tilewidth=\"24\" tileheight=\"24\" infinite=\"0\">\n"
        << " <properties><property name=\"durationInSeconds\" type=\"int\" value=\"120\"/></properties>\n"
        << " <tileset firstgid=\"1\" source=\"" << TAPWAY_ASSET_DIR << "/tiles/tiles.tsx\"/>\n";
    for (int l = 0; l < LAYERS; ++l) {
        out << " <layer id=\"" << l + 1 << "\" name=\"L" << l << "\" width=\"" << width
            << "\" height=\"" << MAP_HEIGHT << "\">\n  <data encoding=\"csv\">\n";
        for (int t = 0; t < MAP_HEIGHT; ++t) {
            for (int c = 0; c < width; ++c) {
                out << CellGid(l, c, t);
                if (c + 1 < width || t + 1 < MAP_HEIGHT) out << ',';
            }
            out << '\n';
        }
        out << "</data>\n </layer>\n";
    }
    out << " <objectgroup id=\"9\" name=\"Objects\">\n"
        << "  <object id=\"1\" name=\"Spawn\" x=\"48\" y=\"" << (MAP_HEIGHT - 4) * 24 << "\"><point/></object>\n"
        << "  <object id=\"2\" name=\"Goal\" x=\"" << (width - 3) * 24 << "\" y=\"" << (MAP_HEIGHT - 4) * 24
        << "\"><point/></object>\n </objectgroup>\n</map>\n";
    return path;
}

Engine& TheEngine() {
    static Engine engine{EngineConfig{}};
    if (!dynamic_cast<PhysicsWorld*>(engine.Physics())) InstallBox2DPhysics(engine);
    return engine;
}

void BM_LoadLevelWithColliders(benchmark::State& state) {
    const std::string path = WriteLevel(static_cast<int>(state.range(0)));
    Engine& engine = TheEngine();
    int shapes = 0;
    for (auto _ : state) {
        SceneObject* root = nullptr;
        engine.OpenSceneNow("bench_level", -1, [&](Scene& s) {
            root = s.CreateObject("TileMap_1");
            root->Place().SetPosition({12.0f, 12.0f, 0.0f});
            TileMap* map = root->Add<TileMap>();
            if (!map->Load(path)) state.SkipWithError("the generated map did not load");
            shapes = map->GroundShapeCount();
        });
        state.PauseTiming();
        Remove(root);
        engine.RunFrame();
        state.ResumeTiming();
    }
    state.counters["groundShapes"] = shapes;
}
BENCHMARK(BM_LoadLevelWithColliders)->Arg(300)->Unit(benchmark::kMillisecond);

/// Drawing cost must not grow with the map's width: only the view's columns are visited.
void BM_SubmitOneView(benchmark::State& state) {
    const std::string path = WriteLevel(static_cast<int>(state.range(0)));
    Engine& engine = TheEngine();
    TileMap* map = nullptr;
    SceneObject* root = nullptr;
    engine.OpenSceneNow("bench_view", -1, [&](Scene& s) {
        root = s.CreateObject("TileMap_1");
        root->Place().SetPosition({12.0f, 12.0f, 0.0f});
        map = root->Add<TileMap>();
        map->Load(path);
    });
    DrawList list;
    list.view = Rect{1200.0f, 0.0f, 570.0f, 320.0f};  // a 16:9 view 320 units high
    for (auto _ : state) {
        list.Clear();
        map->Submit(list);
        benchmark::DoNotOptimize(list.quads.data());
    }
    state.counters["quads"] = static_cast<double>(list.quads.size());
    Remove(root);
    engine.RunFrame();
}
BENCHMARK(BM_SubmitOneView)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

bool Checkered(int x, int y) { return (x + y) % 2 == 0; }

/// A square map whose only layer is a checkerboard of ground tiles.
std::string WriteCheckerboard(int side) {
    const auto dir = std::filesystem::temp_directory_path() / "tapway_tilemap_bench";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / ("checkerboard_" + std::to_string(side) + ".tmx")).string();
    std::ofstream out(path);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.8\" orientation=\"orthogonal\" "
        << "width=\"" << side << "\" height=\"" << side << "\" tilewidth=\"24\" tileheight=\"24\" infinite=\"0\">\n"
        << " <tileset firstgid=\"1\" source=\"" << TAPWAY_ASSET_DIR << "/tiles/tiles.tsx\"/>\n"
        << " <layer id=\"1\" name=\"Ground\" width=\"" << side << "\" height=\"" << side
        << "\">\n  <data encoding=\"csv\">\n";
    for (int t = 0; t < side; ++t) {
        for (int c = 0; c < side; ++c) out << (Checkered(c, t) ? "1" : "0") << (c + 1 < side || t + 1 < side ? "," : "");
        out << '\n';
    }
    out << "</data>\n </layer>\n</map>\n";
    return path;
}

/// The outline alone, on a grid of side x side cells.
void BM_TraceCheckerboard(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    std::size_t loops = 0;
    for (auto _ : state) {
        const auto traced = GroundOutline::Trace(side, side, Checkered);
        loops = traced.size();
        benchmark::DoNotOptimize(traced.data());
    }
    state.counters["loops"] = static_cast<double>(loops);
    state.counters["cells"] = static_cast<double>(side) * side;
}
BENCHMARK(BM_TraceCheckerboard)->Arg(256)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond);

/// Loading a checkerboard map with its shapes; 181 x 181 is just under the corner cap.
void BM_LoadCheckerboardWithColliders(benchmark::State& state) {
    const std::string path = WriteCheckerboard(static_cast<int>(state.range(0)));
    Engine& engine = TheEngine();
    int shapes = 0;
    for (auto _ : state) {
        SceneObject* root = nullptr;
        engine.OpenSceneNow("bench_checkerboard", -1, [&](Scene& s) {
            root = s.CreateObject("TileMap_1");
            TileMap* map = root->Add<TileMap>();
            if (!map->Load(path)) state.SkipWithError("the checkerboard did not load");
            shapes = map->GroundShapeCount();
        });
        state.PauseTiming();
        engine.RunFrame();  // a step empties Box2D's move buffer, as in play, before the map goes
        Remove(root);
        engine.RunFrame();
        state.ResumeTiming();
    }
    state.counters["groundShapes"] = shapes;
}
BENCHMARK(BM_LoadCheckerboardWithColliders)->Arg(64)->Arg(128)->Arg(181)->Unit(benchmark::kMillisecond);

/// Removing such a map: the frame that takes its ground shapes out of the physics world (still
/// quadratic in the shapes, bounded by the corner cap).
void BM_RemoveCheckerboard(benchmark::State& state) {
    const std::string path = WriteCheckerboard(static_cast<int>(state.range(0)));
    Engine& engine = TheEngine();
    for (auto _ : state) {
        state.PauseTiming();
        SceneObject* root = nullptr;
        engine.OpenSceneNow("bench_checkerboard", -1, [&](Scene& s) {
            root = s.CreateObject("TileMap_1");
            if (!root->Add<TileMap>()->Load(path)) state.SkipWithError("the checkerboard did not load");
        });
        // A physics step empties Box2D's move buffer, as in play: a frame of 1/60 s may run none.
        engine.RunFrame();
        engine.RunFrame();
        state.ResumeTiming();
        Remove(root);
        engine.RunFrame();
    }
}
BENCHMARK(BM_RemoveCheckerboard)->Arg(64)->Arg(128)->Arg(181)->Unit(benchmark::kMillisecond);

/// A checkerboard past the corner cap: parsed, traced up to the cap and refused with one line
/// (shown once; the timed loads write theirs to /dev/null).
void BM_RefuseCheckerboardOverTheCap(benchmark::State& state) {
    const std::string path = WriteCheckerboard(static_cast<int>(state.range(0)));
    static bool shown = false;
    if (!shown && TileMap().Load(path)) state.SkipWithError("a checkerboard over the cap loaded");
    shown = true;
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    const int devNull = ::open("/dev/null", O_WRONLY);
    ::dup2(devNull, STDERR_FILENO);
    for (auto _ : state) {
        TileMap map;
        benchmark::DoNotOptimize(map.Load(path));
    }
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(devNull);
    ::close(saved);
}
BENCHMARK(BM_RefuseCheckerboardOverTheCap)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
