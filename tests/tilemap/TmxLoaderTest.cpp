// Reading Tiled maps: orientation of rows, empty cells, tile classes, layer formats, properties,
// point objects, files re-saved by the Tiled editor, and one clear line for each bad input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TileMapFixtures.h"
#include "engine/tmx/TileMapData.h"
#include "engine/tmx/TmxLoader.h"
#include "engine/api/TileMap.h"

namespace tw {
namespace {

using testing_tilemap::Fixture;
using testing_tilemap::LineCount;
using testing_tilemap::Stderr;

// Loads fixture maps and compares what they report with the values known for each file. Loaded
// yields a map outside any scene, so its positions are those of an object at the origin. The CSV
// probe map is the reference: its cells, tile classes and objects are pinned one by one, and the
// format test then holds the other encodings against it. The failure tests capture stderr to check
// the message, and also check what a failed load leaves in the map.
constexpr int ITEMS = 1;

// A failed load is reported with the file name but does not stop the test; the caller then gets a
// map without the file's content.
TileMap Loaded(const std::string& name) {
    TileMap map;
    EXPECT_TRUE(map.Load(Fixture(name))) << name;
    return map;
}

TEST(TmxLoader, FlipsRowsSoThatRowZeroIsTheBottomRow) {
    const TileMap map = Loaded("probe_csv.tmx");
    ASSERT_EQ(map.Width(), 6);
    ASSERT_EQ(map.Height(), 4);
    struct Cell { int x, y, layer, id; };
    // Tiled counts rows from the top, so on this map of four rows y is 3 minus the Tiled row:
    // Tiled row 2 is y 1. The flipped cell must read as plain id 10, which means the flip bits
    // stored in its gid are stripped before the id is worked out.
    const std::vector<Cell> cells = {
        {0, 0, 0, 0},      // Tiled's bottom row is the ground
        {5, 0, 0, 0},
        {5, 1, 0, 1},      // Tiled row 2
        {0, 3, ITEMS, 10}, // Tiled's top row
        {5, 3, ITEMS, 11},
        {2, 1, ITEMS, 3},
        {1, 2, ITEMS, 10}, // saved with the horizontal flip flag
    };
    for (const Cell& c : cells)
        EXPECT_EQ(map.GetTile(c.x, c.y, c.layer), c.id) << c.x << "," << c.y << " layer " << c.layer;
}

TEST(TmxLoader, EmptyAndOutsideCellsReadMinusOne) {
    const TileMap map = Loaded("probe_csv.tmx");
    struct Cell { int x, y, layer; };
    // The map has layers 0 to 2, so layer 2 is a real layer with an empty cell while 3 is the
    // first index without one. Empty and outside cells give the same -1, so a caller cannot tell
    // them apart by GetTile.
    const std::vector<Cell> cells = {
        {0, 1, 0}, {3, 3, ITEMS}, {0, 0, 2},          // empty
        {-1, 0, 0}, {6, 0, 0}, {0, -1, 0}, {0, 4, 0}, // outside the map
        {0, 0, 3}, {0, 0, -1},                        // no such layer
    };
    for (const Cell& c : cells)
        EXPECT_EQ(map.GetTile(c.x, c.y, c.layer), -1) << c.x << "," << c.y << " layer " << c.layer;
}

TEST(TmxLoader, TileClassesFromTypeAndClassAttributesAreInfoStrings) {
    const TileMap map = Loaded("probe_csv.tmx");
    EXPECT_EQ(map.GetTileInfoString(10), "CoinNormal");   // Tiled 1.8: type=
    EXPECT_EQ(map.GetTileInfoString(11), "ItemStar");     // Tiled 1.9+: class=
    EXPECT_EQ(map.GetTileInfoString(3), "Goal");
    EXPECT_EQ(map.GetTileInfoString(0), "");              // a tile without a class
    // The -1 that GetTile gives for an empty cell can be passed straight in and yields no class.
    EXPECT_EQ(map.GetTileInfoString(-1), "");
    EXPECT_EQ(map.GetTileInfoString(20), "");             // past the tile set
}

TEST(TmxLoader, LayersPropertiesAndPointObjects) {
    const TileMap map = Loaded("probe_csv.tmx");
    ASSERT_EQ(map.LayerCount(), 3);
    EXPECT_EQ(map.layer(0).name, "Ground");
    EXPECT_EQ(map.layer(1).name, "Items");
    EXPECT_EQ(map.layer(2).width, 6);
    EXPECT_EQ(map.layer(2).height, 4);
    // An index past the last layer gives an empty layer rather than a failure.
    EXPECT_EQ(map.layer(7).width, 0);
    EXPECT_EQ(map.TileSize(), Vec2(24.0f, 24.0f));
    EXPECT_EQ(map.GetProperty("durationInSeconds"), "90");
    EXPECT_EQ(map.GetProperty("absent"), "");
    Vec2 spawn;
    ASSERT_TRUE(map.GetPointObject("Spawn", spawn));
    // Unattached, the map object sits at the origin: Tiled (36, 60) on a 96-pixel-high map.
    EXPECT_EQ(spawn, Vec2(36.0f - 12.0f, 96.0f - 60.0f - 12.0f));
    EXPECT_FALSE(map.GetPointObject("Nobody", spawn));
}

/// Every cell of every layer, as the game sees it.
std::vector<int> AllCells(const TileMap& map) {
    // Ordered by layer, then row from the bottom, then column, so two maps of the same size give
    // equal vectors only when every cell agrees.
    std::vector<int> out;
    for (int l = 0; l < map.LayerCount(); ++l)
        for (int y = 0; y < map.Height(); ++y)
            for (int x = 0; x < map.Width(); ++x) out.push_back(map.GetTile(x, y, l));
    return out;
}

TEST(TmxLoader, EveryLayerFormatAndTiledResavedFilesReadTheSameAsCsv) {
    const TileMap reference = Loaded("probe_csv.tmx");
    Vec2 refSpawn;
    reference.GetPointObject("Spawn", refSpawn);
    for (const char* name : {"probe_base64.tmx", "probe_zlib.tmx", "probe_gzip.tmx", "probe_xml.tmx",
                             "tiled/probe_csv.tmx", "tiled/probe_zlib_embedded.tmx"}) {
        // Adds the file name to failures in this loop, since the expectations themselves do not
        // print it.
        SCOPED_TRACE(name);
        const TileMap map = Loaded(name);
        EXPECT_EQ(AllCells(map), AllCells(reference));
        EXPECT_EQ(map.GetProperty("durationInSeconds"), "90");
        EXPECT_EQ(map.GetTileInfoString(11), "ItemStar");
        Vec2 spawn;
        EXPECT_TRUE(map.GetPointObject("Spawn", spawn));
        EXPECT_EQ(spawn, refSpawn);
    }
}

TEST(TmxLoader, TileSetSourceIsResolvedRelativeToTheMap) {
    // Goes to the loader directly, because the resolved path is read from the data it fills.
    TileMapData data;
    ASSERT_TRUE(TmxLoader::Load(Fixture("tiled/probe_csv.tmx"), data));
    // The map lies in the tiled folder, and the tile set is expected beside it. A path taken from
    // the working directory would not match.
    EXPECT_EQ(data.tileSet.source, Fixture("tiled/mini.tsx"));
    EXPECT_EQ(data.tileSet.columns, 10);
    EXPECT_EQ(data.tileSet.tileCount, 20);
}

TEST(TmxLoader, TheSharedTileSetNamesTheWholeVocabulary) {
    const TileMap map = Loaded("shared_tileset.tmx");
    std::vector<std::string> names;
    // Tiles without a class add empty strings, which do no harm to the search below.
    for (int id = 0; id < 100; ++id) names.push_back(map.GetTileInfoString(id));
    const char* vocabulary[] = {
        "CoinNormal", "CoinTube", "CoinExtra", "ItemDead_00", "ItemDead_01", "ItemDead_02",
        "ItemDeadByTimeOver", "TubeInOut", "TubeExit", "TubeChangeDirection", "PassThroughPlatform",
        "ItemStar", "ItemX2", "ItemMagnet", "Goal", "Wave", "Lava"};
    for (const char* word : vocabulary)
        EXPECT_NE(std::find(names.begin(), names.end(), word), names.end()) << word;
    // The collected star replaces a star: a tile of its own, with no action of its own.
    EXPECT_EQ(map.GetTileInfoString(76), "");
    EXPECT_NE(map.GetTileInfoString(60), "");
}

// The fault is searched for as a part of the error line, so the text around it may change but
// these words may not.
struct BadInput {
    const char* file;
    const char* fault;  // what the one error line must say
};

TEST(TmxLoader, EachBadInputGivesOneLineNamingTheFileAndTheFault) {
    // The messages carry the numbers needed to find the fault: 24 cells are the 6 by 4 grid, and
    // the cell of a bad gid is given in Tiled's own coordinates, not in flipped rows.
    const std::vector<BadInput> cases = {
        {"no_such_map.tmx", "cannot be opened"},
        {"bad_xml.tmx", "is not valid XML (line 14: Start-end tags mismatch)"},
        {"bad_encoding.tmx", "layer 'Ground': unknown layer encoding 'hex'"},
        {"bad_compression.tmx", "layer 'Ground': unknown layer compression 'zstd'"},
        {"bad_zlib.tmx", "layer 'Ground': compressed layer data is corrupt"},
        {"bad_csv_count.tmx", "layer 'Ground': CSV data holds 23 tiles but the layer has 24 cells"},
        {"missing_tileset.tmx", "nowhere.tsx' cannot be opened"},
        {"no_tileset.tmx", "the map has no tile set"},
        {"no_layers.tmx", "the map has no tile layer"},
        {"gid_outside.tmx", "gid 200 at Tiled cell (2, 1) is outside the tile set (gids 1 to 20)"},
        {"infinite.tmx", "the map is infinite"},
        {"too_large.tmx", "the map is 100000x4 tiles; maps are 1 to 4096 tiles wide and high"},
    };
    for (const BadInput& c : cases) {
        SCOPED_TRACE(c.file);
        TileMap map;
        // Starts as true so that only a false from Load itself can satisfy the check below.
        bool ok = true;
        const std::string err = Stderr([&] { ok = map.Load(Fixture(c.file)); });
        EXPECT_FALSE(ok);
        EXPECT_EQ(LineCount(err), 1) << err;
        // The map's path is required even when the fault lies in another file: for
        // missing_tileset.tmx the line must name both the map and the tile set.
        EXPECT_NE(err.find(Fixture(c.file)), std::string::npos) << err;
        EXPECT_NE(err.find(c.fault), std::string::npos) << err;
        // The map was new, so nothing read before the fault may remain in it.
        EXPECT_EQ(map.LayerCount(), 0);
    }
}

TEST(TmxLoader, AFailedLoadKeepsTheMapThatWasLoaded) {
    TileMap map = Loaded("probe_csv.tmx");
    // The capture only keeps the expected error line out of the test output; its text is dropped.
    // The fault sits in a layer, so Load must not touch the current map before the new one has
    // been read in full.
    Stderr([&] { EXPECT_FALSE(map.Load(Fixture("bad_encoding.tmx"))); });
    EXPECT_EQ(map.GetTile(2, 1, ITEMS), 3);
}

}  // namespace
}  // namespace tw
