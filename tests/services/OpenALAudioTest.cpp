// The OpenAL device: the default device on OpenAL Soft's null driver, and the loopback output,
// whose time moves only when Advance renders it, for everything that depends on time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/null/NullBackends.h"
#include "platform/openal/OpenALAudio.h"

namespace tw {
namespace {

// OpenAL reads its driver list once, at the first call: set it before any test runs. CTest sets
// it too; a value already there (the no-device test's child) wins.
const bool g_nullDriver = setenv("ALSOFT_DRIVERS", "null", 0) == 0;

const std::string FIXTURES = std::string(TAPWAY_FIXTURE_DIR) + "/services/";
const std::string TONE = FIXTURES + "tone_mono16.wav";  // 0.1 s
constexpr float STEP = 0.01f;

TEST(OpenALAudioTest, DefaultDeviceOpensLoadsOnceAndPlaysLoopsUntilStopped) {
    ASSERT_TRUE(g_nullDriver);
    OpenALAudio audio;
    ASSERT_TRUE(audio.ok()) << audio.failure();
    EXPECT_EQ(audio.voicePoolSize(), OpenALAudio::MAX_VOICES);

    float length = 0.0f;
    const int clip = audio.LoadClip(TONE, length);
    ASSERT_GE(clip, 0);
    EXPECT_NEAR(length, 0.1f, 1e-4f);
    float again = 0.0f;
    EXPECT_EQ(audio.LoadClip(TONE, again), clip);
    EXPECT_EQ(again, length);

    const int music = audio.Play(clip, 1.0f, 1.0f, true);
    const int other = audio.Play(clip, 0.5f, 1.2f, true);
    EXPECT_NE(music, other);
    EXPECT_TRUE(audio.IsPlaying(music));
    EXPECT_TRUE(audio.IsPlaying(other));
    audio.Stop(music);
    EXPECT_FALSE(audio.IsPlaying(music));
    EXPECT_TRUE(audio.IsPlaying(other));

    // Pausing holds the device; voices still count as sounding, as the game expects.
    audio.SetPaused(true);
    EXPECT_TRUE(audio.IsPlaying(other));
    audio.SetPaused(false);
    EXPECT_TRUE(audio.IsPlaying(other));
}

TEST(OpenALAudioTest, FilesItCannotPlayGiveNoClip) {
    OpenALAudio audio;
    ASSERT_TRUE(audio.ok()) << audio.failure();
    float length = -1.0f;
    EXPECT_EQ(audio.LoadClip(FIXTURES + "no_such_clip.wav", length), -1);
    EXPECT_EQ(audio.LoadClip(FIXTURES + "tone_mono24.wav", length), -1);
    EXPECT_EQ(audio.Play(-1, 1.0f, 1.0f, false), -1);
    EXPECT_EQ(audio.Play(7, 1.0f, 1.0f, false), -1);
    EXPECT_FALSE(audio.IsPlaying(-1));
}

class LoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(audio.ok()) << audio.failure();
        float length = 0.0f;
        clip = audio.LoadClip(TONE, length);
        ASSERT_GE(clip, 0);
    }
    /// Renders `seconds` in STEP pieces; returns the loudest sample of the last piece.
    float Render(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-6f; t += STEP) audio.Advance(STEP);
        return audio.lastPeak();
    }
    OpenALAudio audio{OpenALAudio::Output::Loopback};
    int clip = -1;
};

