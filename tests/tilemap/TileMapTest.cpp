// The tile map component in a scene: cell geometry in world space, editing and Build, what it
// draws, and the ground shapes it builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "TileMapFixtures.h"
#include "engine/core/Engine.h"
#include "engine/api/Physics.h"
#include "engine/api/TileMap.h"

namespace tw {
namespace {

using testing_tilemap::Fixture;
using testing_tilemap::Stderr;

// Loads small fixture maps into an engine with real physics and checks the component from outside:
// cell geometry, tile edits, submitted quads and the ground chains hung under the map object.
// LoadMap opens the scene and stores the map object in root, which Chains walks, so LoadMap has to
// run first. DrawnCells turns quads back into cell coordinates. An edit is readable at once, but
// quads and ground shapes follow only at Build, so the editing tests look at the state on both
// sides of that call.
constexpr int GROUND = 0;
constexpr int ITEMS = 1;
// Half a tile on both axes. Cell corners start 12 units below and left of the map object, so cell
// (0, 0) begins at world (0, 0).
constexpr Vec3 LEVEL_ROOT{12.0f, 12.0f, 0.0f};

class TileMapTest : public ::testing::Test {
protected:
    // The scene callback fills map and root before OpenSceneNow returns, so both are ready for the
    // caller. A failed load is recorded without stopping the test.
    TileMap* LoadMap(const std::string& name, Vec3 position = LEVEL_ROOT) {
        TileMap* map = nullptr;
        engine.OpenSceneNow("level", 2, [&](Scene& s) {
            root = s.CreateObject("map");
            root->Place().SetPosition(position);
            map = root->Add<TileMap>();
            EXPECT_TRUE(map->Load(Fixture(name)));
        });
        return map;
    }

    // Skips children that are hidden or marked for removal. Replaced ground shapes stay children
    // of root until the end of the frame, and counting them would mix old and new shapes after a
    // Build.
    std::vector<ChainShape*> Chains() const {
        std::vector<ChainShape*> out;
        for (SceneObject* child : root->Children()) {
            if (child->IsRemovalMarked() || !child->IsShown()) continue;
            if (auto* c = child->Get<ChainShape>()) out.push_back(c);
        }
        return out;
    }

    /// (column, row, layer-relative sorting order) of every quad drawn inside the view.
    static std::set<std::pair<int, int>> DrawnCells(const TileMap& map, int sortingOrder, Rect view) {
        DrawList list;
        list.view = view;
        map.Submit(list);
        std::set<std::pair<int, int>> cells;
        for (const DrawQuad& q : list.quads) {
            if (q.sortingOrder != sortingOrder) continue;
            // Undoes the cell geometry: a quad centred at (60, 36) gives (60 - 12) / 24 = 2 and
            // (36 - 12) / 24 = 1. This holds only for maps placed at LEVEL_ROOT. Two quads on one
            // cell would collapse into one entry of the set.
            cells.insert({static_cast<int>((q.center.x - LEVEL_ROOT.x) / 24.0f),
                          static_cast<int>((q.center.y - LEVEL_ROOT.y) / 24.0f)});
        }
        return cells;
    }

