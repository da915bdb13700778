// Decoding sound files: the fixtures SoX made, and WAV bytes cut or bent on purpose.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/openal/ClipDecoder.h"

namespace tw {
namespace {

// Feeds sound files and hand-built bytes to ClipDecoder and checks the samples, or the reason for
// a refusal. Fixture files cover the formats that decode, while MakeWav assembles a WAV from a
// WavSpec, whose defaults are valid, so that a test changes just the field it is about. Put16,
// Put32 and PutTag write the pieces in the byte order WAV uses. A refused clip must give an error
// text and leave no samples behind.
const std::string FIXTURES = std::string(TAPWAY_FIXTURE_DIR) + "/services/";

// Expected decoding result of one fixture. The length is in sample frames, one sample per channel,
// so it does not double for stereo.
struct FileCase {
    const char* file;
    int channels;
    int rate;
    int bits;
    int frames;
};

TEST(ClipDecoderTest, DecodesTheFixturesWithTheirFormatAndLength) {
    const FileCase cases[] = {
        {"tone_mono16.wav", 1, 8000, 16, 800},
        {"tone_stereo16.wav", 2, 8000, 16, 400},
        {"tone_mono8.wav", 1, 8000, 8, 400},
        {"tone_mono.ogg", 1, 22050, 16, 5512},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.file);
        PcmClip pcm;
        std::string error;
        ASSERT_TRUE(ClipDecoder::DecodeFile(FIXTURES + c.file, pcm, error)) << error;
        EXPECT_EQ(pcm.channels, c.channels);
        EXPECT_EQ(pcm.sampleRate, c.rate);
        EXPECT_EQ(pcm.bitsPerSample, c.bits);
        // Vorbis may pad the last packet by a few samples; PCM is exact.
        EXPECT_NEAR(pcm.SampleFrames(), c.frames, std::strstr(c.file, ".ogg") ? 64 : 0);
        // The tolerance also covers the Ogg allowance above: 64 frames at 22050 Hz are about 0.003
        // s.
        EXPECT_NEAR(pcm.lengthSeconds(), static_cast<float>(c.frames) / static_cast<float>(c.rate), 0.005f);
    }
}

TEST(ClipDecoderTest, DecodedSamplesAreTheToneNotSilence) {
    PcmClip pcm;
    std::string error;
    ASSERT_TRUE(ClipDecoder::DecodeFile(FIXTURES + "tone_mono16.wav", pcm, error)) << error;
    int peak = 0;
    // Joins two little-endian bytes per sample. The cast to 16 bits restores the sign: bytes 00 C0
    // give 0xC000, which is -16384. The i + 1 bound keeps a stray last byte from being read as
    // half a sample.
    for (std::size_t i = 0; i + 1 < pcm.data.size(); i += 2) {
        const auto s = static_cast<std::int16_t>(pcm.data[i] | (pcm.data[i + 1] << 8));
        // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    // SoX wrote a sine at half of full scale.
    EXPECT_NEAR(peak, 16384, 600);
}

// Low byte first: 8000, or 0x1F40, is written as 40 1F.
void Put16(std::vector<std::uint8_t>& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
// The low half goes first, which keeps the whole value little-endian.
void Put32(std::vector<std::uint8_t>& b, unsigned v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// Copies exactly four characters and no terminator, so a shorter tag needs its padding, as the
// space in "fmt ".
void PutTag(std::vector<std::uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

struct WavSpec {
    unsigned format = 1;
    unsigned channels = 1;
    unsigned rate = 8000;
    unsigned bits = 16;
    unsigned frames = 10;
    bool extraChunkFirst = false;  ///< a "LIST" chunk of odd size before "fmt "
    bool dataBeforeFmt = false;
};

// Derives the dependent header fields from the spec: by default 8000 * 1 * 16 / 8 = 16000 bytes
// per second, 2 bytes per frame and 10 * 2 = 20 bytes of data. The fields are not checked, so an
// unplayable spec still gives a well-formed chunk layout.
std::vector<std::uint8_t> MakeWav(const WavSpec& s) {
    std::vector<std::uint8_t> fmt;
    Put16(fmt, s.format);
    Put16(fmt, s.channels);
    Put32(fmt, s.rate);
    Put32(fmt, s.rate * s.channels * s.bits / 8);
    Put16(fmt, s.channels * s.bits / 8);
    Put16(fmt, s.bits);
    std::vector<std::uint8_t> data(s.frames * s.channels * s.bits / 8, 0x40);
    std::vector<std::uint8_t> b;
    PutTag(b, "RIFF");
    // The overall size is left at 0, so a decoder that accepts these bytes cannot be relying on
    // it.
    Put32(b, 0);
    PutTag(b, "WAVE");
    if (s.extraChunkFirst) {
        PutTag(b, "LIST");
        // The size counts the three real bytes and not the pad. A reader that skips only 3 bytes
        // would look for the next tag one byte too early.
        Put32(b, 3);
        b.insert(b.end(), {'a', 'b', 'c', 0});  // padded to even
    }
    // Writes no pad byte, so bodies must have an even length: the format chunk has 16 bytes, and
    // the data sizes used here are even too.
    auto putChunk = [&b](const char* tag, const std::vector<std::uint8_t>& body) {
        PutTag(b, tag);
        Put32(b, static_cast<unsigned>(body.size()));
        b.insert(b.end(), body.begin(), body.end());
    };
    if (s.dataBeforeFmt) {
        putChunk("data", data);
        putChunk("fmt ", fmt);
    } else {
        putChunk("fmt ", fmt);
        putChunk("data", data);
    }
    return b;
}

TEST(ClipDecoderTest, AcceptsChunksInAnyPlaceAndKeepsTheWholeFramesOfACutFile) {
    PcmClip pcm;
    std::string error;
    WavSpec withList;
    withList.extraChunkFirst = true;
    ASSERT_TRUE(ClipDecoder::Decode(MakeWav(withList), pcm, error)) << error;
    EXPECT_EQ(pcm.SampleFrames(), 10);

    // Cut inside the data chunk, mid-frame: the 4 whole stereo frames present are kept.
    WavSpec stereo;
    stereo.channels = 2;
    std::vector<std::uint8_t> cut = MakeWav(stereo);
    // The 40 data bytes lose 5 * 4 + 2 = 22, leaving 18: four whole frames and half of a fifth.
    // The chunk header still claims 40.
    cut.resize(cut.size() - 5 * 4 - 2);
    ASSERT_TRUE(ClipDecoder::Decode(cut, pcm, error)) << error;
    EXPECT_EQ(pcm.SampleFrames(), 4);
}

TEST(ClipDecoderTest, RefusesWhatTheDeviceCannotPlayAndSaysWhy) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    WavSpec floatWav;
    // Format code 3 is IEEE float in WAV files, where 1 is integer PCM.
    floatWav.format = 3;
    floatWav.bits = 32;
    WavSpec surround;
    surround.channels = 6;
    WavSpec noRate;
    noRate.rate = 0;
    WavSpec empty;
    empty.frames = 0;
    WavSpec dataFirst;
    dataFirst.dataBeforeFmt = true;
    std::vector<std::uint8_t> headerOnly = MakeWav(WavSpec{});
    // 12 bytes of RIFF header and 8 of chunk header remain, so the format chunk is announced but
    // has no body.
    headerOnly.resize(20);
    // Starts with the Ogg page tag, so it is taken for Ogg and must be refused by the Vorbis step,
    // not as an unknown file.
    std::vector<std::uint8_t> notOgg = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0};
    std::ifstream in24(FIXTURES + "tone_mono24.wav", std::ios::binary);
    std::vector<std::uint8_t> wav24((std::istreambuf_iterator<char>(in24)), std::istreambuf_iterator<char>());
    // An unreadable fixture would leave no bytes and be refused for the wrong reason, so that is
    // caught here.
    ASSERT_FALSE(wav24.empty());

    const Case cases[] = {
        {"float samples", MakeWav(floatWav), "not integer PCM"},
        {"24-bit extensible", wav24, "24-bit"},
        {"six channels", MakeWav(surround), "6 channels"},
        {"sample rate 0", MakeWav(noRate), "sample rate"},
        {"no samples", MakeWav(empty), "no samples"},
        {"data before format", MakeWav(dataFirst), "no format chunk"},
        {"cut inside the format chunk", headerOnly, "no data chunk"},
        {"an Ogg page that is not Vorbis", notOgg, "Ogg Vorbis"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "neither"},
        {"nothing", {}, "neither"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PcmClip pcm;
        std::string error;
        EXPECT_FALSE(ClipDecoder::Decode(c.bytes, pcm, error));
        // Matching part of the text shows that the case was refused for its own defect and not by
        // an earlier check.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(pcm.data.empty());
    }
}

TEST(ClipDecoderTest, AMissingFileIsAnErrorNotACrash) {
    PcmClip pcm;
    std::string error;
    EXPECT_FALSE(ClipDecoder::DecodeFile(FIXTURES + "no_such_clip.wav", pcm, error));
    EXPECT_NE(error.find("cannot be opened"), std::string::npos);
}

}  // namespace
}  // namespace tw
