// Every sound and music file is 16-bit PCM that peaks below full scale (a clipped sample would
// crackle) and is loud enough to be heard beside the others.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tw {
namespace {

namespace fs = std::filesystem;

// The largest positive 16-bit sample. A negative one can reach -32768, whose magnitude is one
// more, so a strict less-than against this value rejects both extremes.
constexpr int FULL_SCALE = 32767;
// A tenth of full scale (-20 dBFS): below that a clip is lost under the music.
constexpr int QUIETEST_PEAK = FULL_SCALE / 10;
constexpr std::uint16_t PCM = 1;
constexpr std::uint16_t BITS = 16;

// What ReadPeak hands back. When error is set, peak and samples still hold zero and mean nothing.
struct WavPeak {
    std::string error;  ///< empty when the file was read
    int peak = 0;       ///< largest sample magnitude (32768 for -32768)
    std::size_t samples = 0;
};

// Reads a little-endian number by starting at its highest byte and shifting down: 44 AC 00 00
// gives 0xAC44, which is 44100. The caller must make sure that all the bytes lie inside the
// vector.
std::uint32_t Le(const std::vector<unsigned char>& d, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | d[at + static_cast<std::size_t>(i)];
    return v;
}

/// Walks the RIFF chunks for "fmt " and "data"; only 16-bit PCM is accepted, as the game plays it.
WavPeak ReadPeak(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened yields an empty vector, which the length check below reports as
    // an error.
    const std::vector<unsigned char> d{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    WavPeak out;
    // The length is tested first, so the two id comparisons never read past a short file.
    if (d.size() < 12 || std::string(d.begin(), d.begin() + 4) != "RIFF" ||
        std::string(d.begin() + 8, d.begin() + 12) != "WAVE") {
        out.error = "not a RIFF WAVE file";
        return out;
    }
    bool pcm16 = false;
    for (std::size_t at = 12; at + 8 <= d.size();) {
        const std::string id(d.begin() + static_cast<long>(at), d.begin() + static_cast<long>(at + 4));
        // A declared size larger than the rest of the file is cut to what is there. The loop
        // condition guarantees eight header bytes, so the subtraction cannot wrap below zero.
        const std::size_t size = std::min<std::size_t>(Le(d, at + 4, 4), d.size() - at - 8);
        const std::size_t body = at + 8;
        // The bit depth is the two bytes at offset 14, so a shorter format chunk is passed over
        // and leaves pcm16 false.
        if (id == "fmt " && size >= 16) {
            pcm16 = Le(d, body, 2) == PCM && Le(d, body + 14, 2) == BITS;
        } else if (id == "data") {
            if (!pcm16) {
                out.error = "data before a 16-bit PCM format chunk";
                return out;
            }
            // Channels are not told apart; the peak covers them all. An odd last byte is dropped:
            // a size of 5 gives two samples.
            for (std::size_t s = body; s + 1 < body + size; s += 2) {
                // The cast restores the sign (0x8000 becomes -32768). Taking the magnitude as an
                // int leaves room for 32768.
                const auto sample = static_cast<std::int16_t>(Le(d, s, 2));
                out.peak = std::max(out.peak, std::abs(static_cast<int>(sample)));
                ++out.samples;
            }
            return out;
        }
        // Chunks start on even offsets, so a size of 3 moves on by 8 + 3 + 1 = 12 bytes. Without
        // the pad byte the next id would be read one byte early.
        at = body + size + (size & 1);
    }
    out.error = "no data chunk";
    return out;
}

std::vector<fs::path> WavFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception, and the caller's emptiness check fails the test.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".wav") files.push_back(entry.path());
    // Directory order is unspecified; sorting keeps the order of checks the same between runs.
    std::sort(files.begin(), files.end());
    return files;
}

TEST(SoundPeakTest, EverySoundPeaksBelowFullScaleAndCanBeHeard) {
    const fs::path assets = TAPWAY_ASSET_DIR;
    for (const char* folder : {"sound", "music"}) {
        const std::vector<fs::path> files = WavFiles(assets / folder);
        ASSERT_FALSE(files.empty()) << "no .wav files in " << (assets / folder).string();
        for (const fs::path& file : files) {
            SCOPED_TRACE(file.string());
            const WavPeak wav = ReadPeak(file);
            ASSERT_TRUE(wav.error.empty()) << wav.error;
            // An empty data chunk is read without an error, so the sample count needs its own
            // check.
            EXPECT_GT(wav.samples, 0u);
            EXPECT_LT(wav.peak, FULL_SCALE) << "clips: its largest sample is " << wav.peak;
            EXPECT_GE(wav.peak, QUIETEST_PEAK) << "too quiet: its largest sample is " << wav.peak;
        }
    }
}

// The reader itself, on small files: a clipped sample, a negative full-scale sample, a quiet
// file, chunks before the data, and the formats the game does not play.
struct ReaderCase {
    const char* what;
    std::vector<std::int16_t> samples;
    std::uint16_t format;
    std::uint16_t bits;
    bool extraChunk;
    // Compared only when readable is true.
    int peak;
    bool readable;
};

// The inverse of Le: lowest byte first.
void Put(std::vector<unsigned char>& d, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) d.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void PutId(std::vector<unsigned char>& d, const char* id) { d.insert(d.end(), id, id + 4); }

// Builds the body first because the RIFF size in front of it counts everything after that field,
// "WAVE" included. Samples are written as 16 bits whatever the case's declared depth, since
// ReadPeak refuses a format by its header alone.
fs::path WriteWav(const fs::path& file, const ReaderCase& c) {
    std::vector<unsigned char> body;
    PutId(body, "WAVE");
    PutId(body, "fmt ");
    Put(body, 16, 4);
    Put(body, c.format, 2);
    Put(body, 1, 2);
    Put(body, 44100, 4);
    Put(body, 44100u * 2u, 4);
    Put(body, 2, 2);
    Put(body, c.bits, 2);
    if (c.extraChunk) {
        PutId(body, "LIST");
        Put(body, 3, 4);
        body.insert(body.end(), {'a', 'b', 'c', 0});  // odd size: one pad byte
    }
    PutId(body, "data");
    Put(body, static_cast<std::uint32_t>(c.samples.size() * 2), 4);
    for (std::int16_t s : c.samples) Put(body, static_cast<std::uint16_t>(s), 2);
    std::vector<unsigned char> d;
    PutId(d, "RIFF");
    Put(d, static_cast<std::uint32_t>(body.size()), 4);
    d.insert(d.end(), body.begin(), body.end());
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // ReadPeak opens it.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(d.data()),
                                                 static_cast<std::streamsize>(d.size()));
    return file;
}

TEST(SoundPeakTest, TheReaderFindsTheLargestSampleAndRefusesOtherFormats) {
    const ReaderCase cases[] = {
        {"clipped", {0, 1200, FULL_SCALE, -5}, PCM, BITS, false, FULL_SCALE, true},
        {"negative full scale", {3, -32768, 7}, PCM, BITS, false, 32768, true},
        {"quiet", {10, -20, 15}, PCM, BITS, false, 20, true},
        {"chunk before the data", {100, -9000}, PCM, BITS, true, 9000, true},
        {"8-bit", {100}, PCM, 8, false, 0, false},
        {"float", {100}, 3, BITS, false, 0, false},
    };
    const fs::path folder = fs::temp_directory_path() / "tapway_sound_peak_test";
    fs::create_directories(folder);
    // Each case overwrites the same file. The checks inside are EXPECTs, so a failed case neither
    // stops the rest nor skips the folder's removal.
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.what);
        const WavPeak wav = ReadPeak(WriteWav(folder / "case.wav", c));
        EXPECT_EQ(wav.error.empty(), c.readable) << wav.error;
        if (c.readable) {
            EXPECT_EQ(wav.peak, c.peak);
        }
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace tw
