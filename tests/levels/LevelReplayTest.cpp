// The 32 levels with their winning replays. Each replay is played headless from a fresh start, the
// way `tapway --headless --level N --replay assets/replays/TileMap_N.replay` plays it, and must
// reach the score panel with the total it stores; when a level or the character's physics changes,
// the cases that fail name the levels whose replays broke (tools/solver finds new ones).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "main/Game.h"
#include "engine/core/Engine.h"
#include "platform/null/NullBackends.h"
#include "engine/replay/ReplayFile.h"
#include "engine/replay/StateHash.h"
#include "gameplay/GameDataManager.h"
#include "gameplay/GamePlayManager.h"
#include "engine/api/Log.h"
#include "engine/api/TileMap.h"

namespace tw {
namespace {

constexpr int LEVEL_COUNT = 32;
constexpr int SCREEN_WIDTH = 960;
constexpr int SCREEN_HEIGHT = 640;
/// Frames a replay may run past the score-panel frame it stores before it counts as broken.
constexpr long long LATE_FRAMES = 120;
constexpr int ITEM_LAYER = 1;
constexpr float TILE = 24.0f;

std::string LevelPath(int level) {
    return std::string(TAPWAY_ASSET_DIR) + "/levels/TileMap_" + std::to_string(level) + ".tmx";
}

std::string ReplayPath(int level) {
    return std::string(TAPWAY_ASSET_DIR) + "/replays/TileMap_" + std::to_string(level) + ".replay";
}

struct Replay {
    std::vector<ScriptedTap> taps;
    std::map<std::string, std::string> headers;
    int Header(const std::string& key) const {
        const auto it = headers.find(key);
        return it == headers.end() ? -1 : std::stoi(it->second);
    }
};

struct Played {
    bool scorePanel = false;
    long long frame = 0;
    int total = 0;
    std::string stateHash;
    std::string stderrText;
};

/// A headless run as the program makes it: null window and sound, online, progress in memory;
/// with `drawn`, every frame is also drawn (into the null renderer) as a window would draw it.
Played Play(int level, const std::vector<ScriptedTap>& taps, long long lastFrame, bool drawn = false) {
    Played out;
    SetLogQuiet(true);
    testing::internal::CaptureStderr();
    {
        GameSetup setup;
        setup.width = SCREEN_WIDTH;
        setup.height = SCREEN_HEIGHT;
        setup.startLevel = level;
        setup.taps = taps;
        Game game(std::move(setup));
        Engine& engine = game.engine();
        engine.renderEnabled = drawn;
        while (engine.Frame() < lastFrame) {
            engine.RunFrame();
            const GamePlayManager* gameplay = GamePlayManager::Instance();
            if (gameplay && gameplay->currentState() == GamePlayState::SCORE_PANEL) {
                out.scorePanel = true;
                break;
            }
        }
        out.frame = engine.Frame();
        if (const GameDataManager* data = GameDataManager::Instance())
            out.total = data->currentScore + data->timeBonus + data->attemptsBonus;
        out.stateHash = FormatStateHash(StateHash(engine, out.total));
    }
    out.stderrText = testing::internal::GetCapturedStderr();
    SetLogQuiet(false);
    return out;
}

class LevelTest : public testing::TestWithParam<int> {
protected:
    int level() const { return GetParam(); }