TEST_F(LoopbackTest, AOneShotSoundsForItsLengthDividedByItsPitch) {
    struct Case {
        float pitch;
        float stillPlayingAt;
        float stoppedBy;
    };
    const Case cases[] = {{1.0f, 0.09f, 0.11f}, {2.0f, 0.04f, 0.06f}, {0.5f, 0.19f, 0.21f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        const int voice = audio.Play(clip, 1.0f, c.pitch, false);
        EXPECT_TRUE(audio.IsPlaying(voice));
        EXPECT_GT(Render(c.stillPlayingAt), 0.1f);
        EXPECT_TRUE(audio.IsPlaying(voice));
        Render(c.stoppedBy - c.stillPlayingAt);
        EXPECT_FALSE(audio.IsPlaying(voice));
    }
}

TEST_F(LoopbackTest, PauseStopsTimeAndASoundStartedDuringItWaits) {
    const int before = audio.Play(clip, 1.0f, 1.0f, false);
    Render(0.05f);
    audio.SetPaused(true);
    const int during = audio.Play(clip, 1.0f, 1.0f, false);
    EXPECT_EQ(Render(1.0f), 0.0f);
    EXPECT_TRUE(audio.IsPlaying(before));
    EXPECT_TRUE(audio.IsPlaying(during));
    audio.SetPaused(false);
    Render(0.06f);
    EXPECT_FALSE(audio.IsPlaying(before));
    EXPECT_TRUE(audio.IsPlaying(during));
    Render(0.05f);
    EXPECT_FALSE(audio.IsPlaying(during));
}

TEST_F(LoopbackTest, ListenerVolumeAndMuteReachTheOutput) {
    audio.Play(clip, 1.0f, 1.0f, true);
    const float full = Render(0.03f);
    EXPECT_GT(full, 0.1f);
    audio.SetListenerVolume(0.25f);
    Render(0.03f);  // OpenAL eases gain changes over a few milliseconds
    EXPECT_NEAR(Render(0.03f), full * 0.25f, full * 0.05f);
    audio.SetListenerVolume(0.0f);
    Render(0.03f);
    EXPECT_EQ(Render(0.03f), 0.0f);
    audio.SetListenerVolume(1.0f);
    audio.SetMuted(true);
    Render(0.03f);
    EXPECT_EQ(Render(0.03f), 0.0f);
    audio.SetMuted(false);
    Render(0.03f);
    EXPECT_NEAR(Render(0.03f), full, full * 0.05f);
}

TEST_F(LoopbackTest, AFullPoolGivesUpTheOldestOneShotBeforeAnyLoop) {
    const int music = audio.Play(clip, 1.0f, 1.0f, true);
    std::vector<int> shots;
    for (int i = 1; i < OpenALAudio::MAX_VOICES; ++i) shots.push_back(audio.Play(clip, 1.0f, 1.0f, false));
    const int extra = audio.Play(clip, 1.0f, 1.0f, false);
    EXPECT_TRUE(audio.IsPlaying(music));
    EXPECT_FALSE(audio.IsPlaying(shots.front()));
    EXPECT_TRUE(audio.IsPlaying(shots[1]));
    EXPECT_TRUE(audio.IsPlaying(extra));
    // The voice that took the old slot is not the old voice: stopping by the old id does nothing.
    audio.Stop(shots.front());
    audio.SetPitch(shots.front(), 3.0f);
    EXPECT_TRUE(audio.IsPlaying(extra));
    Render(0.09f);
    EXPECT_TRUE(audio.IsPlaying(extra));
}

TEST_F(LoopbackTest, AFinishedVoiceFreesItsSourceForTheNextSound) {
    const int first = audio.Play(clip, 1.0f, 1.0f, false);
    Render(0.11f);
    ASSERT_FALSE(audio.IsPlaying(first));
    std::vector<int> voices;
    for (int i = 0; i < OpenALAudio::MAX_VOICES; ++i) voices.push_back(audio.Play(clip, 1.0f, 1.0f, true));
    for (int v : voices) EXPECT_TRUE(audio.IsPlaying(v));
}

TEST(OpenALAudioFallbackTest, WithNoDeviceTheGameRunsSilentAfterOneWarning) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child starts afresh, so its first OpenAL call sees a driver list that opens nothing.
    const std::string saved = std::getenv("ALSOFT_DRIVERS") ? std::getenv("ALSOFT_DRIVERS") : "";
    setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    EXPECT_EXIT(
        {
            bool silent = false;
            auto audio = CreateOpenALAudio(silent);
            const bool isNull = dynamic_cast<NullAudio*>(audio.get()) != nullptr;
            std::exit(silent && isNull ? 0 : 1);
        },
        ::testing::ExitedWithCode(0),
        "^tapway: warning: audio: no audio device could be opened; the game runs silent[^\n]*\n$");
    setenv("ALSOFT_DRIVERS", saved.c_str(), 1);
}

TEST(OpenALAudioFallbackTest, TheNullDriverCountsAsADevice) {
    bool silent = true;
    auto audio = CreateOpenALAudio(silent, true);
    EXPECT_FALSE(silent);
    EXPECT_NE(dynamic_cast<OpenALAudio*>(audio.get()), nullptr);
}

}  // namespace
}  // namespace tw
