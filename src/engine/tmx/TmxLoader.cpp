/*
 * Parses a Tiled map into a TileMapData and stops at the first problem found. Load empties the
 * result and hands it to ReadMap, which fills it in a fixed order: the header first, because
 * layers fall back on its size, then the tile set, because cell ids are checked against it, then
 * the layers. Helpers return a Fault string, and callers put the name of the thing being read in
 * front where the helper leaves it out. File text comes through the ReadFile callback, with
 * ReadFromDisk as the default.
 */
#include "engine/tmx/TmxLoader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/tmx/TileDataDecoder.h"
#include "engine/tmx/TmxFormat.h"
#include "engine/api/App.h"
#include "engine/core/AssetFolder.h"
#include "engine/api/Log.h"

namespace tw {

namespace {

// Tiled keeps the flip and rotation flags in the top four bits of a gid.
constexpr std::uint32_t GID_MASK = 0x0FFFFFFFu;
// Tile ids start at 0, so -1 cannot be mistaken for a tile. Gid 0 in the file becomes this value.
constexpr int EMPTY = -1;
// Bounds that keep a broken or hostile file from asking for absurd amounts of memory; real levels
// are a few hundred tiles wide.
constexpr int MAX_MAP_SIDE = 4096;
// Also the upper bound for a tile set's margin and spacing.
constexpr int MAX_TILE_PIXELS = 1024;
constexpr int MAX_TILE_COUNT = 1 << 16;
// Limits one side of an image, not its area.
constexpr long long MAX_IMAGE_PIXELS = 1 << 20;
// Leaves room for a full tile set above the first gid: 268435455 - 65536 = 268369919, so the last
// gid is at most 268435454, which fits both the mask and an int.
constexpr int MAX_FIRST_GID = static_cast<int>(GID_MASK) - MAX_TILE_COUNT;
constexpr const char* SHARED_TILE_SET = "tiles.tsx";
// Group layers nest in the reader's own calls; Tiled maps seldom go past a few levels.
constexpr int MAX_GROUP_DEPTH = 32;
// All layers together: 8 MB of tile ids per copy of the cells, a hundred times a real level.
constexpr std::size_t MAX_MAP_CELLS = std::size_t{1} << 21;
// Counts tile layers over the whole map, those inside groups included; object layers have their
// own limit.
constexpr std::size_t MAX_TILE_LAYERS = 64;
constexpr std::size_t MAX_OBJECTS = 10000;
// A map or tile set file; a level is tens of kilobytes.
constexpr std::size_t MAX_FILE_BYTES = std::size_t{16} << 20;
// Object positions in pixels: well outside any map (4096 tiles of 1024 pixels), and still exact
// as a float.
constexpr double MAX_OBJECT_COORDINATE = 8388608.0;

using Fault = std::string;  // empty: no fault

using tmx::Format;

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

int LineOfOffset(const std::string& text, std::ptrdiff_t offset) {
    const auto end = text.begin() + std::min<std::ptrdiff_t>(offset, static_cast<std::ptrdiff_t>(text.size()));
    return 1 + static_cast<int>(std::count(text.begin(), end, '\n'));
}

/// Reads an XML file; `what` names it in the fault ("the map", "tile set 'x.tsx'").
Fault ReadXml(const TmxLoader::ReadFile& read, const std::string& path, const std::string& what,
              pugi::xml_document& doc) {
    std::string text;
    Fault f;
    // The reader's fault is the second half of a sentence ("cannot be opened ..."), so the
    // description goes in front.
    if (!read(path, text, f)) return what + " " + f;
    // load_buffer parses a copy, so the document stays valid after `text` is gone.
    const pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
    if (!result)
        return Format("%s is not valid XML (line %d: %s)", what.c_str(),
                      LineOfOffset(text, result.offset), result.description());
    return {};
}

// Opens the file at its end so that its size is known, and checked, before any memory is taken for
// the text.
bool ReadFromDisk(const std::string& path, std::string& text, std::string& fault) {
    // A folder opens as a stream of absurd length; name it instead of allocating that.
    std::error_code ec;
    // A missing path passes this test and gets its own fault from the open below.
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)) {
        fault = "is not a file (a folder?); name the file itself";
        return false;
    }
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        fault = "cannot be opened (missing or unreadable file)";
        return false;
    }
    // tellg gives -1 on failure; without the floor of 0 the unsigned cast below would turn that
    // into an enormous size.
    const std::streamoff size = std::max<std::streamoff>(in.tellg(), 0);
    if (static_cast<unsigned long long>(size) > MAX_FILE_BYTES) {
        fault = Format("is %lld bytes; map and tile set files are at most %zu MB", static_cast<long long>(size),
                       MAX_FILE_BYTES >> 20);
        return false;
    }
    text.assign(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    // A short read sets the fail state, so a file that shrank after it was measured is a fault and
    // not text padded with zeros.
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        fault = "cannot be read";
        return false;
    }
    return true;
}