    bool LoadReplayFile(Replay& r) {
        std::string error;
        const bool ok = LoadReplay(ReplayPath(level()), r.taps, error, &r.headers);
        EXPECT_TRUE(ok) << "level " << level() << ": " << error;
        return ok;
    }
};

TEST_P(LevelTest, ItsReplayReachesTheScorePanelWithTheStoredTotal) {
    Replay replay;
    if (!LoadReplayFile(replay)) return;
    ASSERT_EQ(replay.Header("level"), level()) << ReplayPath(level()) << " is for another level";
    const int stored = replay.Header("total");
    const int panelFrame = replay.Header("panel_frame");
    ASSERT_GT(stored, 0) << "level " << level() << ": the replay stores no '# total=' header";
    ASSERT_GT(panelFrame, 0) << "level " << level() << ": the replay stores no '# panel_frame=' header";

    const Played played = Play(level(), replay.taps, panelFrame + LATE_FRAMES);
    EXPECT_TRUE(played.scorePanel) << "level " << level() << ": the replay no longer reaches the score panel "
                                   << "(ran " << played.frame << " frames; it used to take " << panelFrame
                                   << "); find a new one with tools/solver";
    EXPECT_EQ(played.frame, panelFrame) << "level " << level() << ": the score panel comes at another frame";
    EXPECT_EQ(played.total, stored) << "level " << level() << ": the replay scores another total";
    // The same total can hide a moved run: the bodies' exact end state is stored too.
    EXPECT_EQ(played.stateHash, replay.headers["state_hash"])
        << "level " << level() << ": the run ends in another state (bodies or score); if the change "
        << "is intended, rewrite the header with tapway_solver rescore";
    EXPECT_EQ(played.stderrText.find("error"), std::string::npos)
        << "level " << level() << " logged an error:\n" << played.stderrText;
}

// Drawing moves objects between physics states and back; the simulation must never see it.
TEST_P(LevelTest, DrawnEveryFrameItsReplayEndsTheSame) {
    Replay replay;
    if (!LoadReplayFile(replay)) return;
    const int panelFrame = replay.Header("panel_frame");
    ASSERT_GT(panelFrame, 0);
    const Played played = Play(level(), replay.taps, panelFrame + LATE_FRAMES, true);
    EXPECT_TRUE(played.scorePanel) << "level " << level();
    EXPECT_EQ(played.frame, panelFrame) << "level " << level();
    EXPECT_EQ(played.total, replay.Header("total")) << "level " << level();
}

TEST_P(LevelTest, ItsMapHoldsWhatALevelNeeds) {
    TileMap map;
    ASSERT_TRUE(map.Load(LevelPath(level()))) << "level " << level() << " does not load";
    EXPECT_GE(map.LayerCount(), 3) << "level " << level() << ": ground, items and tube layers";
    const int duration = std::atoi(map.GetProperty("durationInSeconds").c_str());
    EXPECT_GT(duration, 0) << "level " << level() << ": durationInSeconds";

    // A map without a scene object has cell (0, 0)'s centre at the origin.
    Vec2 spawn;
    Vec2 goal;
    ASSERT_TRUE(map.GetPointObject("Spawn", spawn)) << "level " << level();
    ASSERT_TRUE(map.GetPointObject("Goal", goal)) << "level " << level();
    const int sx = static_cast<int>((spawn.x + TILE * 0.5f) / TILE);
    const int sy = static_cast<int>((spawn.y + TILE * 0.5f) / TILE);
    const int gx = static_cast<int>((goal.x + TILE * 0.5f) / TILE);
    const int gy = static_cast<int>((goal.y + TILE * 0.5f) / TILE);
    EXPECT_EQ(map.GetTile(sx, sy, 0), -1) << "level " << level() << ": the spawn point is inside ground";
    EXPECT_NE(map.GetTile(sx, sy - 1, 0), -1) << "level " << level() << ": no ground under the spawn point";
    const int goalTile = map.GetTile(gx, gy, ITEM_LAYER);
    EXPECT_EQ(goalTile == -1 ? std::string() : map.GetTileInfoString(goalTile), "Goal")
        << "level " << level() << ": the Goal point is not on the goal tile";

    // The time limit leaves room over the replay's time, so the time bonus rewards a faster run.
    Replay replay;
    if (!LoadReplayFile(replay)) return;
    const double seconds = std::stod(replay.headers["seconds"]);
    EXPECT_GT(duration, seconds * 1.25) << "level " << level() << ": a time limit of " << duration
                                         << " s is too tight for a run of " << seconds << " s";
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelTest, testing::Range(1, LEVEL_COUNT + 1),
                         [](const testing::TestParamInfo<int>& p) { return "Level" + std::to_string(p.param); });

// Every tile class of the tile set is met somewhere in the game.
TEST(LevelSetTest, EveryTileClassIsUsedBySomeLevel) {
    std::set<std::string> classes;
    std::set<std::string> used;
    for (int level = 1; level <= LEVEL_COUNT; ++level) {
        TileMap map;
        ASSERT_TRUE(map.Load(LevelPath(level))) << "level " << level << " does not load";
        if (classes.empty())
            for (int id = 0; id < 100; ++id)
                if (!map.GetTileInfoString(id).empty()) classes.insert(map.GetTileInfoString(id));
        for (int y = 0; y < map.Height(); ++y)
            for (int x = 0; x < map.Width(); ++x) {
                const int id = map.GetTile(x, y, ITEM_LAYER);
                if (id >= 0 && !map.GetTileInfoString(id).empty()) used.insert(map.GetTileInfoString(id));
            }
    }
    ASSERT_FALSE(classes.empty()) << "the tile set names no classes";
    for (const std::string& name : classes) EXPECT_TRUE(used.count(name)) << "no level uses a " << name << " tile";
}

}  // namespace
}  // namespace tw
