// --report-screens: the lines a program outside the game drives it by (the browser test). They
// name the screen and the buttons a tap reaches, come only when something changed, and follow a
// replay played on another screen size to the same score panel.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "TempFolder.h"
#include "engine/replay/ReplayFile.h"

namespace tw::reliability {
namespace {

using nlohmann::json;

constexpr const char* PREFIX = "tapway: screen ";

std::vector<json> Reports(const std::string& out) {
    std::vector<json> reports;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind(PREFIX, 0) != 0) continue;
        reports.push_back(json::parse(line.substr(std::string(PREFIX).size())));
    }
    return reports;
}

bool HasButton(const json& report, const std::string& name) {
    for (const json& b : report["buttons"])
        if (b[0] == name) return true;
    return false;
}

TEST(ScreenReportTest, TheMenuNamesItsButtonsAndALineComesOnlyWithAChange) {
    TempFolder home{"tapway-report"};
    const ChildResult r = RunTapway({"--headless", "--frames", "180", "--report-screens"}, home.path().string());
    ASSERT_TRUE(r.exited && r.code == 0) << r.describe() << r.err;
    const std::vector<json> reports = Reports(r.out);
    ASSERT_FALSE(reports.empty()) << r.out;
    const json& last = reports.back();
    EXPECT_EQ(last["main"], "MENU");
    EXPECT_EQ(last["size"], json::array({960, 640}));
    EXPECT_EQ(last["window"], json::array({960, 640}));
    EXPECT_EQ(last["view"], json::array({0, 0}));
    ASSERT_TRUE(HasButton(last, "Play")) << last.dump();
    for (const json& b : last["buttons"]) {
        EXPECT_GE(b[1].get<int>(), 0);
        EXPECT_LE(b[1].get<int>(), 960);
        EXPECT_GE(b[2].get<int>(), 0);
        EXPECT_LE(b[2].get<int>(), 640);
    }
    EXPECT_LT(reports.size(), 180u);
    for (std::size_t i = 1; i < reports.size(); ++i) {
        json a = reports[i - 1];
        json b = reports[i];
        EXPECT_LT(a["frame"], b["frame"]);
        a.erase("frame");
        b.erase("frame");
        EXPECT_NE(a, b) << "line " << i << " repeats the one before";
    }
}

// A window wider than the view's shapes: the screen sits between bars, and the report says where,
// so a tap from outside lands on the button.
TEST(ScreenReportTest, ALetterboxedScreenSaysWhereItSitsInTheWindow) {
    TempFolder home{"tapway-report"};
    const ChildResult r = RunTapway({"--headless", "--frames", "120", "--size", "3840x1080", "--report-screens"},
                                    home.path().string());
    ASSERT_TRUE(r.exited && r.code == 0) << r.describe() << r.err;
    const std::vector<json> reports = Reports(r.out);
    ASSERT_FALSE(reports.empty()) << r.out;
    const json& last = reports.back();
    const int width = last["size"][0];
    const int height = last["size"][1];
    EXPECT_EQ(last["window"], json::array({3840, 1080}));
    EXPECT_EQ(height, 1080);
    EXPECT_LT(width, 3840);
    EXPECT_EQ(last["view"], json::array({(3840 - width) / 2, 0}));
    ASSERT_TRUE(HasButton(last, "Play")) << last.dump();
}

// The winning replay of level 1 was made on a 960x640 screen; on a phone-sized one its taps land
// on the same places, and the run ends on the same frame with the same total.
TEST(ScreenReportTest, AReplayOnAnotherScreenSizeReachesTheSameScorePanel) {
    TempFolder home{"tapway-report"};
    const std::string replay = std::string(TAPWAY_ASSET_DIR) + "/replays/TileMap_1.replay";
    std::vector<ScriptedTap> taps;
    std::map<std::string, std::string> headers;
    std::string error;
    ASSERT_TRUE(LoadReplay(replay, taps, error, &headers)) << error;
    ASSERT_EQ(headers["screen"], "960x640");
    const int panelFrame = std::stoi(headers["panel_frame"]);
    const int total = std::stoi(headers["total"]);
    // A second past the stored panel frame, so that the run stops whatever the level's length.
    const ChildResult r = RunTapway({"--headless", "--level", "1", "--replay", replay, "--size", "2532x1170",
                                     "--frames", std::to_string(panelFrame + 60), "--report-screens"},
                                    home.path().string());
    ASSERT_TRUE(r.exited && r.code == 0) << r.describe() << r.err;
    const std::vector<json> reports = Reports(r.out);
    const json* panel = nullptr;
    for (const json& report : reports)
        if (report["play"] == "SCORE_PANEL" && !panel) panel = &report;
    ASSERT_NE(panel, nullptr) << r.out;
    EXPECT_EQ((*panel)["frame"], panelFrame);
    EXPECT_EQ((*panel)["total"], total);
    EXPECT_EQ((*panel)["best"], total);
    EXPECT_EQ((*panel)["level"], 1);
    EXPECT_EQ((*panel)["size"], json::array({2532, 1170}));
    // The tally starts from the coins (a headless replay stops at the panel, before it counts).
    EXPECT_LT((*panel)["shown"].get<int>(), total);
}

}  // namespace
}  // namespace tw::reliability
