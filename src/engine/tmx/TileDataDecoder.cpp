/*
 * Turns the text of a tile layer into 32-bit tile ids. Decode picks the path by encoding:
 * DecodeCsv parses numbers straight into the ids, while DecodeBase64 goes from text to bytes,
 * inflates them if they are compressed, and joins each four bytes into one id. Both paths compare
 * the number of tiles with the number of cells. Faults travel back as text, and an empty string
 * means success; after a fault the ids may be partly filled and are not to be used.
 */
#include "engine/tmx/TileDataDecoder.h"

#include <zlib.h>

#include <array>
#include <climits>
#include <cstdio>
#include <cstring>
#include <algorithm>

#include "engine/tmx/TmxFormat.h"

namespace tw {

namespace {

constexpr std::size_t BYTES_PER_GID = 4;
constexpr int ZLIB_OR_GZIP_WINDOW = 15 + 32;  // inflate detects either header
constexpr std::size_t MAX_INFLATE_RATIO = 1032;
constexpr std::size_t INFLATE_SLACK = 64;
// Both markers lie above 63, the largest Base64 digit value, so they cannot be mistaken for a
// digit.
constexpr unsigned char BASE64_INVALID = 0xFF;
constexpr unsigned char BASE64_PAD = 0xFE;

using tmx::Format;

std::array<unsigned char, 256> MakeBase64Table() {
    std::array<unsigned char, 256> t{};
    t.fill(BASE64_INVALID);
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (unsigned char i = 0; i < 64; ++i) t[static_cast<unsigned char>(alphabet[i])] = i;
    t[static_cast<unsigned char>('=')] = BASE64_PAD;
    return t;
}

bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string TileDataDecoder::Decode(const std::string& encoding, const std::string& compression,
                                    const char* text, std::size_t count,
                                    std::vector<std::uint32_t>& gids) {
    gids.clear();
    if (encoding == "csv") {
        if (!compression.empty())
            return "compression '" + compression + "' cannot be combined with CSV encoding";
        return DecodeCsv(text, count, gids);
    }
    if (encoding == "base64") return DecodeBase64(compression, text, count, gids);
    return "unknown layer encoding '" + encoding +
           "'; save the map with the layer format CSV, Base64 or Base64 (zlib compressed)";
}

std::string TileDataDecoder::DecodeCsv(const char* text, std::size_t count,
                                       std::vector<std::uint32_t>& gids) {
    // Each value but the last takes at least two characters: a layer larger than that cannot be
    // filled, and is not allocated for.
    const std::size_t possible = std::strlen(text) / 2 + 1;
    // For "7,8,9" the text has 5 characters, so at most 5 / 2 + 1 = 3 values are possible.
    const std::size_t capacity = std::min(count, possible);
    gids.assign(capacity, 0);
    std::uint32_t* out = gids.data();
    std::size_t n = 0;
    const char* p = text;
    auto unexpected = [&] {
        return Format("CSV data has an unexpected character at position %zu (tile %zu)",
                      static_cast<std::size_t>(p - text), n + 1);
    };
    // One value and its separator per pass. A comma after the last value is accepted, but an empty
    // value as in "1,,2" is refused, and so are two values with only a space between them.
    while (true) {
        while (IsSpace(*p)) ++p;
        if (*p == '\0') break;
        if (!IsDigit(*p)) return unexpected();
        unsigned long long value = 0;
        for (; IsDigit(*p); ++p) {
            value = value * 10 + static_cast<unsigned long long>(*p - '0');
            // Tested after each digit, so the 64-bit value cannot wrap however long the number is:
            // 4294967295 passes and 4294967296 is refused.
            if (value > UINT32_MAX)
                return Format("CSV value at position %zu (tile %zu) is too large",
                              static_cast<std::size_t>(p - text), n + 1);
        }
        // Values beyond the capacity are counted but not stored, which lets the message below give
        // the real number of tiles.
        if (n < capacity) out[n] = static_cast<std::uint32_t>(value);
        ++n;
        while (IsSpace(*p)) ++p;
        if (*p == ',') ++p;
        else if (*p != '\0') return unexpected();
    }
    if (n != count) return Format("CSV data holds %zu tiles but the layer has %zu cells", n, count);
    return {};
}

std::string TileDataDecoder::DecodeBase64(const std::string& compression, const char* text,
                                          std::size_t count, std::vector<std::uint32_t>& gids) {
    std::vector<unsigned char> bytes;
    if (!Base64(text, bytes)) return "Base64 layer data is malformed";
    if (compression == "zlib" || compression == "gzip") {
        std::vector<unsigned char> raw;
        std::string fault = Inflate(bytes, count * BYTES_PER_GID, raw);
        if (!fault.empty()) return fault;
        bytes.swap(raw);
    } else if (!compression.empty()) {
        return "unknown layer compression '" + compression +
               "'; save the map with the layer format CSV or Base64 (zlib compressed)";
    }
    // Both the plain and the inflated bytes pass through this test. It also keeps the loop below
    // from reading past the end, as the size is then a multiple of four.
    if (bytes.size() != count * BYTES_PER_GID)
        return Format("layer data holds %zu tiles but the layer has %zu cells",
                      bytes.size() / BYTES_PER_GID, count);
    gids.reserve(count);
    for (std::size_t i = 0; i < bytes.size(); i += BYTES_PER_GID) {
        // The lowest byte comes first, whatever the byte order of the machine: 01 00 00 80 gives
        // 0x80000001.
        gids.push_back(static_cast<std::uint32_t>(bytes[i]) |
                       static_cast<std::uint32_t>(bytes[i + 1]) << 8 |
                       static_cast<std::uint32_t>(bytes[i + 2]) << 16 |
                       static_cast<std::uint32_t>(bytes[i + 3]) << 24);
    }
    return {};
}

bool TileDataDecoder::Base64(const char* text, std::vector<unsigned char>& out) {
    static const std::array<unsigned char, 256> table = MakeBase64Table();
    unsigned int accumulator = 0;
    int bits = 0;
    bool padded = false;
    for (const char* p = text; *p; ++p) {
        if (IsSpace(*p)) continue;
        const unsigned char v = table[static_cast<unsigned char>(*p)];
        if (v == BASE64_INVALID) return false;
        if (v == BASE64_PAD) {
            padded = true;
            continue;
        }
        if (padded) return false;  // data after the padding
        // The accumulator shifts in six bits per character, and a byte leaves once eight are
        // waiting. For "TWFu", T is 19 and W is 22, which makes 19 * 64 + 22 = 1238; shifted right
        // by 4 that is 77, the letter M, and four bits wait for the next character. Fewer than
        // eight bits left at the end are dropped.
        accumulator = (accumulator << 6 | v) & 0xFFFFFFu;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<unsigned char>(accumulator >> bits & 0xFFu));
        }
    }
    return true;
}

