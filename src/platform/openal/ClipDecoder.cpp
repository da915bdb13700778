/*
 * Turns a whole sound file held in memory into raw PCM, choosing the WAV or the Ogg Vorbis path by
 * its leading bytes. The WAV path walks the RIFF chunks, remembers the format chunk and copies the
 * samples of the data chunk unchanged. The Vorbis path first checks the lengths in the comment
 * header, then lets stb_vorbis decode block by block into 16-bit samples. Both fill the output
 * clip only after their last check, so a refused file leaves an empty clip and a reason in
 * `error`.
 */
#include "platform/openal/ClipDecoder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

// libstb carries the decoder's implementation; this file needs only its declarations.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace tw {

namespace {

constexpr std::uint16_t WAVE_FORMAT_PCM = 1;
constexpr std::uint16_t WAVE_FORMAT_EXTENSIBLE = 0xFFFE;
constexpr std::size_t RIFF_HEADER_SIZE = 12;
constexpr std::size_t CHUNK_HEADER_SIZE = 8;
constexpr std::size_t FMT_MIN_SIZE = 16;
constexpr std::size_t FMT_EXTENSIBLE_SIZE = 40;
// In the extensible layout the real format code is the first two bytes of the sub-format GUID,
// which starts here.
constexpr std::size_t FMT_SUBFORMAT_OFFSET = 24;
constexpr int MAX_SAMPLE_RATE = 384000;
// Also keeps the size below 2^31, so DecodeVorbis can pass it as an int for any file that
// DecodeFile has read.
constexpr std::size_t MAX_FILE_BYTES = 256u * 1024u * 1024u;

// Assembled byte by byte, so neither the host's byte order nor the alignment of `p` matters: 44 AC
// in hex reads as 0xAC44, which is 44100.
std::uint16_t Read16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would not fit
// after moving up 24 bits.
std::uint32_t Read32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The length is tested first, so a file shorter than the tag is a mismatch and not a read past the
// end.
bool StartsWith(const std::vector<std::uint8_t>& bytes, std::size_t at, const char* tag) {
    const std::size_t n = std::strlen(tag);
    return bytes.size() >= at + n && std::memcmp(bytes.data() + at, tag, n) == 0;
}

// `seen` tells a file without a format chunk from one whose chunk holds zeros, so that CheckFormat
// can name the right reason.
struct WavFormat {
    std::uint16_t format = 0;
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    bool seen = false;
};

// Only copies the fields out; whether they are supported is left to CheckFormat, which runs when
// the data chunk is reached.
bool ParseFmt(const std::uint8_t* p, std::size_t size, WavFormat& f, std::string& error) {
    if (size < FMT_MIN_SIZE) {
        error = "its format chunk is too short";
        return false;
    }
    f.format = Read16(p);
    f.channels = Read16(p + 2);
    // Dropping the top bit keeps the int from going negative.
    f.sampleRate = static_cast<int>(Read32(p + 4) & 0x7FFFFFFFu);
    f.bits = Read16(p + 14);
    // An extensible chunk too short to hold the sub-format keeps its code 0xFFFE, and CheckFormat
    // then refuses it as not PCM.
    if (f.format == WAVE_FORMAT_EXTENSIBLE && size >= FMT_EXTENSIBLE_SIZE)
        f.format = Read16(p + FMT_SUBFORMAT_OFFSET);
    f.seen = true;
    return true;
}

// Once this passes, a frame is 1, 2 or 4 bytes, so TakeData never divides by zero.
bool CheckFormat(const WavFormat& f, std::string& error) {
    if (!f.seen) {
        error = "it has no format chunk before its data";
    } else if (f.format != WAVE_FORMAT_PCM) {
        error = "it is not integer PCM (save it as 16-bit PCM)";
    } else if (f.channels != 1 && f.channels != 2) {
        error = "it has " + std::to_string(f.channels) + " channels (mono or stereo only)";
    } else if (f.bits != 8 && f.bits != 16) {
        error = "it has " + std::to_string(f.bits) + "-bit samples (8 or 16 only)";
    } else if (f.sampleRate <= 0 || f.sampleRate > MAX_SAMPLE_RATE) {
        error = "its sample rate " + std::to_string(f.sampleRate) + " is out of range";
    } else {
        return true;
    }
    return false;
}

// A data chunk longer than the file (streamed writers, a cut file) keeps the whole frames present.
bool TakeData(const std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t size,
              const WavFormat& f, PcmClip& out, std::string& error) {
    if (!CheckFormat(f, error)) return false;
    // The caller guarantees that `at` is not past the end, so the subtraction cannot wrap.
    const std::size_t available = std::min(size, bytes.size() - at);
    const std::size_t frameBytes = static_cast<std::size_t>(f.channels * f.bits / 8);
    // Cuts a partial frame off the end: with 4-byte stereo frames, 1003 available bytes become
    // 1000.
    const std::size_t usable = available - available % frameBytes;
    if (usable == 0) {
        error = "it holds no samples";
        return false;
    }
    out.channels = f.channels;
    out.sampleRate = f.sampleRate;
    out.bitsPerSample = f.bits;
    const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(at);
    out.data.assign(first, first + static_cast<std::ptrdiff_t>(usable));
    return true;
}

bool DecodeWav(const std::vector<std::uint8_t>& bytes, PcmClip& out, std::string& error) {
    WavFormat format;
    std::size_t at = RIFF_HEADER_SIZE;
    while (at + CHUNK_HEADER_SIZE <= bytes.size()) {
        const std::size_t size = Read32(bytes.data() + at + 4);
        const std::size_t body = at + CHUNK_HEADER_SIZE;
        // Tested before the size check below, because a data chunk may claim more bytes than the
        // file has and still be used; any other chunk that does so ends the walk.
        if (StartsWith(bytes, at, "data")) return TakeData(bytes, body, size, format, out, error);
        // Written as a subtraction, since `body + size` could overflow where size_t has 32 bits.
        // The loop condition has already shown that `body` is within the file.
        if (size > bytes.size() - body) break;
        if (StartsWith(bytes, at, "fmt ") && !ParseFmt(bytes.data() + body, size, format, error))
            return false;
        // RIFF pads odd chunks to an even length: a 17-byte body moves on by 8 + 17 + 1 = 26
        // bytes.
        at = body + size + (size & 1u);
    }
    error = "it has no data chunk (the file may be cut short)";
    return false;
}

// stb_vorbis trusts the comment header's lengths: one that cannot be allocated sends its clean-up
// through uninitialised pointers, and one near 2^31 overflows its size sums. So the comment packet
// is put together here as the decoder reads it (the page after the 30-byte first page, segment by
// segment, on through continued pages) and every length in it must fit inside the packet.
struct OggPage {
    // All three are offsets into the whole file, with `end` one past the page's last byte, which
    // is where the next page should start.
    std::size_t segmentTable = 0;
    std::size_t body = 0;
    std::size_t end = 0;
    int segments = 0;
    bool continued = false;
};

// The header's last byte counts the segments, and the table after it gives each one's length in
// bytes. True means that the whole page, body included, lies inside the file, so callers may index
// it without further checks.
bool ReadOggPage(const std::vector<std::uint8_t>& bytes, std::size_t at, OggPage& page) {
    constexpr std::size_t HEADER = 27;
    if (at + HEADER > bytes.size() || !StartsWith(bytes, at, "OggS")) return false;
    page.segments = bytes[at + HEADER - 1];
    page.continued = (bytes[at + 5] & 1u) != 0;
    page.segmentTable = at + HEADER;
    page.body = page.segmentTable + static_cast<std::size_t>(page.segments);
    if (page.body > bytes.size()) return false;
    std::size_t length = 0;
    for (int i = 0; i < page.segments; ++i) length += bytes[page.segmentTable + static_cast<std::size_t>(i)];
    page.end = page.body + length;
    return page.end <= bytes.size();
}

bool ReadCommentPacket(const std::vector<std::uint8_t>& bytes, std::vector<std::uint8_t>& packet) {
    OggPage page;
    if (!ReadOggPage(bytes, 0, page) || page.segments != 1 || page.end - page.body != 30) return false;
    // `page.end` is passed by value, so its old value is still used while the same page object is
    // refilled.
    if (!ReadOggPage(bytes, page.end, page)) return false;
    for (;;) {
        std::size_t at = page.body;
        for (int i = 0; i < page.segments; ++i) {
            const std::size_t length = bytes[page.segmentTable + static_cast<std::size_t>(i)];
            packet.insert(packet.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                          bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
            at += length;
            // A segment of 255 bytes means that the packet goes on; a shorter one ends it. 600
            // bytes are stored as 255, 255, 90, and 510 bytes as 255, 255, 0.
            if (length < 255) return true;
        }
        // Every page moves forwards, so this ends at the end of the file.
        if (!ReadOggPage(bytes, page.end, page) || !page.continued) return false;
    }
}

// Walks the packet in order: marker, vendor text, entry count, then each entry with its own
// length. `at` never passes the packet's end, so `packet.size() - at` cannot wrap.
bool CommentLengthsFit(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint8_t> packet;
    if (!ReadCommentPacket(bytes, packet)) return false;
    static const std::uint8_t marker[] = {3, 'v', 'o', 'r', 'b', 'i', 's'};
    if (packet.size() < sizeof(marker) || !std::equal(std::begin(marker), std::end(marker), packet.begin()))
        return false;
    std::size_t at = sizeof(marker);
    auto readLength = [&](std::size_t& value) {
        if (packet.size() - at < 4) return false;
        value = Read32(packet.data() + at);
        at += 4;
        return true;
    };
    std::size_t vendor = 0;
    if (!readLength(vendor) || vendor > packet.size() - at) return false;
    at += vendor;
    std::size_t count = 0;
    // Every entry needs at least its 4-byte length, so with 40 bytes left a count above 10 must be
    // false.
    if (!readLength(count) || count > (packet.size() - at) / 4) return false;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t length = 0;
        if (!readLength(length) || length > packet.size() - at) return false;
        at += length;
    }
    return at < packet.size();  // the framing byte
}

constexpr std::size_t MAX_DECODED_BYTES = 256u * 1024u * 1024u;

// Closes the decoder on every way out of DecodeVorbis. Copying is disabled because two owners
// would close the same stream twice.
struct VorbisStream {
    stb_vorbis* stream = nullptr;
    VorbisStream() = default;
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;
    ~VorbisStream() {
        if (stream) stb_vorbis_close(stream);
    }
};

bool DecodeVorbis(const std::vector<std::uint8_t>& bytes, PcmClip& out, std::string& error) {
    if (!CommentLengthsFit(bytes)) {
        error = "it is not a readable Ogg Vorbis stream: its comment header is damaged or cut short";
        return false;
    }
    // The library's own allocations, not an arena of ours: a damaged codebook's size can wrap to a
    // negative int, which malloc refuses but an arena would place outside itself.
    VorbisStream vorbis;
    // The decoder reads from `bytes` in place, so the vector must stay alive and unchanged until
    // the stream is closed.
    vorbis.stream = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr);
    if (!vorbis.stream) {
        error = "it is not a readable Ogg Vorbis stream";
        return false;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis.stream);
    if (info.channels != 1 && info.channels != 2) {
        error = "it has " + std::to_string(info.channels) + " channels (mono or stereo only)";
        return false;
    }
    if (info.sample_rate == 0 || info.sample_rate > static_cast<unsigned>(MAX_SAMPLE_RATE)) {
        error = "its sample rate " + std::to_string(info.sample_rate) + " is out of range";
        return false;
    }
    const auto channels = static_cast<std::size_t>(info.channels);
    std::vector<short> samples;
    std::size_t frames = 0;
    constexpr std::size_t CHUNK_FRAMES = 4096;
    for (;;) {
        // Keeps what is decoded so far and makes room behind it for one more block. A Vorbis block
        // spans at most 8192 samples and yields at most half of them, so 4096 frames are enough
        // for each call.
        samples.resize((frames + CHUNK_FRAMES) * channels);
        const int got = stb_vorbis_get_frame_short_interleaved(
            vorbis.stream, info.channels, samples.data() + frames * channels,
            static_cast<int>(CHUNK_FRAMES * channels));
        if (got <= 0) break;
        frames += static_cast<std::size_t>(got);
        // Checked after every block, so a small file that expands enormously is stopped early. For
        // stereo the limit is 67108864 frames of 4 bytes.
        if (frames * channels * 2u > MAX_DECODED_BYTES) {
            error = "it decodes to more than " + std::to_string(MAX_DECODED_BYTES >> 20) + " MB";
            return false;
        }
    }
    if (frames == 0) {
        error = "it holds no samples";
        return false;
    }
    out.channels = info.channels;
    out.sampleRate = static_cast<int>(info.sample_rate);
    out.bitsPerSample = 16;
    // `samples` still has the unused room of the last round at its end, so the size comes from the
    // frames counted.
    const std::size_t byteCount = frames * channels * 2u;
    out.data.resize(byteCount);
    std::memcpy(out.data.data(), samples.data(), byteCount);
    return true;
}

}  // namespace

