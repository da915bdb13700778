// The game's audio classes (clips, sources, the listener) on the null device and on OpenAL's
// loopback output, driven by engine frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "platform/null/NullBackends.h"
#include "platform/openal/OpenALAudio.h"
#include "engine/api/Audio.h"

namespace tw {
namespace {

// Drives sound sources through engine frames and checks what reaches the audio device. Most tests
// use the AudioApiTest fixture, whose null device logs each started sound in played; the index in
// that log is also the number IsPlaying takes. Time passes only through RunFrame, at 1/60 s a
// frame, so the frame counts below are chosen against the 0.1 s tone. The last test repeats the
// overlap check on OpenAL's loopback output with an engine of its own.
const std::string FIXTURES = std::string(TAPWAY_FIXTURE_DIR) + "/services";
const std::string TONE = "tone_mono16.wav";  // 0.1 s

EngineConfig FixtureConfig() {
    EngineConfig c;
    c.dataPath = FIXTURES;
    return c;
}

// Owns the engine, while device, speaker and source are borrowed from it and go stale when the
// engine or their scene is replaced. Build is separate from SetUp so that a test can open a new
// scene with a new source on the same engine.
class AudioApiTest : public ::testing::Test {
public:
    void SetUp() override { Build(); }
    void Build() {
        engine->OpenSceneNow("s", 0, [this](Scene& s) {
            speaker = s.CreateObject("speaker");
            source = speaker->Add<SoundSource>();
        });
        // The cast yields null if the engine runs on another device, and the assertion then stops
        // Build before anything uses the pointer.
        device = dynamic_cast<NullAudio*>(&engine->Sound());
        ASSERT_NE(device, nullptr);
        tone = SoundClip::Load(TONE);
        ASSERT_NE(tone, nullptr);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->RunFrame();
    }
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(FixtureConfig());
    NullAudio* device = nullptr;
    SceneObject* speaker = nullptr;
    SoundSource* source = nullptr;
    SoundClipRef tone;
};

TEST_F(AudioApiTest, ClipsLoadOncePerPathAndAMissingOneIsReportedOnce) {
    EXPECT_EQ(SoundClip::Load(TONE), tone);
    EXPECT_EQ(tone->Name(), "tone_mono16");
    // 800 sample frames at 8000 Hz.
    EXPECT_NEAR(tone->Seconds(), 0.1f, 1e-4f);

    testing::internal::CaptureStderr();
    EXPECT_EQ(SoundClip::Load("no_such_clip.wav"), nullptr);
    // The second request fails as well but stays quiet, so the captured log holds a single line.
    EXPECT_EQ(SoundClip::Load("no_such_clip.wav"), nullptr);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(FIXTURES + "/no_such_clip.wav is missing"), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
}

TEST_F(AudioApiTest, OneShotsOverlapEachWithThePitchSetWhenItStarted) {
    source->PlayOnce(tone);
    source->SetPitch(2.0f);
    source->PlayOnce(tone, 0.5f);
    // Set back before any frame runs. If the second one-shot followed the source's pitch, it would
    // last 0.1 s and still be sounding after four frames.
    source->SetPitch(1.0f);
    ASSERT_EQ(device->played.size(), 2u);
    EXPECT_EQ(device->played[0].pitch, 1.0f);
    EXPECT_EQ(device->played[1].pitch, 2.0f);
    EXPECT_EQ(device->played[1].volume, 0.5f);
    EXPECT_FALSE(device->played[0].loop);

    Frames(4);  // 0.067 s: the faster one (0.05 s) is over, the other sounds on
    EXPECT_FALSE(device->IsPlaying(1));
    EXPECT_TRUE(device->IsPlaying(0));
    EXPECT_TRUE(source->IsPlaying());
    Frames(3);  // 0.117 s
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioApiTest, PlayRestartsItsClipAndStopAlsoEndsTheOneShots) {
    source->clip = tone;
    source->loop = true;
    source->Play();
    source->PlayOnce(tone);
    // Replaces the sound of the first Play but leaves the one-shot alone. The log now reads 0 for
    // the first Play, 1 for the one-shot and 2 for this Play.
    source->Play();
    ASSERT_EQ(device->played.size(), 3u);
    EXPECT_TRUE(device->played[2].loop);
    EXPECT_FALSE(device->IsPlaying(0));  // the first Play, replaced
    EXPECT_TRUE(device->IsPlaying(1));   // the one-shot goes on
    EXPECT_TRUE(device->IsPlaying(2));
    // 0.5 s, five times the clip's length, so only looping can keep the source playing.
    Frames(30);
    EXPECT_TRUE(source->IsPlaying());  // looping
    // Logged as index 3, and stopped below before a frame runs, so it cannot have ended by itself.
    source->PlayOnce(tone);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FALSE(device->IsPlaying(3));
}

TEST_F(AudioApiTest, DisablingHidingOrDestroyingASourceSilencesIt) {
    struct Case {
        const char* name;
        std::function<void(AudioApiTest&)> act;
    };
    const Case cases[] = {
        {"disabled", [](AudioApiTest& t) { t.source->SetEnabled(false); }},
        {"hidden", [](AudioApiTest& t) { t.speaker->Hide(); }},
        {"destroyed", [](AudioApiTest& t) {
             Remove(t.speaker);
             // The check comes a frame after the removal. That is 0.017 s, too short for the 0.1 s
             // one-shot to run out, so silence must come from the destruction.
             t.Frames(1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        // The log may already hold sounds from earlier cases, so the two started here are found by
        // offset: first is the looping Play and first + 1 the one-shot.
        const auto first = static_cast<int>(device->played.size());
        source->clip = tone;
        source->loop = true;
        source->Play();
        source->PlayOnce(tone);
        c.act(*this);
        EXPECT_FALSE(device->IsPlaying(first));
        EXPECT_FALSE(device->IsPlaying(first + 1));
    }
}

TEST_F(AudioApiTest, OnlyAnActiveEnabledSourcePlaysAndPlayOnAwakeStartsAtLoad) {
    source->clip = tone;
    speaker->Hide();
    // Calls on a hidden source are dropped, not queued: later the log holds one entry, the music.
    source->Play();
    source->PlayOnce(tone);
    EXPECT_TRUE(device->played.empty());

    SoundSource* music = nullptr;
    engine->OpenSceneNow("m", 1, [&](Scene& s) {
        music = s.CreateObject("music")->Add<SoundSource>();
        music->clip = tone;
        music->loop = true;
        // Clip and flags are set after Add has returned, so playback must start later than the
        // component's creation for them to count.
        music->playOnCreate = true;
    });
    EXPECT_TRUE(music->IsPlaying());
    ASSERT_EQ(device->played.size(), 1u);
    EXPECT_TRUE(device->played[0].loop);
}

TEST_F(AudioApiTest, TheListenerReachesTheDeviceAndANewEngineStartsAfresh) {
    SetMasterVolume(0.25f);
    SetAudioPaused(true);
    EXPECT_EQ(MasterVolume(), 0.25f);
    EXPECT_TRUE(AudioPaused());
    EXPECT_EQ(device->listenerVolume, 0.25f);
    EXPECT_TRUE(device->paused);
    // Volumes above 1 are clamped.
    SetMasterVolume(3.0f);
    EXPECT_EQ(MasterVolume(), 1.0f);

    // The old engine is destroyed before the new one is built, so the two never exist together.
    // Volume and pause are reached through free functions, and the new engine must not inherit the
    // pause set above.
    engine.reset();
    engine = std::make_unique<Engine>(FixtureConfig());
    EXPECT_EQ(MasterVolume(), 1.0f);
    EXPECT_FALSE(AudioPaused());
    EXPECT_NE(SoundClip::Load(TONE), nullptr);
}

TEST(AudioApiOpenALTest, OneShotsOnTheLoopbackDeviceEndWithEngineFrames) {
    Engine engine(FixtureConfig());
    auto loopback = std::make_unique<OpenALAudio>(OpenALAudio::Output::Loopback);
    ASSERT_TRUE(loopback->ok()) << loopback->failure();
    // The engine takes ownership of the device, and the swap is done before the source and the
    // clip are created.
    engine.SetAudio(std::move(loopback));
    SoundSource* source = nullptr;
    engine.OpenSceneNow("s", 0, [&](Scene& s) { source = s.CreateObject("speaker")->Add<SoundSource>(); });
    const SoundClipRef tone = SoundClip::Load(TONE);
    ASSERT_NE(tone, nullptr);

    source->PlayOnce(tone);
    for (int i = 0; i < 3; ++i) engine.RunFrame();
    source->PlayOnce(tone);  // starts 0.05 s later and overlaps
    for (int i = 0; i < 4; ++i) engine.RunFrame();
    EXPECT_TRUE(source->IsPlaying());  // 0.117 s: only the second still sounds
    // The second one-shot runs from 0.05 s to 0.15 s, so ten frames in total are enough to end it.
    for (int i = 0; i < 3; ++i) engine.RunFrame();
    EXPECT_FALSE(source->IsPlaying());  // 0.167 s
}

}  // namespace
}  // namespace tw