// Inflates the whole stream in one call into a buffer sized for the layer. For 20 bytes of input
// the limit is 20 * 1032 + 64 = 20704 bytes, or 5176 cells; a larger layer is refused before the
// buffer is allocated.
std::string TileDataDecoder::Inflate(const std::vector<unsigned char>& in, std::size_t expectedBytes,
                                     std::vector<unsigned char>& out) {
    // Deflate expands at most about 1032 : 1, so shorter data cannot fill the layer.
    if (expectedBytes > in.size() * MAX_INFLATE_RATIO + INFLATE_SLACK)
        return "compressed layer data is corrupt or cut short";
    out.assign(expectedBytes + 1, 0);  // one spare byte shows data longer than the layer
    // The zeroed fields make zlib use its own default allocators, and must be set before
    // inflateInit2.
    z_stream zs{};
    if (inflateInit2(&zs, ZLIB_OR_GZIP_WINDOW) != Z_OK) return "zlib could not be initialised";
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&zs, Z_FINISH);
    const std::size_t produced = zs.total_out;
    inflateEnd(&zs);
    if (result != Z_STREAM_END) {
        // A full output buffer means there was more data to come; with room left over, the input
        // ended too early.
        if (result == Z_BUF_ERROR && zs.avail_out == 0)
            return Format("compressed layer data is longer than the layer's %zu cells",
                          expectedBytes / BYTES_PER_GID);
        return "compressed layer data is corrupt or cut short";
    }
    // A stream that is short, or exactly one byte too long, can still end properly and get here;
    // the size test in DecodeBase64 refuses it.
    out.resize(produced);
    return {};
}

}  // namespace tw