// Adds to `out` without clearing it. When a name occurs twice, the later property wins.
void ReadProperties(const pugi::xml_node& owner, std::map<std::string, std::string>& out) {
    for (pugi::xml_node p : owner.child("properties").children("property")) {
        // An empty value attribute still counts as present. Without the attribute the element's
        // own text is used, which is where Tiled puts multi-line strings.
        const pugi::xml_attribute value = p.attribute("value");
        out[p.attribute("name").as_string()] = value ? value.as_string() : p.child_value();
    }
}

/// The tile's class: `class` since Tiled 1.9, `type` before.
std::string ClassOf(const pugi::xml_node& node) {
    // Presence decides, not content: class="" gives an empty class even when `type` is set.
    const pugi::xml_attribute c = node.attribute("class");
    return c ? c.as_string() : node.attribute("type").as_string();
}

bool InRange(long long v, long long lo, long long hi) { return v >= lo && v <= hi; }

/// Tiles per row and in all of an image, for tile sets that do not say (old Tiled files).
long long TilesAlong(const pugi::xml_attribute& imageSize, const TileSetInfo& info, int tileSize) {
    // A missing size reads as 0 and leads to a result below 1, which the caller's range check
    // refuses.
    const long long pixels = std::clamp<long long>(imageSize.as_llong(), 0, MAX_IMAGE_PIXELS);
    // The last tile has no spacing after it, so adding one spacing makes each tile cost size +
    // spacing. With 256 pixels, margin 1, spacing 2 and 16-pixel tiles: (256 - 2 + 2) / 18 = 14.
    // The tile size must already be known to be at least 1, or this could divide by zero.
    return (pixels - 2LL * info.margin + info.spacing) / (tileSize + info.spacing);
}

// Reads the part that embedded and external tile sets share; firstGid and source are left to the
// caller. The faults start with a verb so that the caller can name the set in front.
Fault ReadTileSetBody(const pugi::xml_node& ts, TileSetInfo& info) {
    info.name = ts.attribute("name").as_string();
    info.tileWidth = ts.attribute("tilewidth").as_int();
    info.tileHeight = ts.attribute("tileheight").as_int();
    info.margin = ts.attribute("margin").as_int();
    info.spacing = ts.attribute("spacing").as_int();
    if (!InRange(info.tileWidth, 1, MAX_TILE_PIXELS) || !InRange(info.tileHeight, 1, MAX_TILE_PIXELS))
        return Format("has tiles of %dx%d pixels; tiles are 1 to %d pixels wide and high",
                      info.tileWidth, info.tileHeight, MAX_TILE_PIXELS);
    if (!InRange(info.margin, 0, MAX_TILE_PIXELS) || !InRange(info.spacing, 0, MAX_TILE_PIXELS))
        return Format("has a margin or spacing outside 0 to %d pixels", MAX_TILE_PIXELS);
    const pugi::xml_node image = ts.child("image");
    info.imagePath = image.attribute("source").as_string();
    long long columns = ts.attribute("columns").as_llong();
    // Needs the checked tile width, margin and spacing, so it must stay below those tests.
    if (columns <= 0) columns = TilesAlong(image.attribute("width"), info, info.tileWidth);
    // Checked before it multiplies anything.
    if (!InRange(columns, 1, MAX_TILE_COUNT))
        return Format("has %lld columns; a tile set has 1 to %d columns", columns, MAX_TILE_COUNT);
    long long count = ts.attribute("tilecount").as_llong();
    // Whole rows times columns: 16 columns and a 128-pixel image with 16-pixel tiles, no margin or
    // spacing, give 16 * 8 = 128. Both factors are bounded by now, so the product fits in 64 bits.
    if (count <= 0) count = columns * TilesAlong(image.attribute("height"), info, info.tileHeight);
    if (!InRange(count, 1, MAX_TILE_COUNT))
        return Format("has %lld tiles in %lld columns; a tile set has 1 to %d tiles", count, columns,
                      MAX_TILE_COUNT);
    info.tileCount = static_cast<int>(count);
    info.columns = static_cast<int>(columns);
    // One empty entry per tile, so that a class can be looked up by tile id even for tiles the
    // file does not list.
    info.classes.assign(static_cast<std::size_t>(info.tileCount), std::string());
    for (pugi::xml_node tile : ts.children("tile")) {
        // A missing id becomes -1 and is refused by the range check, which also guards the index
        // into `classes`.
        const int id = tile.attribute("id").as_int(-1);
        if (id < 0 || id >= info.tileCount)
            return Format("names tile %d but has only %d tiles", id, info.tileCount);
        info.classes[static_cast<std::size_t>(id)] = ClassOf(tile);
    }
    return {};
}

