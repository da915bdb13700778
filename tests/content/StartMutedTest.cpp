// --mute in the real game scene: the game starts in the drawer's muted state, and the drawer's
// sound switch turns the sound on. Before, the device was held silent below the game's switch,
// whose icon still said "on" and could never bring the sound back.
#include "GameSceneDriver.h"
#include "audio/SoundManager.h"
#include "engine/api/Audio.h"
#include "util/SpriteSwitch.h"

namespace tw {
namespace {

class StartMutedTest : public testing_content::GameSceneTest {
protected:
    void BeforeStart() override {
        content::LaunchOptions launch;
        launch.mute = true;
        content::SetLaunchOptions(launch);
    }
    SceneObject* SoundSwitch() const { return Named(content::DRAWER_SOUND_OPTION, "SettingsRoot"); }
    std::string Icon() const { return SoundSwitch()->Get<SpriteSwitch>()->currentFrame(); }
};

TEST_F(StartMutedTest, TheSoundSwitchStartsOffAndTurnsTheSoundOn) {
    RunFrames(2);
    EXPECT_TRUE(AudioPaused());
    EXPECT_EQ(Icon(), "icon_sound_off");
    ASSERT_TRUE(Tap(Toggle(), "the drawer's toggle"));
    ASSERT_TRUE(DrawerSettled(true));
    ASSERT_TRUE(Tap(SoundSwitch(), "the sound switch"));
    EXPECT_FALSE(AudioPaused());
    EXPECT_EQ(Icon(), "icon_sound_on");
    EXPECT_TRUE(SoundManager::Instance()->musicSource->IsPlaying()) << "the menu music sounds";
    ASSERT_TRUE(Tap(SoundSwitch(), "the sound switch"));
    EXPECT_TRUE(AudioPaused());
    EXPECT_EQ(Icon(), "icon_sound_off");
}

class StartWithSoundTest : public testing_content::GameSceneTest {};

TEST_F(StartWithSoundTest, WithoutMuteTheGameStartsWithTheSoundOn) {
    RunFrames(2);
    EXPECT_FALSE(AudioPaused());
    EXPECT_EQ(Named(content::DRAWER_SOUND_OPTION, "SettingsRoot")->Get<SpriteSwitch>()->currentFrame(),
              "icon_sound_on");
}

}  // namespace
}  // namespace tw
