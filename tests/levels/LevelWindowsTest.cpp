// How much timing slack the shipped levels give. A tap's window is the run of consecutive frames
// around it at which its level is still won (tools/solver/Windows.h measures it by replaying the
// stored replay with the tap moved, alone or with the taps after it). Every tap of every level
// needs a window of 6 frames (100 ms), those of stage 1 9 frames and those of levels 1 to 4 12;
// the replays store their tightest window, which must be the measured one, and it may only fall
// gently from level to level: no level tighter than the one two places after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/replay/ReplayFile.h"
#include "engine/api/Log.h"
#include "solver/Windows.h"

#if defined(__SANITIZE_ADDRESS__)
#define TAPWAY_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAPWAY_UNDER_SANITIZER 1
#endif
#endif

namespace tw {
namespace {

constexpr int LEVEL_COUNT = 32;
/// The cases run side by side (ctest -j), so each measures on one core.
constexpr int WORKERS = 1;
/// Under the sanitizers a level's measure takes minutes, so those builds measure only these: the
/// one with the instructions' button (its tap is no move) and the first of the castle.
constexpr int SANITIZER_SAMPLE[] = {1, 17};

int RequiredWindow(int level) {
    if (level <= 4) return 12;
    if (level <= 16) return 9;
    return 6;
}

struct StoredReplay {
    std::vector<ScriptedTap> taps;
    std::map<std::string, std::string> headers;
    int tightest = 0;
};

bool Load(int level, StoredReplay& r, std::string& error) {
    const std::string path = std::string(TAPWAY_ASSET_DIR) + "/replays/TileMap_" + std::to_string(level) + ".replay";
    if (!LoadReplay(path, r.taps, error, &r.headers)) return false;
    const auto it = r.headers.find("tightest");
    if (it == r.headers.end()) {
        error = path + ": no '# tightest=' header; solve the level again with tools/solver";
        return false;
    }
    r.tightest = std::stoi(it->second);
    return true;
}

// The stored figures alone: cheap, so it runs in every build.
TEST(LevelWindowsTest, TheTightestWindowFallsGentlyFromLevelToLevel) {
    std::vector<int> tightest(LEVEL_COUNT + 1, 0);
    for (int level = 1; level <= LEVEL_COUNT; ++level) {
        StoredReplay r;
        std::string error;
        ASSERT_TRUE(Load(level, r, error)) << error;
        tightest[static_cast<std::size_t>(level)] = r.tightest;
        EXPECT_GE(r.tightest, RequiredWindow(level)) << "level " << level << " stores a tightest window of "
                                                     << r.tightest << " frames";
    }
    for (int level = 1; level + 2 <= LEVEL_COUNT; ++level) {
        const int here = tightest[static_cast<std::size_t>(level)];
        const int later = tightest[static_cast<std::size_t>(level + 2)];
        EXPECT_GE(here, later) << "level " << level << " (" << here << " frames) is tighter than level "
                               << level + 2 << " (" << later << " frames)";
    }
}

class LevelWindows : public testing::TestWithParam<int> {};

// Each tap is widened one frame past the stored tightest and no further: enough to find the
// tightest exactly and to see every tap reach the minimum.
TEST_P(LevelWindows, EveryTapHasItsWindowAndTheStoredTightestIsTheMeasuredOne) {
    const int level = GetParam();
#ifdef TAPWAY_UNDER_SANITIZER
    if (std::find(std::begin(SANITIZER_SAMPLE), std::end(SANITIZER_SAMPLE), level) == std::end(SANITIZER_SAMPLE))
        GTEST_SKIP() << "replaying a level hundreds of times is too slow under the sanitizers; the release "
                        "build measures every level, this build levels 1 and 17";
#endif
    StoredReplay r;
    std::string error;
    ASSERT_TRUE(Load(level, r, error)) << error;
    solver::WindowOptions options;
    options.workers = WORKERS;
    options.enough = r.tightest + 1;
    SetLogQuiet(true);
    const solver::WindowReport report = solver::MeasureWindows(level, r.taps, options);
    SetLogQuiet(false);
    ASSERT_TRUE(report.won) << "level " << level << ": the replay does not reach the goal";
    ASSERT_FALSE(report.taps.empty()) << "level " << level << ": no tap under control";
    const int required = RequiredWindow(level);
    for (const solver::TapWindow& w : report.taps)
        EXPECT_GE(w.Width(), required) << "level " << level << ": tap " << w.index + 1 << " at frame " << w.frame
                                       << " (cell " << static_cast<int>(w.x / 24.0f) << ", "
                                       << static_cast<int>(w.y / 24.0f) << ") has a window of " << w.Width()
                                       << " frames (" << w.early << " early, " << w.late << " late)";
    EXPECT_EQ(report.Tightest(), r.tightest) << "level " << level << ": the replay stores a tightest window of "
                                             << r.tightest << " frames, measured " << report.Tightest();
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelWindows, testing::Range(1, LEVEL_COUNT + 1),
                         [](const testing::TestParamInfo<int>& p) { return "Level" + std::to_string(p.param); });

}  // namespace
}  // namespace tw