// Finds the map's single tile set and reads it from the map itself or from its own file.
// `info.source` ends up as the path actually read, and stays empty for an embedded set.
Fault ReadTileSet(const TmxLoader::ReadFile& read, const pugi::xml_node& map, const std::filesystem::path& mapDir,
                  TileSetInfo& info) {
    const auto sets = map.children("tileset");
    const auto count = std::distance(sets.begin(), sets.end());
    if (count == 0) return "the map has no tile set; add the shared tile set tiles.tsx";
    if (count > 1)
        return Format("the map uses %d tile sets; a level uses exactly one (the shared tiles.tsx)",
                      static_cast<int>(count));
    const pugi::xml_node ref = map.child("tileset");
    // A missing firstgid reads as 0, which is refused because gid 0 stands for an empty cell.
    info.firstGid = ref.attribute("firstgid").as_int(0);
    if (!InRange(info.firstGid, 1, MAX_FIRST_GID)) return "the map has a tile set without a valid firstgid";
    const std::string source = ref.attribute("source").as_string();
    if (source.empty()) {
        const Fault f = ReadTileSetBody(ref, info);
        return f.empty() ? f : "embedded tile set " + f;
    }
    // The path is relative to the map's folder, not the working directory; an absolute one
    // replaces the folder. "maps/a" with "../tiles.tsx" becomes "maps/tiles.tsx", worked out on
    // the text alone.
    info.source = (mapDir / source).lexically_normal().string();
    // A map saved away from the game's folders still names the shared set by its relative path;
    // it then plays with the game's own.
    std::error_code missing;
    // This asks the disk even when `read` takes its text from elsewhere, so a custom reader can be
    // handed the path of the shared set.
    if (!std::filesystem::exists(info.source, missing) &&
        std::filesystem::path(source).filename() == SHARED_TILE_SET) {
        const std::string assets = App::AssetFolder().empty() ? FindAssetFolder() : App::AssetFolder();
        const std::filesystem::path shared = std::filesystem::path(assets) / "tiles" / SHARED_TILE_SET;
        // If the shared set is missing too, the map's own path stays and is the one named in the
        // fault.
        if (std::filesystem::exists(shared, missing)) info.source = shared.string();
    }
    pugi::xml_document doc;
    const std::string what = "tile set " + Quoted(info.source);
    Fault f = ReadXml(read, info.source, what, doc);
    if (!f.empty()) return f;
    const pugi::xml_node ts = doc.child("tileset");
    if (!ts) return what + " is not a Tiled tile set (no <tileset> element)";
    f = ReadTileSetBody(ts, info);
    return f.empty() ? f : what + " " + f;
}

/// The layer's global ids in file order (top row first).
Fault ReadGids(const pugi::xml_node& data, std::size_t count, std::vector<std::uint32_t>& gids) {
    if (!data) return "has no <data>";
    if (data.child("chunk")) return "is stored in chunks (infinite map); turn off Infinite";
    const std::string encoding = data.attribute("encoding").as_string();
    // On success `gids` must hold exactly `count` entries, because ReadTileLayer works out a
    // cell's position from its index alone.
    if (encoding.empty()) {  // the old XML form: one <tile gid="..."/> per cell
        gids.clear();
        // A <tile> without a gid reads as 0, an empty cell.
        for (pugi::xml_node t : data.children("tile")) gids.push_back(t.attribute("gid").as_uint());
        if (gids.size() != count)
            return Format("holds %zu tiles but has %zu cells", gids.size(), count);
        return {};
    }
    return TileDataDecoder::Decode(encoding, data.attribute("compression").as_string(),
                                   data.child_value(), count, gids);
}

