// Maps made to hurt the loader: nesting that would overflow the stack, layers that decode to
// gigabytes from a small file, ground that would take the physics world ages to build, numbers
// no float or int can hold. Each is refused with one line naming the file and what to do; the
// same map just inside each limit loads.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TileMapFixtures.h"
#include "engine/api/TileMap.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using testing_tilemap::Fixture;
using testing_tilemap::LineCount;
using testing_tilemap::Stderr;

// Standard Base64: three bytes become four characters of six bits each, and a remainder is padded
// with '='. The single byte 'M' (0x4D) gives 0x4D0000, whose top two groups are 19 and 16, so
// "TQ=="; "Ma" gives "TWE=".
std::string Base64(const std::string& bytes) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap round for inputs shorter than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        // The casts stop bytes of 0x80 and above from being sign-extended where char is signed,
        // which would set the bits of the neighbouring bytes.
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
        for (int k = 18; k >= 0; k -= 6) out += alphabet[v >> k & 63];
    }
    if (i + 1 == bytes.size()) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        out += alphabet[v >> 18 & 63];
        out += alphabet[v >> 12 & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8;
        for (int k = 18; k >= 6; k -= 6) out += alphabet[v >> k & 63];
        out += "=";
    }
    return out;
}

/// A zlib layer of empty cells, compressed as Tiled does: a few kilobytes for millions of cells.
std::string EmptyZlibLayer(const std::string& name, int w, int h) {
    z_stream zs{};
    deflateInit(&zs, Z_BEST_COMPRESSION);
    const std::vector<unsigned char> zeros(1 << 20, 0);
    std::string packed;
    std::vector<unsigned char> chunk(1 << 16);
    // Four bytes per cell, so 4096 x 4096 cells are 64 MB once unpacked. They are fed as 64 passes
    // over the same 1 MB block of zeros, so the test never holds the whole layer.
    std::size_t left = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    int flush = Z_NO_FLUSH;
    do {
        const std::size_t n = std::min(left, zeros.size());
        // next_in may be declared non-const, but deflate only reads from it.
        zs.next_in = const_cast<unsigned char*>(zeros.data());
        zs.avail_in = static_cast<uInt>(n);
        left -= n;
        // The last block must carry Z_FINISH, or the stream would lack its end; the same value
        // ends the outer loop.
        flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        // A completely filled chunk may mean that more output is waiting, so deflate is called
        // again until it leaves room to spare.
        do {
            zs.next_out = chunk.data();
            zs.avail_out = static_cast<uInt>(chunk.size());
            deflate(&zs, flush);
            packed.append(reinterpret_cast<const char*>(chunk.data()), chunk.size() - zs.avail_out);
        } while (zs.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&zs);
    return " <layer name=\"" + name + "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
           "\"><data encoding=\"base64\" compression=\"zlib\">" + Base64(packed) + "</data></layer>\n";
}

// Writes solid cells as 1, the first tile of a set with firstgid 1, and the others as 0, which is
// empty. The callback gets the column and the row in file order, top row first. Whatever is in
// extra goes inside the layer tag as it stands, so it needs its own leading space.
std::string CsvLayer(const std::string& name, int w, int h, bool (*solid)(int, int), const std::string& extra = "") {
    std::string out = " <layer name=\"" + name + "\" width=\"" + std::to_string(w) + "\" height=\"" +
                      std::to_string(h) + "\"" + extra + "><data encoding=\"csv\">";
    // A comma follows each cell except the very last, also across row ends: a 4 x 2 Floor is
    // 1,1,1,1,0,0,0,0.
    for (int t = 0; t < h; ++t)
        for (int c = 0; c < w; ++c) out += std::string(solid(c, t) ? "1" : "0") + (c + 1 < w || t + 1 < h ? "," : "");
    return out + "</data></layer>\n";
}

// The worst case for outlines: solid cells meet only at corners, so none merge and each costs four
// corners. At 182 x 182 that is 16562 cells and 66248 corners, over the cap of 65536; at 181 x 181
// it is 16381 cells and 65524 corners, just under.
bool Checkered(int x, int y) { return (x + y) % 2 == 0; }
bool Floor(int, int y) { return y == 0; }

/// A 4 x 2 map with one ground layer, the given tile set and what comes after the layer.
std::string Map(const std::string& body, const std::string& tileset = "", int w = 4, int h = 2) {
    // Without a tile set of its own the map refers to mini.tsx through its fixture path, because
    // the map itself is written to a temporary folder where no tile set lies beside it.
    return "<?xml version=\"1.0\"?>\n<map orientation=\"orthogonal\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\" tilewidth=\"24\" tileheight=\"24\">\n" +
           (tileset.empty() ? " <tileset firstgid=\"1\" source=\"" + Fixture("mini.tsx") + "\"/>\n" : tileset) + body +
           "</map>\n";
}

// Wraps a valid ground layer in depth groups, so at 32 the map loads and at 33 the nesting alone
// is at fault.
std::string Nested(int depth) {
    std::string open;
    std::string close;
    for (int i = 0; i < depth; ++i) {
        open += "<group>";
        close += "</group>";
    }
    return open + CsvLayer("Ground", 4, 2, Floor) + close;
}

// Layers are named L0, L1 and so on, which lets a test check which one the loader stopped at.
std::string Layers(int count, int w, int h) {
    std::string out;
    for (int i = 0; i < count; ++i) out += EmptyZlibLayer("L" + std::to_string(i), w, h);
    return out;
}

// The coordinates are text and not numbers, so values such as nan, -inf or 1e300 reach the file
// exactly as written.
std::string WithObject(const std::string& x, const std::string& y) {
    return CsvLayer("Ground", 4, 2, Floor) + " <objectgroup><object name=\"Spawn\" x=\"" + x + "\" y=\"" + y +
           "\"><point/></object></objectgroup>\n";
}

// The 240 x 48 image holds 10 x 2 tiles of 24 pixels, the 20 that a caller may give as tilecount.
// Columns and tile count come from the caller, so they can contradict the image.
std::string EmbeddedTileSet(const std::string& attributes) {
    return " <tileset firstgid=\"1\" name=\"t\" tilewidth=\"24\" tileheight=\"24\" " + attributes +
           "><image source=\"mini.png\" width=\"240\" height=\"48\"/></tileset>\n";
}

class HostileMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the XXXXXX in place, so it needs a writable buffer, and pattern holds
        // the real folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "tapway-hostile-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (folder / name).string();
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the caller loads it. Truncating lets each case reuse the same file name.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return path;
    }

    fs::path folder;
};

