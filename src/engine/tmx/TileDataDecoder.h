#pragma once
// Decodes the text of a TMX layer's <data> element: CSV, or Base64 with no compression, zlib or
// gzip (all of which the Tiled editor can save).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tw {

class TileDataDecoder {
public:
    /// Fills `gids` with exactly `count` global tile ids (flip flags still set).
    /// Returns an empty string, or what is wrong with the data (for an error line).
    static std::string Decode(const std::string& encoding, const std::string& compression,
                              const char* text, std::size_t count, std::vector<std::uint32_t>& gids);

private:
    static std::string DecodeCsv(const char* text, std::size_t count, std::vector<std::uint32_t>& gids);
    static std::string DecodeBase64(const std::string& compression, const char* text,
                                    std::size_t count, std::vector<std::uint32_t>& gids);
    static bool Base64(const char* text, std::vector<unsigned char>& out);
    static std::string Inflate(const std::vector<unsigned char>& in, std::size_t expectedBytes,
                               std::vector<unsigned char>& out);
};

}  // namespace tw