// Reads one layer and appends it to the map only after each of its cells has passed. `cells` is
// the running total for the whole map, so the caller must pass the same counter for each layer.
Fault ReadTileLayer(const pugi::xml_node& node, TileMapData& map, std::size_t& cells) {
    TileLayer layer;
    layer.info.name = node.attribute("name").as_string();
    layer.info.width = node.attribute("width").as_int(map.width);
    layer.info.height = node.attribute("height").as_int(map.height);
    layer.visible = node.attribute("visible").as_int(1) != 0;
    const std::string what = "layer " + Quoted(layer.info.name) + ": ";
    const double opacity = node.attribute("opacity").as_double(1.0);
    // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
    if (!(opacity >= 0.0 && opacity <= 1.0))
        return what + Format("has opacity %s; opacity is 0 to 1", node.attribute("opacity").as_string());
    layer.opacity = static_cast<float>(opacity);
    if (!InRange(layer.info.width, 1, MAX_MAP_SIDE) || !InRange(layer.info.height, 1, MAX_MAP_SIDE))
        return what + Format("is %dx%d tiles; layers are 1 to %d tiles wide and high",
                             layer.info.width, layer.info.height, MAX_MAP_SIDE);
    if (map.layers.size() >= MAX_TILE_LAYERS)
        return what + Format("is one tile layer too many; a map has at most %zu", MAX_TILE_LAYERS);
    const int w = layer.info.width;
    const int h = layer.info.height;
    // Counted before anything is decoded: the data may be a small zlib stream of a huge layer.
    cells += static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    // Sides of at most 4096 add no more than 2^24 to a total that was within the limit, so the sum
    // cannot wrap. Past this test w * h also fits in an int.
    if (cells > MAX_MAP_CELLS)
        return what + Format("brings the map's layers to %zu cells in all; a map holds at most %zu (make the "
                             "map smaller or use fewer layers)", cells, MAX_MAP_CELLS);
    std::vector<std::uint32_t> gids;
    const Fault f = ReadGids(node.child("data"), static_cast<std::size_t>(w * h), gids);
    if (!f.empty()) return what + f;
    const TileSetInfo& ts = map.tileSet;
    // Starts out empty, so the loop writes just the cells that hold a tile.
    layer.cells.assign(gids.size(), EMPTY);
    for (std::size_t i = 0; i < gids.size(); ++i) {
        // Drops the flag bits: 0x80000005 becomes 5, so a flipped tile loads as the plain one.
        const std::uint32_t gid = gids[i] & GID_MASK;
        if (gid == 0) continue;
        // Signed 64-bit arithmetic makes a gid below firstGid negative instead of wrapping round.
        // With firstGid 1, gid 5 is tile 4.
        const long long id = static_cast<long long>(gid) - ts.firstGid;
        const int column = static_cast<int>(i) % w;
        const int tiledRow = static_cast<int>(i) / w;
        if (id < 0 || id >= ts.tileCount)
            return what + Format("gid %u at Tiled cell (%d, %d) is outside the tile set "
                                 "(gids %d to %d)", gid, column, tiledRow, ts.firstGid,
                                 ts.firstGid + ts.tileCount - 1);
        // Turns the rows upside down. In a layer 10 wide and 5 high, index 12 is column 2 of Tiled
        // row 1 and goes to (5 - 1 - 1) * 10 + 2 = 32.
        layer.cells[static_cast<std::size_t>((h - 1 - tiledRow) * w + column)] = static_cast<int>(id);
    }
    map.layers.push_back(std::move(layer));
    return {};
}

/// A pixel coordinate of an object, checked while it is still a double.
Fault ReadCoordinate(const pugi::xml_node& o, const char* axis, float& out) {
    // A missing coordinate reads as 0. The negated test below refuses NaN too.
    const double v = o.attribute(axis).as_double();
    if (!(v >= -MAX_OBJECT_COORDINATE && v <= MAX_OBJECT_COORDINATE))
        return Format("object '%s' has %s = %s; objects lie within %.0f pixels of the map",
                      o.attribute("name").as_string(), axis, o.attribute(axis).as_string(), MAX_OBJECT_COORDINATE);
    out = static_cast<float>(v);
    return {};
}

// Objects of different groups share one list in file order; the group's own name is not kept.
Fault ReadObjectGroup(const pugi::xml_node& group, TileMapData& map) {
    for (pugi::xml_node o : group.children("object")) {
        if (map.objects.size() >= MAX_OBJECTS)
            return Format("the map has more than %zu objects", MAX_OBJECTS);
        TileMapObject obj;
        obj.name = o.attribute("name").as_string();
        obj.className = ClassOf(o);
        Fault f = ReadCoordinate(o, "x", obj.x);
        // Skipped when x failed, so that the first fault is the one reported.
        if (f.empty()) f = ReadCoordinate(o, "y", obj.y);
        if (!f.empty()) return f;
        // An empty <point/> child is how Tiled marks a point object.
        obj.isPoint = static_cast<bool>(o.child("point"));
        ReadProperties(o, obj.properties);
        map.objects.push_back(std::move(obj));
    }
    return {};
}

