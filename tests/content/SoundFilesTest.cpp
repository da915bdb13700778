// The clips the audio device reads while the window starts are the ones the game loads: one left
// off the list would be read in the first frame after all, one too many would be read for nothing.
#include <set>

#include "GameSceneDriver.h"
#include "engine/api/App.h"

namespace tw {
namespace {

class SoundFilesTest : public testing_content::GameSceneTest {};

TEST_F(SoundFilesTest, TheClipsReadAheadAreTheOnesTheMenuAndALevelLoad) {
    ASSERT_TRUE(PlayLevelOne());
    RunFrames(testing_content::SECOND);
    auto* audio = dynamic_cast<NullAudio*>(&engine.Sound());
    ASSERT_NE(audio, nullptr);
    const std::vector<std::string> files = audio->LoadedFiles();
    const std::set<std::string> loaded(files.begin(), files.end());
    std::set<std::string> ahead;
    for (const std::string& file : content::SoundFiles()) ahead.insert(App::AssetFolder() + "/" + file);
    EXPECT_EQ(loaded, ahead);
}

}  // namespace
}  // namespace tw
