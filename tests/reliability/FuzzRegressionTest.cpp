// Inputs the fuzzers once crashed on, fed to the same entry points: each is now turned down with
// one line that names the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../../fuzz/FuzzEntryPoints.h"

namespace tw::reliability {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A damaged image left to stb_image came back without a reason when the library gave none.
TEST(FuzzRegression, ImagesThatBrokeTheDecodersPromisesAreTurnedDownWithAReason) {
    const fs::path folder = fs::path(TAPWAY_FIXTURE_DIR) / "reliability" / "fuzz_png";
    int inputs = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().filename().string());
        ++inputs;
        EXPECT_FALSE(fuzz::DecodeImage(ReadBytes(entry.path())));
    }
    EXPECT_GT(inputs, 0) << "no inputs in " << folder;
}

TEST(FuzzRegression, MapsAndTileSetsThatCrashedAreTurnedDownInOneLine) {
    const fs::path folder = fs::path(TAPWAY_FIXTURE_DIR) / "reliability" / "fuzz_tmx";
    int inputs = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().filename().string());
        ++inputs;
        for (const auto load : {fuzz::LoadTmxOrTsx, fuzz::LoadTmxOrTsxFromDisk}) {
            testing::internal::CaptureStderr();
            const bool loaded = load(ReadBytes(entry.path()));
            const std::string log = testing::internal::GetCapturedStderr();
            EXPECT_FALSE(loaded);
            EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
            EXPECT_NE(log.find("Tile map "), std::string::npos) << log;
        }
    }
    EXPECT_GT(inputs, 0) << "no inputs in " << folder;
}

// A font number no character code holds was cast from float all the same (undefined behaviour,
// caught by the sanitizers).
TEST(FuzzRegression, FontsThatCrashedAreRefused) {
    const fs::path folder = fs::path(TAPWAY_FIXTURE_DIR) / "reliability" / "fuzz_font";
    int inputs = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().filename().string());
        ++inputs;
        EXPECT_FALSE(fuzz::ParseFont(ReadBytes(entry.path())));
    }
    EXPECT_GT(inputs, 0) << "no inputs in " << folder;
}

}  // namespace
}  // namespace tw::reliability

#include "platform/openal/ClipDecoder.h"

namespace tw::reliability {
namespace {

// The sound decoder's library frees uninitialised pointers when a comment length cannot be
// allocated; such a file must be refused before it gets there.
TEST(FuzzRegression, AnOggWhoseCommentLengthExceedsTheFileIsRefused) {
    const auto path = std::filesystem::path(TAPWAY_FIXTURE_DIR) / "reliability" / "fuzz_sound" /
                      "ogg_comment_length_invalid_free.ogg";
    const std::string text = ReadBytes(path);
    ASSERT_FALSE(text.empty()) << path;
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    PcmClip clip;
    std::string error;
    EXPECT_FALSE(ClipDecoder::Decode(bytes, clip, error));
    EXPECT_NE(error.find("comment header"), std::string::npos) << error;
}

// Damaged Ogg files the fuzzer kept: a comment count read from the next page's header (a
// null list walked inside the library once), setup errors the library leaks a little on (left to
// it: tests/lsan.supp). Each is refused in words.
TEST(FuzzRegression, DamagedOggsAreRefused) {
    const fs::path folder = fs::path(TAPWAY_FIXTURE_DIR) / "reliability" / "fuzz_sound";
    int inputs = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".ogg") continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++inputs;
        const std::string text = ReadBytes(entry.path());
        const std::vector<std::uint8_t> bytes(text.begin(), text.end());
        PcmClip clip;
        std::string error;
        EXPECT_FALSE(ClipDecoder::Decode(bytes, clip, error));
        EXPECT_FALSE(error.empty());
    }
    EXPECT_GE(inputs, 3) << "inputs missing from " << folder;
}

}  // namespace
}  // namespace tw::reliability