// An empty clip has a frame size of 0 and yields 0 frames instead of a division by zero. 176400
// bytes of 16-bit stereo are 44100 frames, or 1 s at 44100 Hz.
int PcmClip::SampleFrames() const {
    const int frameBytes = channels * bitsPerSample / 8;
    return frameBytes > 0 ? static_cast<int>(data.size() / static_cast<std::size_t>(frameBytes)) : 0;
}

float PcmClip::lengthSeconds() const {
    return sampleRate > 0 ? static_cast<float>(SampleFrames()) / static_cast<float>(sampleRate) : 0.0f;
}

namespace ClipDecoder {

bool Decode(const std::vector<std::uint8_t>& bytes, PcmClip& out, std::string& error) {
    // Clears whatever an earlier decode left, so a failure cannot pass for the previous clip.
    out = PcmClip{};
    if (StartsWith(bytes, 0, "RIFF") && StartsWith(bytes, 8, "WAVE")) return DecodeWav(bytes, out, error);
    if (StartsWith(bytes, 0, "OggS")) return DecodeVorbis(bytes, out, error);
    error = "it is neither a WAV nor an Ogg Vorbis file";
    return false;
}

// If opening, measuring or reading fails, `out` is left as it was, because only Decode resets it.
bool DecodeFile(const std::string& path, PcmClip& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "it cannot be opened";
        return false;
    }
    std::vector<std::uint8_t> bytes;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg gives -1 on failure, so the sign is tested before the cast to an unsigned size.
    if (size < 0 || static_cast<std::size_t>(size) > MAX_FILE_BYTES) {
        error = "it cannot be read or is too large";
        return false;
    }
    in.seekg(0, std::ios::beg);
    bytes.resize(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        error = "reading it failed";
        return false;
    }
    return Decode(bytes, out, error);
}

}  // namespace ClipDecoder

}  // namespace tw