// Walks the elements in file order and enters a group where it stands, which flattens the nesting.
// A group's own attributes, such as visibility or opacity, are not passed on to its layers.
Fault ReadLayers(const pugi::xml_node& parent, TileMapData& map, std::size_t& cells, int depth) {
    for (pugi::xml_node node : parent.children()) {
        // Elements of other kinds, such as <properties> or <tileset>, leave the fault empty and
        // are passed over.
        const std::string kind = node.name();
        Fault f;
        if (kind == "layer") {
            f = ReadTileLayer(node, map, cells);
        } else if (kind == "objectgroup") {
            f = ReadObjectGroup(node, map);
        } else if (kind == "group") {
            // The map's direct children have depth 0, so 32 nested groups are read and the 33rd is
            // refused.
            if (depth >= MAX_GROUP_DEPTH)
                return Format("group layers are nested more than %d deep; flatten the groups in Tiled",
                              MAX_GROUP_DEPTH);
            f = ReadLayers(node, map, cells, depth + 1);
        }
        if (!f.empty()) return f;
    }
    return {};
}

Fault ReadMapHeader(const pugi::xml_node& map, TileMapData& out) {
    // A map that does not state its orientation counts as orthogonal.
    const std::string orientation = map.attribute("orientation").as_string("orthogonal");
    if (orientation != "orthogonal")
        return "the map has orientation " + Quoted(orientation) + "; levels are orthogonal maps";
    if (map.attribute("infinite").as_int(0) != 0)
        return "the map is infinite; turn off Infinite in the map properties";
    // Missing sizes read as 0 and fall to the range checks below.
    out.width = map.attribute("width").as_int();
    out.height = map.attribute("height").as_int();
    out.tileWidth = map.attribute("tilewidth").as_int();
    out.tileHeight = map.attribute("tileheight").as_int();
    if (!InRange(out.width, 1, MAX_MAP_SIDE) || !InRange(out.height, 1, MAX_MAP_SIDE))
        return Format("the map is %dx%d tiles; maps are 1 to %d tiles wide and high", out.width,
                      out.height, MAX_MAP_SIDE);
    if (!InRange(out.tileWidth, 1, MAX_TILE_PIXELS) || !InRange(out.tileHeight, 1, MAX_TILE_PIXELS))
        return Format("the map has tiles of %dx%d pixels; tiles are 1 to %d pixels", out.tileWidth,
                      out.tileHeight, MAX_TILE_PIXELS);
    return {};
}

Fault ReadMap(const TmxLoader::ReadFile& read, const std::string& tmxPath, TileMapData& out) {
    pugi::xml_document doc;
    Fault f = ReadXml(read, tmxPath, "the file", doc);
    if (!f.empty()) return f;
    const pugi::xml_node map = doc.child("map");
    if (!map) return "the file is not a Tiled map (no <map> element)";
    f = ReadMapHeader(map, out);
    if (!f.empty()) return f;
    ReadProperties(map, out.properties);
    f = ReadTileSet(read, map, std::filesystem::path(tmxPath).parent_path(), out.tileSet);
    if (!f.empty()) return f;
    if (out.tileSet.tileWidth != out.tileWidth || out.tileSet.tileHeight != out.tileHeight)
        return Format("the map has %dx%d tiles but its tile set has %dx%d", out.tileWidth, out.tileHeight,
                      out.tileSet.tileWidth, out.tileSet.tileHeight);
    // Shared by the whole recursion, so layers inside groups count towards the same limit.
    std::size_t cells = 0;
    f = ReadLayers(map, out, cells, 0);
    if (!f.empty()) return f;
    // A map with nothing but object layers is refused.
    if (out.layers.empty()) return "the map has no tile layer";
    return {};
}

}  // namespace

bool TmxLoader::Load(const std::string& tmxPath, TileMapData& out, std::string* fault) {
    return Load(tmxPath, out, ReadFromDisk, fault);
}

// Starting from a fresh TileMapData keeps an earlier map from mixing in. After a fault `out` holds
// whatever was read up to that point, so use it only when this returns true.
bool TmxLoader::Load(const std::string& tmxPath, TileMapData& out, const ReadFile& read, std::string* fault) {
    out = TileMapData();
    out.path = tmxPath;
    const Fault f = ReadMap(read, tmxPath, out);
    if (!f.empty()) {
        if (fault) *fault = f;
        else LogError("Tile map %s: %s", tmxPath.c_str(), f.c_str());
        return false;
    }
    // New layers arrive with an empty `drawn`; this fills it once the whole map has loaded.
    out.ResetDrawn();
    return true;
}

}  // namespace tw
