// Analytics events as JSON lines in the data folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "platform/files/JsonLinesAnalytics.h"
#include "engine/api/Analytics.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

class JsonLinesAnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tapway-analytics-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }
    // Reads one event per line. A line that is not complete JSON makes parse throw and fails the
    // test, so an unescaped newline inside an event cannot go unnoticed.
    std::vector<nlohmann::json> ReadEvents() const {
        std::ifstream in(folder / JsonLinesAnalytics::FILE_NAME);
        std::vector<nlohmann::json> events;
        for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
        return events;
    }
    fs::path folder;
};

TEST_F(JsonLinesAnalyticsTest, EachEventIsOneParseableLineAppendedToTheFile) {
    // The clock is handed in and reads this variable, so the test sets the time of each event
    // itself.
    std::time_t now = 0;
    JsonLinesAnalytics analytics(folder.string(), [&now] { return now; });
    EXPECT_TRUE(analytics.Record("GameProgress", {{"LevelsCompleted", 1}}));
    // 90061 seconds are one day, one hour, one minute and one second, hence 1970-01-02T01:01:01Z
    // below.
    now = 86400 + 3600 + 61;
    // The quote and the newline must be escaped in the file; written raw, they would break the
    // JSON and split the event over two lines.
    EXPECT_TRUE(analytics.Record("Quote\"and\nbreak", {}));
    // Reopened by a later run: the file grows, nothing is lost.
    JsonLinesAnalytics later(folder.string(), [] { return std::time_t{0}; });
    // The first two events must still be there ahead of this one, which is why three are expected.
    EXPECT_TRUE(later.Record("GameProgress", {{"LevelsCompleted", 4}, {"Other", -2}}));

    const std::vector<nlohmann::json> events = ReadEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["event"], "GameProgress");
    EXPECT_EQ(events[0]["values"]["LevelsCompleted"], 1);
    EXPECT_EQ(events[0]["time"], "1970-01-01T00:00:00Z");
    EXPECT_EQ(events[1]["event"], "Quote\"and\nbreak");
    // An event without values still has an empty object, not null or a missing field, so readers
    // can treat every line alike.
    EXPECT_TRUE(events[1]["values"].is_object());
    EXPECT_TRUE(events[1]["values"].empty());
    EXPECT_EQ(events[1]["time"], "1970-01-02T01:01:01Z");
    EXPECT_EQ(events[2]["values"], (nlohmann::json{{"LevelsCompleted", 4}, {"Other", -2}}));
}

TEST_F(JsonLinesAnalyticsTest, BadBytesInANameAreReplacedNotThrown) {
    JsonLinesAnalytics analytics(folder.string());
    // The two bytes are not valid UTF-8, on which the JSON library throws by default when it
    // writes text out.
    EXPECT_TRUE(analytics.Record(std::string("bad\xff\xfe", 5), {}));
    const std::vector<nlohmann::json> events = ReadEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"].get<std::string>(), "bad\xEF\xBF\xBD\xEF\xBF\xBD");  // one U+FFFD per byte
}

TEST_F(JsonLinesAnalyticsTest, AnUnwritableFileFailsWithOneWarningAndAnEmptyNameIsRefused) {
    fs::create_directory(folder / JsonLinesAnalytics::FILE_NAME);  // nothing can be appended to a folder
    JsonLinesAnalytics analytics(folder.string());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(analytics.Record("GameProgress", {{"LevelsCompleted", 1}}));
    // The second failure returns false like the first but adds no line to the log.
    EXPECT_FALSE(analytics.Record("GameProgress", {{"LevelsCompleted", 2}}));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find(analytics.path()), std::string::npos) << log;
    // An empty name is refused whatever the state of the file, and an empty folder path leaves
    // nowhere to write.
    EXPECT_FALSE(analytics.Record("", {}));
    EXPECT_FALSE(JsonLinesAnalytics("").Record("GameProgress", {}));
}

TEST_F(JsonLinesAnalyticsTest, TheGameCallReachesTheFileThroughTheEngine) {
    Engine engine{EngineConfig{}};
    // Analytics::Record names no target: the engine passes the event to the object installed here,
    // and its success comes back to the caller.
    engine.SetAnalytics(std::make_unique<JsonLinesAnalytics>(folder.string()));
    EXPECT_TRUE(Analytics::Record("GameProgress", {{"LevelsCompleted", 1}}));
    const std::vector<nlohmann::json> events = ReadEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["values"]["LevelsCompleted"], 1);
}

}  // namespace
}  // namespace tw
