#pragma once
// What the fuzz targets run on each input, shared with the regression tests that replay saved
// crash inputs. Each entry point feeds the bytes to one loader and checks what it promises for a
// file it accepts; a broken promise aborts, so libFuzzer keeps the input like any crash.
// The fuzzers parse from memory (a file per input would cost most of each run); the regression
// tests also load each saved input from disk, through the loaders' own file reading.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/openal/ClipDecoder.h"
#include "engine/render/BitmapFont.h"
#include "engine/replay/ReplayFile.h"
#include "platform/files/FilePreferences.h"
#include "platform/sdl/PngDecoder.h"
#include "engine/tmx/TmxLoader.h"

namespace tw::fuzz {

namespace fs = std::filesystem;

inline void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz: broken promise: %s\n", what);
    std::abort();
}

inline void WriteBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// A private folder for this process's files, removed at exit.
class Scratch {
public:
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "tapway-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        root_ = pattern;
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    const fs::path& root() const { return root_; }

private:
    fs::path root_;
};

// Levels name their tile set as "../tiles/tiles.tsx", test maps as "mini.tsx", "player.tsx",
// "../../mini.tsx" or "../../../assets/tiles/tiles.tsx". The map under test sits where all of these resolve.
inline const fs::path& TmxFolder() {
    static const Scratch scratch;
    static const fs::path mapDir = [] {
        const fs::path& root = scratch.root();
        const fs::path dir = root / "assets" / "levels" / "deep";
        const fs::path tileSet = fs::path(TAPWAY_ASSET_DIR) / "tiles" / "tiles.tsx";
        fs::create_directories(dir);
        fs::create_directories(root / "assets" / "levels" / "tiles");
        fs::copy_file(tileSet, dir / "tiles.tsx");
        fs::copy_file(tileSet, root / "assets" / "levels" / "tiles" / "tiles.tsx");
        fs::copy_file(tileSet, dir / "mini.tsx");
        fs::copy_file(tileSet, dir / "player.tsx");
        fs::create_directories(root / "assets" / "tiles");
        fs::copy_file(tileSet, root / "assets" / "tiles" / "tiles.tsx");
        fs::copy_file(tileSet, root / "assets" / "mini.tsx");
        return dir;
    }();
    return mapDir;
}

/// A map that uses the tile set under test.
constexpr const char* TSX_PROBE_MAP =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<map version=\"1.8\" orientation=\"orthogonal\" width=\"3\" height=\"2\" tilewidth=\"24\" "
    "tileheight=\"24\" infinite=\"0\">\n"
    " <tileset firstgid=\"1\" source=\"input.tsx\"/>\n"
    " <layer id=\"1\" name=\"Ground\" width=\"3\" height=\"2\"><data encoding=\"csv\">\n"
    "0,12,0,\n1,2,3\n</data></layer>\n"
    "</map>\n";

/// A map's promises once it loads: every layer has width x height cells, each empty or a tile of
/// the tile set.
inline void CheckLoadedMap(const TileMapData& map) {
    Check(map.width > 0 && map.height > 0, "a loaded map has a size");
    Check(!map.layers.empty(), "a loaded map has a tile layer");
    Check(static_cast<int>(map.tileSet.classes.size()) == map.tileSet.tileCount, "one class slot per tile");
    for (const TileLayer& layer : map.layers) {
        const auto cells = static_cast<std::size_t>(layer.info.width) * static_cast<std::size_t>(layer.info.height);
        Check(layer.cells.size() == cells, "a layer has width x height cells");
        Check(layer.drawn == layer.cells, "a loaded layer draws what it holds");
        for (int id : layer.cells) Check(id >= -1 && id < map.tileSet.tileCount, "cells are -1 or a tile id");
    }
}

