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

TEST(FuzzRegression, MapsAndTileSetsThatCrashedAreTurnedDownInOneLine) {
    const fs::path folder = fs::path(TAPWAY_FIXTURE_DIR) / "reliability" / "fuzz_tmx";
    int inputs = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().filename().string());
        ++inputs;
        testing::internal::CaptureStderr();
        const bool loaded = fuzz::LoadTmxOrTsx(ReadBytes(entry.path()));
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(loaded);
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        EXPECT_NE(log.find("Tile map "), std::string::npos) << log;
    }
    EXPECT_GT(inputs, 0) << "no inputs in " << folder;
}

}  // namespace
}  // namespace tw::reliability
