#pragma once
// Decodes sound files into PCM for the audio device: RIFF WAV (8- or 16-bit integer PCM) and
// Ogg Vorbis, mono or stereo. The kind is told by the file's first bytes, not its name.
#include <cstdint>
#include <string>
#include <vector>

namespace tw {

struct PcmClip {
    int channels = 0;       ///< 1 or 2
    int sampleRate = 0;     ///< frames per second
    int bitsPerSample = 0;  ///< 8 (unsigned) or 16 (signed, little-endian)
    std::vector<std::uint8_t> data;

    int SampleFrames() const;
    float lengthSeconds() const;
};

namespace ClipDecoder {

/// Decodes bytes already read from a file; on failure returns false and says why in `error`.
bool Decode(const std::vector<std::uint8_t>& bytes, PcmClip& out, std::string& error);
/// Reads and decodes a file.
bool DecodeFile(const std::string& path, PcmClip& out, std::string& error);

}  // namespace ClipDecoder

}  // namespace tw