inline std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline bool EndsWith(const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

/// Loads the bytes as a map (when they hold "<map") or as the tile set of a small map, all in
/// memory: every other tile set a map names reads as the game's shared one. Returns whether the
/// loader accepted them.
inline bool LoadTmxOrTsx(std::string_view bytes) {
    static const std::string sharedTileSet = ReadWhole(fs::path(TAPWAY_ASSET_DIR) / "tiles" / "tiles.tsx");
    const bool isMap = bytes.find("<map") != std::string_view::npos;
    const std::string mapPath = isMap ? "/fuzz/levels/input.tmx" : "/fuzz/levels/probe.tmx";
    const TmxLoader::ReadFile read = [&](const std::string& path, std::string& text, std::string& fault) {
        if (path == mapPath) {
            text.assign(isMap ? bytes : std::string_view(TSX_PROBE_MAP));
        } else if (!isMap && path == "/fuzz/levels/input.tsx") {
            text.assign(bytes);
        } else if (EndsWith(path, ".tsx")) {
            text = sharedTileSet;
        } else {
            fault = "cannot be opened (missing or unreadable file)";
            return false;
        }
        return true;
    };
    TileMapData map;
    const bool ok = TmxLoader::Load(mapPath, map, read);
    if (ok) CheckLoadedMap(map);
    return ok;
}

/// The same through files on disk, as the game reads them.
inline bool LoadTmxOrTsxFromDisk(std::string_view bytes) {
    const fs::path& dir = TmxFolder();
    const bool isMap = bytes.find("<map") != std::string_view::npos;
    const fs::path input = dir / (isMap ? "input.tmx" : "input.tsx");
    WriteBytes(input, bytes);
    const fs::path mapPath = isMap ? input : dir / "probe.tmx";
    if (!isMap && !fs::exists(mapPath)) WriteBytes(mapPath, TSX_PROBE_MAP);
    TileMapData map;
    const bool ok = TmxLoader::Load(mapPath.string(), map);
    if (ok) CheckLoadedMap(map);
    return ok;
}

/// Parses the bytes as a preferences file; a file that parses writes back as the same values.
inline bool ParsePrefs(std::string_view bytes) {
    std::map<std::string, int> values;
    std::string error;
    const bool ok = FilePreferences::Parse(std::string(bytes), values, error);
    Check(ok == error.empty(), "an error comes with a reason and only then");
    if (!ok) {
        Check(values.empty(), "a rejected file gives no values");
        return false;
    }
    std::map<std::string, int> again;
    Check(FilePreferences::Parse(FilePreferences::Serialize(values), again, error), "a saved store reads back");
    Check(again == values, "a saved store reads back the same");
    return true;
}

inline bool SameFloat(float a, float b) { return a == b && std::signbit(a) == std::signbit(b); }

/// Reads the bytes as a replay file; accepted taps come in frame order and write back exactly.
inline bool LoadReplayBytes(std::string_view bytes) {
    const std::string path = "input.replay";
    std::vector<ScriptedTap> taps;
    std::string error;
    if (!ParseReplay(path, bytes, taps, error)) {
        Check(taps.empty() && !error.empty(), "a rejected replay gives no taps and a reason");
        return false;
    }
    std::string text;
    for (std::size_t i = 0; i < taps.size(); ++i) {
        Check(taps[i].frame >= 0, "frames are never negative");
        Check(i == 0 || taps[i].frame >= taps[i - 1].frame, "frames never decrease");
        Check(std::isfinite(taps[i].x) && std::isfinite(taps[i].y), "positions are finite");
        text += FormatReplayLine(taps[i]) + "\n";
    }
    std::vector<ScriptedTap> again;
    Check(ParseReplay(path, text, again, error), "a written replay reads back");
    Check(again.size() == taps.size(), "a written replay has the same taps");
    for (std::size_t i = 0; i < taps.size(); ++i) {
        Check(again[i].frame == taps[i].frame && SameFloat(again[i].x, taps[i].x) && SameFloat(again[i].y, taps[i].y),
              "a written tap reads back exactly");
    }
    return true;
}

/// Decodes the bytes as a sound file; a decoded clip holds whole frames of a format the device
/// plays.
inline bool DecodeSound(std::string_view bytes) {
    const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    PcmClip clip;
    std::string error;
    if (!ClipDecoder::Decode(data, clip, error)) {
        Check(!error.empty(), "a rejected sound comes with a reason");
        return false;
    }
    Check(clip.channels == 1 || clip.channels == 2, "mono or stereo");
    Check(clip.bitsPerSample == 8 || clip.bitsPerSample == 16, "8 or 16 bits");
    Check(clip.sampleRate > 0, "a sample rate");
    const auto frameBytes = static_cast<std::size_t>(clip.channels * clip.bitsPerSample / 8);
    Check(clip.data.size() % frameBytes == 0, "whole frames");
    return true;
}

/// Decodes the bytes as an atlas image (PNG), on the game's own row decoder or stb_image.
inline bool DecodeImage(std::string_view bytes) {
    const std::vector<unsigned char> data(bytes.begin(), bytes.end());
    DecodedImage image;
    std::string why;
    if (!DecodePngBytes(data, image, why)) {
        Check(!why.empty(), "a rejected image comes with a reason");
        return false;
    }
    Check(image.width > 0 && image.height > 0, "an image has pixels");
    Check(image.pixels.size() == static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4,
          "four bytes a pixel, every row");
    return true;
}

/// Parses the bytes as a bitmap font (.fnt text).
inline bool ParseFont(std::string_view bytes) {
    std::istringstream in{std::string(bytes)};
    BitmapFont font;
    std::string error;
    const bool ok = BitmapFont::Parse(in, "fuzz.fnt", font, error);
    Check(ok || !error.empty(), "a rejected font comes with a reason");
    if (!ok) return false;
    std::vector<PlacedGlyph> glyphs;
    font.Layout("SCORE 12345\n\xc3\xa9t\xc3\xa9 ?", TextAnchor::MiddleCenter, 1.0f, 64, &glyphs);
    return true;
}

}  // namespace tw::fuzz
