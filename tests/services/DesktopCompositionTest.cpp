// The real services installed together: saved data lands in the engine's data folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/openal/OpenALAudio.h"
#include "platform/files/DataFolder.h"
#include "main/Game.h"
#include "platform/files/FilePreferences.h"
#include "platform/files/JsonLinesAnalytics.h"
#include "engine/api/Adverts.h"
#include "engine/api/Analytics.h"
#include "engine/api/App.h"
#include "engine/api/Preferences.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Runs the desktop services against temporary folders and checks what they leave on disk. One test
// composes a whole Game and reads its files back after shutdown; the other covers how DataFolder
// picks, creates or refuses a folder. The variable is set during static initialisation, before a
// test can open OpenAL, so no sound card is needed. A value already in the environment is kept,
// and setenv returns 0 then too.
const bool g_nullDriver = setenv("ALSOFT_DRIVERS", "null", 0) == 0;

// The desktop composition: every service is the real one and writes to the data folder.
TEST(DesktopCompositionTest, EveryServiceIsTheRealOneAndWritesToTheDataFolder) {
    ASSERT_TRUE(g_nullDriver);
    std::string pattern = (fs::temp_directory_path() / "tapway-services-XXXXXX").string();
    // Replaces the X's inside the string itself, so pattern holds the real folder name from here
    // on.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    {
        GameSetup setup;
        setup.sound = true;
        setup.desktopServices = true;
        setup.offline = true;
        setup.ads = HouseAdsMode::None;
        setup.dataDir = pattern;
        setup.openStartScene = false;
        // The inner scope destroys the game before the files are checked, so whatever is written
        // at shutdown counts too.
        Game game(std::move(setup));
        ASSERT_TRUE(game.ok());
        Engine& engine = game.engine();

        EXPECT_NE(dynamic_cast<OpenALAudio*>(&engine.Sound()), nullptr);
        EXPECT_EQ(App::Network(), NetworkState::None);
        EXPECT_FALSE(Adverts::IsReady());
        Preferences::Write("LevelsCompleted", 1);
        EXPECT_TRUE(Analytics::Record("GameProgress", {{"LevelsCompleted", 1}}));
    }
    EXPECT_TRUE(fs::is_regular_file(fs::path(pattern) / FilePreferences::FILE_NAME));
    EXPECT_TRUE(fs::is_regular_file(fs::path(pattern) / JsonLinesAnalytics::FILE_NAME));
    int value = 0;
    // A new FilePreferences object has nothing in memory from the game, so the value must come
    // from the file.
    EXPECT_TRUE(FilePreferences(pattern).Get("LevelsCompleted", value));
    EXPECT_EQ(value, 1);
    fs::remove_all(pattern);
}

TEST(DataFolderTest, TheOptionIsCreatedOrRefusedAndTheDefaultFollowsXdgDataHome) {
    std::string pattern = (fs::temp_directory_path() / "tapway-folder-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;

    EXPECT_EQ(DataFolder::Resolve((root / "a/b/").string()), (root / "a/b").string());
    EXPECT_TRUE(fs::is_directory(root / "a/b"));

    { std::ofstream(root / "plain-file") << "x"; }
    testing::internal::CaptureStderr();
    // A regular file stands where the parent folder should be, so the path cannot be created. The
    // refusal must log one line naming it.
    EXPECT_EQ(DataFolder::Resolve((root / "plain-file/saves").string()), "");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("plain-file/saves"), std::string::npos) << log;

    const char* saved = std::getenv("XDG_DATA_HOME");
    // Copied before the variable is changed, since setenv may invalidate the pointer from getenv.
    // Afterwards saved only tells whether the variable was set.
    const std::string savedValue = saved ? saved : "";
    setenv("XDG_DATA_HOME", (root / "xdg").c_str(), 1);
    const std::string folder = DataFolder::Resolve("");
    EXPECT_EQ(folder, (root / "xdg/tapway/tapway").string());
    EXPECT_TRUE(fs::is_directory(folder));
    if (saved) {
        setenv("XDG_DATA_HOME", savedValue.c_str(), 1);
    } else {
        // A variable that was absent is removed again, not left set, so later tests see the
        // environment they started with.
        unsetenv("XDG_DATA_HOME");
    }
    fs::remove_all(root);
}

}  // namespace
}  // namespace tw