    // Must stay declared before engine, which is a reference into it and is bound in declaration
    // order.
    testing_tilemap::PhysicsEngine physics;
    Engine& engine = physics.engine;
    SceneObject* root = nullptr;
};

// Six columns and four rows of 24 units.
constexpr Rect WHOLE_PROBE_MAP{0.0f, 0.0f, 144.0f, 96.0f};

TEST_F(TileMapTest, CellsSpanTheirTwentyFourUnitSquaresFromTheLevelRoot) {
    const TileMap* map = LoadMap("probe_csv.tmx");
    EXPECT_EQ(map->TileOrigin(), Vec3(-12.0f, -12.0f, 0.0f));
    EXPECT_EQ(map->GetTilePosition(0, 0), Vec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(map->GetTilePosition(5, 3), Vec3(120.0f, 72.0f, 0.0f));
    // GetTilePosition gives the lower left corner, and the origin is minus half a tile, so
    // subtracting it adds the half: (48 + 12, 24 + 12).
    EXPECT_EQ(map->GetTilePosition(2, 1) - map->TileOrigin(), Vec3(60.0f, 36.0f, 0.0f));  // centre
    struct Probe { Vec3 world; bool inside; int x, y; };
    // Lower edges belong to a cell and upper edges to the next one: 24.0 is column 1, and 144.0 is
    // already outside. Outside positions still write their coordinates, rounded down, so -0.1 is
    // column -1 and not 0.
    const std::vector<Probe> probes = {
        {{0.0f, 0.0f}, true, 0, 0},
        {{23.9f, 23.9f}, true, 0, 0},
        {{24.0f, 0.0f}, true, 1, 0},
        {{60.0f, 36.0f}, true, 2, 1},
        {{143.9f, 95.9f}, true, 5, 3},
        {{144.0f, 10.0f}, false, 6, 0},
        {{-0.1f, 10.0f}, false, -1, 0},
        {{10.0f, 96.0f}, false, 0, 4},
    };
    for (const Probe& p : probes) {
        // A value no probe expects, so an output left unwritten shows up.
        int x = 99;
        int y = 99;
        EXPECT_EQ(map->GetTileAtPosition(p.world, x, y), p.inside) << p.world.x << "," << p.world.y;
        EXPECT_EQ(x, p.x);
        EXPECT_EQ(y, p.y);
    }
    EXPECT_EQ(map->GetTileIdAtPosition({60.0f, 36.0f, 0.0f}, ITEMS), 3);
    EXPECT_EQ(map->GetTileIdAtPosition({-5.0f, 10.0f, 0.0f}, GROUND), -1);
}

TEST_F(TileMapTest, GeometryFollowsTheMapObject) {
    // The object is moved by (100, -100, 1) from LEVEL_ROOT, so the corner of cell (2, 1) goes
    // from (48, 24, 0) to (148, -76, 1).
    const TileMap* map = LoadMap("probe_csv.tmx", {112.0f, -88.0f, 1.0f});
    EXPECT_EQ(map->GetTilePosition(2, 1), Vec3(148.0f, -76.0f, 1.0f));
    EXPECT_EQ(map->GetTileIdAtPosition({160.0f, -64.0f, 1.0f}, ITEMS), 3);
    Vec2 spawn;
    ASSERT_TRUE(map->GetPointObject("Spawn", spawn));
    // Tiled's y grows downwards, hence 96 - 60 = 36 before the shift by (100, -100).
    EXPECT_EQ(spawn, Vec2(100.0f + 36.0f, -100.0f + 96.0f - 60.0f));
}

TEST_F(TileMapTest, PointObjectsReadAsTiledPixelsFromTheLevelRoot) {
    const TileMap* map = LoadMap("probe_csv.tmx");
    Vec2 spawn;
    Vec2 goal;
    ASSERT_TRUE(map->GetPointObject("Spawn", spawn));
    ASSERT_TRUE(map->GetPointObject("Goal", goal));
    EXPECT_EQ(spawn, Vec2(36.0f, 36.0f));  // Tiled (36, 60) on a 96-unit-high map
    EXPECT_EQ(goal, Vec2(132.0f, 60.0f));
}

TEST_F(TileMapTest, EditsReadAtOnceAndAreDrawnAfterBuild) {
    TileMap* map = LoadMap("probe_csv.tmx");
    map->ClearTile(2, 1, ITEMS);
    map->SetTile(4, 2, ITEMS, 16);
    map->SetTile(9, 9, ITEMS, 16);    // outside: ignored
    map->ClearTile(-1, 0, GROUND);    // outside: ignored
    EXPECT_EQ(map->GetTile(2, 1, ITEMS), -1);
    EXPECT_EQ(map->GetTile(4, 2, ITEMS), 16);
    EXPECT_EQ(map->GetTile(9, 9, ITEMS), -1);

    // Still the loaded picture: the cleared (2, 1) is drawn and the new (4, 2) is not.
    const std::set<std::pair<int, int>> before = {{0, 3}, {5, 3}, {1, 2}, {2, 1}};
    EXPECT_EQ(DrawnCells(*map, ITEMS, WHOLE_PROBE_MAP), before);
    map->Build();
    const std::set<std::pair<int, int>> after = {{0, 3}, {5, 3}, {1, 2}, {4, 2}};
    EXPECT_EQ(DrawnCells(*map, ITEMS, WHOLE_PROBE_MAP), after);
}

TEST_F(TileMapTest, SetTileRefusesIdsOutsideTheTileSet) {
    TileMap* map = LoadMap("probe_csv.tmx");
    // The tile set holds 20 tiles with ids from 0, so 20 is the first id past its end.
    const std::string err = Stderr([&] { map->SetTile(1, 1, ITEMS, 20); });
    EXPECT_EQ(map->GetTile(1, 1, ITEMS), -1);
    EXPECT_EQ(testing_tilemap::LineCount(err), 1);
    EXPECT_NE(err.find("tile 20"), std::string::npos) << err;
}

TEST_F(TileMapTest, QuadsComeFromTheTileSetImageWithOneSortingOrderPerLayer) {
    TileMap* map = LoadMap("probe_csv.tmx");
    map->sortingOrder = 10;
    DrawList list;
    list.view = WHOLE_PROBE_MAP;
    map->Submit(list);
    ASSERT_EQ(list.quads.size(), 6u + 1u + 4u);  // ground row and step, four items
    for (const DrawQuad& q : list.quads) {
        EXPECT_GE(q.texture, 0);
        EXPECT_EQ(q.size, Vec2(24.0f, 24.0f));
        EXPECT_FALSE(q.ui);
    }
    // The star is in cell (5, 3), whose centre is 5 * 24 + 12 = 132 and 3 * 24 + 12 = 84. Its
    // order is the map's 10 plus layer index 1.
    const auto star = std::find_if(list.quads.begin(), list.quads.end(), [](const DrawQuad& q) {
        return q.center == Vec2(132.0f, 84.0f);
    });
    ASSERT_NE(star, list.quads.end());
    EXPECT_EQ(star->sortingOrder, 11);
    // Tile 11: column 1, row 1 of the 1x image.
    EXPECT_EQ(star->source.x, 24.0f);
    EXPECT_EQ(star->source.y, 24.0f);
    EXPECT_EQ(star->source.width, 24.0f);
    const auto step = std::find_if(list.quads.begin(), list.quads.end(), [](const DrawQuad& q) {
        return q.center == Vec2(132.0f, 36.0f);
    });
    ASSERT_NE(step, list.quads.end());
    EXPECT_EQ(step->sortingOrder, 10);
    EXPECT_EQ(step->source.x, 24.0f);
    EXPECT_EQ(step->source.y, 0.0f);
}

TEST_F(TileMapTest, OnlyCellsInsideTheViewAreDrawn) {
    const TileMap* map = LoadMap("floor100.tmx");
    // Columns 10 to 18 overlap this view; the floor is row 0.
    const Rect view{250.0f, -100.0f, 200.0f, 320.0f};
    std::set<std::pair<int, int>> expected;
    for (int c = 10; c <= 18; ++c) expected.insert({c, 0});
    EXPECT_EQ(DrawnCells(*map, GROUND, view), expected);
    EXPECT_TRUE(DrawnCells(*map, GROUND, {5000.0f, 0.0f, 300.0f, 300.0f}).empty());
    EXPECT_TRUE(DrawnCells(*map, GROUND, {0.0f, 500.0f, 300.0f, 300.0f}).empty());
}

TEST_F(TileMapTest, AFlatFloorOfFiftyTilesIsOneGroundShape) {
    const TileMap* map = LoadMap("floor50.tmx");
    ASSERT_EQ(map->GroundShapeCount(), 1);
    const auto chains = Chains();
    ASSERT_EQ(chains.size(), 1u);
    EXPECT_TRUE(chains[0]->IsLoop());
    EXPECT_EQ(chains[0]->Owner()->layer, physics::LayerIndex("Ground"));
    // The comparison above would also pass if both sides were the same negative index.
    EXPECT_GE(physics::LayerIndex("Ground"), 0);
    EXPECT_EQ(chains[0]->AttachedBody(), nullptr);
    std::vector<Vec2> points = chains[0]->Points();
    // Fifty tiles are 1200 units, so x runs from -12 to 1188. The comparison is exact: it fixes
    // the starting corner and the counter-clockwise order, and allows no extra points at the seams
    // between tiles.
    const std::vector<Vec2> corners = {{1188.0f, -12.0f}, {1188.0f, 12.0f}, {-12.0f, 12.0f},
                                          {-12.0f, -12.0f}};  // local to the map object
    EXPECT_EQ(points, corners);
}

TEST_F(TileMapTest, BuildRebuildsTheGroundShapesOnlyWhenGroundChanged) {
    TileMap* map = LoadMap("floor50.tmx");
    // The gap leaves columns 0 to 19 and 21 to 49, thus two separate shapes.
    map->ClearTile(20, 0, GROUND);
    EXPECT_EQ(map->GroundShapeCount(), 1);  // not before Build
    map->Build();
    EXPECT_EQ(map->GroundShapeCount(), 2);
    EXPECT_EQ(Chains().size(), 2u);

    // Pointers are compared, so shapes rebuilt with equal outlines would not pass as kept.
    const std::vector<ChainShape*> kept = Chains();
    map->SetTile(3, 2, ITEMS, 10);
    map->SetTile(5, 0, GROUND, 1);  // solid stays solid
    map->Build();
    EXPECT_EQ(Chains(), kept);

    map->SetTile(20, 0, GROUND, 0);
    map->Build();
    EXPECT_EQ(map->GroundShapeCount(), 1);
    EXPECT_EQ(Chains().size(), 1u);
    engine.RunFrame();  // the replaced shapes are gone at the end of the frame
    int children = 0;
    // Unlike Chains, this counts hidden and marked children as well, so it proves that the
    // replaced shapes have really left the map object.
    for (SceneObject* child : root->Children()) children += child->Get<ChainShape>() ? 1 : 0;
    EXPECT_EQ(children, 1);
}

TEST_F(TileMapTest, ACloneBuildsItsOwnShapesAndEditsItsOwnCells) {
    TileMap* map = LoadMap("floor50.tmx");
    SceneObject* copy = Clone(root);
    auto* clone = copy->Get<TileMap>();
    ASSERT_NE(clone, nullptr);
    engine.RunFrame();
    int shapes = 0;
    for (SceneObject* child : copy->Children()) shapes += child->Get<ChainShape>() ? 1 : 0;
    // One shape rules out both a clone without ground and one that holds a second set beside its
    // own.
    EXPECT_EQ(shapes, 1);
    clone->ClearTile(0, 0, GROUND);
    EXPECT_EQ(map->GetTile(0, 0, GROUND), 0);
}

}  // namespace
}  // namespace tw