TEST_F(HostileMapTest, EachIsRefusedWithOneLineNamingTheFileAndTheLimit) {
    struct Case {
        const char* name;
        std::string text;
        const char* fault;
    };
    // The faults pin where loading stops as well as why. The cell cap is checked as layers add up:
    // one layer of 4096 x 4096 is 16777216 cells, so L0 is already refused, while two of 1024 x
    // 1024 make exactly 2097152 and one more cell breaks the cap. A column count too large for 64
    // bits is reported as 2^63 - 1 instead of wrapping.
    const std::vector<Case> cases = {
        {"groups nested 20000 deep", Map(Nested(20000)), "group layers are nested more than 32 deep; flatten"},
        {"groups nested 33 deep", Map(Nested(33)), "nested more than 32 deep"},
        {"three 64 MB layers", Map(Layers(3, 4096, 4096)),
         "layer 'L0': brings the map's layers to 16777216 cells in all; a map holds at most 2097152"},
        {"one cell past the cap", Map(Layers(2, 1024, 1024) + EmptyZlibLayer("one more", 1, 1)),
         "layer 'one more': brings the map's layers to 2097153 cells"},
        {"65 tile layers", Map(Layers(65, 1, 1)), "layer 'L64': is one tile layer too many; a map has at most 64"},
        {"checkerboard past the corner cap", Map(CsvLayer("Ground", 182, 182, Checkered), "", 182, 182),
         "the ground layer's outline has more than 65536 corners; merge the ground"},
        {"object at x = nan", Map(WithObject("nan", "0")), "object 'Spawn' has x = nan; objects lie within"},
        {"object at y = -inf", Map(WithObject("0", "-inf")), "object 'Spawn' has y = -inf"},
        {"object at x = 1e30", Map(WithObject("1e30", "0")), "object 'Spawn' has x = 1e30"},
        {"object at 1e300, beyond a float", Map(WithObject("0", "1e300")), "object 'Spawn' has y = 1e300"},
        {"opacity not a number", Map(CsvLayer("Ground", 4, 2, Floor, " opacity=\"nan\"")),
         "layer 'Ground': has opacity nan; opacity is 0 to 1"},
        {"opacity 2", Map(CsvLayer("Ground", 4, 2, Floor, " opacity=\"2\"")), "has opacity 2"},
        {"2^63-1 columns and no tile count",
         Map(CsvLayer("Ground", 4, 2, Floor), EmbeddedTileSet("columns=\"9223372036854775807\"")),
         "embedded tile set has 9223372036854775807 columns; a tile set has 1 to 65536 columns"},
        {"columns past 2^63", Map(CsvLayer("Ground", 4, 2, Floor), EmbeddedTileSet("columns=\"99999999999999999999\"")),
         "has 9223372036854775807 columns"},
        {"file of 17 MB", Map(CsvLayer("Ground", 4, 2, Floor) + "<!--" + std::string(17 << 20, ' ') + "-->"),
         "bytes; map and tile set files are at most 16 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write("map.tmx", c.text);
        TileMap map;
        // Starts as true so that the false checked below must have come from Load.
        bool ok = true;
        const std::string err = Stderr([&] { ok = map.Load(path); });
        EXPECT_FALSE(ok);
        EXPECT_EQ(LineCount(err), 1) << err;
        EXPECT_NE(err.find("Tile map " + path + ": "), std::string::npos) << err;
        EXPECT_NE(err.find(c.fault), std::string::npos) << err;
        // A refused map keeps none of the layers read before the fault.
        EXPECT_EQ(map.LayerCount(), 0);
        // --check-map asks for the fault instead of the line.
        std::string fault;
        const std::string quiet = Stderr([&] { ok = map.Load(path, &fault); });
        EXPECT_FALSE(ok);
        EXPECT_EQ(quiet, "");
        EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    }
}

TEST_F(HostileMapTest, JustInsideEachLimitTheMapLoads) {
    struct Case {
        const char* name;
        std::string text;
    };
    // The partners of the refused cases, each on or just under its limit: 32 groups, 2097152
    // cells, 64 layers, 65536 columns. The far object sits at 2^23, where neighbouring floats are
    // still just 1 apart.
    const std::vector<Case> cases = {
        {"groups nested 32 deep", Map(Nested(32))},
        {"layers of exactly 2^21 cells in all", Map(Layers(2, 1024, 1024))},
        {"64 tile layers", Map(Layers(64, 1, 1))},
        {"checkerboard of 181 x 181, just under the corner cap", Map(CsvLayer("Ground", 181, 181, Checkered), "", 181, 181)},
        {"objects far off the map but within a float's exact range", Map(WithObject("-8388608", "8388608"))},
        {"opacity 0", Map(CsvLayer("Ground", 4, 2, Floor, " opacity=\"0\""))},
        {"65536 columns", Map(CsvLayer("Ground", 4, 2, Floor), EmbeddedTileSet("columns=\"65536\" tilecount=\"20\""))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write("map.tmx", c.text);
        TileMap map;
        bool ok = false;
        const std::string err = Stderr([&] { ok = map.Load(path); });
        EXPECT_TRUE(ok) << err;
        // Loading must also be silent: a warning on a legal map would fail here.
        EXPECT_EQ(err, "");
    }
}

}  // namespace
}  // namespace tw
