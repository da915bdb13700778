#pragma once
// Reads Tiled maps (.tmx) and their tile sets (.tsx) with pugixml: orthogonal, finite maps;
// layer data in CSV, Base64, Base64 + zlib / gzip, or the old XML form; one tile set, embedded
// or external (`source` relative to the map); tile classes from `type` (Tiled 1.8) or `class`
// (Tiled 1.9+); map properties; object layers (group layers are flattened in file order).
// A damaged or hostile file costs bounded memory, time and stack: files of at most 16 MB, at
// most 2^21 cells in all layers together (counted before any data is decoded), 64 tile layers,
// 10,000 objects, groups nested 32 deep; every number is range-checked before it is converted.
#include <functional>
#include <string>

#include "engine/tmx/TileMapData.h"

namespace tw {

class TmxLoader {
public:
    /// Fills `out` from the file; rows are flipped so that row 0 is the bottom row.
    /// Returns false after exactly one error line that names the file and the fault, or with the
    /// fault in `*fault` (nothing logged) when `fault` is given.
    /// An external tile set named tiles.tsx that is not where the map says is the game's own.
    static bool Load(const std::string& tmxPath, TileMapData& out, std::string* fault = nullptr);

    /// Gives the text of a file the loader needs (the map, then its tile set); false with a
    /// fault that follows the file's description ("cannot be opened ...").
    using ReadFile = std::function<bool(const std::string& path, std::string& text, std::string& fault)>;
    /// The same, with files read through `read` (the fuzzer parses from memory).
    static bool Load(const std::string& tmxPath, TileMapData& out, const ReadFile& read,
                     std::string* fault = nullptr);
};

}  // namespace tw
