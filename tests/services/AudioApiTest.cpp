// The game's audio classes (clips, sources, the listener) on the null device and on OpenAL's
// loopback output, driven by engine frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/null/NullBackends.h"
#include "engine/openal/OpenALAudio.h"
#include "platform/Audio.h"

namespace tw {
namespace {

const std::string FIXTURES = std::string(TAPWAY_FIXTURE_DIR) + "/services";
const std::string TONE = "tone_mono16.wav";  // 0.1 s

EngineConfig FixtureConfig() {
    EngineConfig c;
    c.dataPath = FIXTURES;
    return c;
}

class AudioApiTest : public ::testing::Test {
public:
    void SetUp() override { Build(); }
    void Build() {
        engine->LoadSceneNow("s", 0, [this](Scene& s) {
            speaker = s.CreateObject("speaker");
            source = speaker->AddComponent<AudioSource>();
        });
        device = dynamic_cast<NullAudio*>(&engine->audio());
        ASSERT_NE(device, nullptr);
        tone = AudioClip::Load(TONE);
        ASSERT_NE(tone, nullptr);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->RunFrame();
    }
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(FixtureConfig());
    NullAudio* device = nullptr;
    GameObject* speaker = nullptr;
    AudioSource* source = nullptr;
    AudioClipRef tone;
};

TEST_F(AudioApiTest, ClipsLoadOncePerPathAndAMissingOneIsReportedOnce) {
    EXPECT_EQ(AudioClip::Load(TONE), tone);
    EXPECT_EQ(tone->name(), "tone_mono16");
    EXPECT_NEAR(tone->length(), 0.1f, 1e-4f);

    testing::internal::CaptureStderr();
    EXPECT_EQ(AudioClip::Load("no_such_clip.wav"), nullptr);
    EXPECT_EQ(AudioClip::Load("no_such_clip.wav"), nullptr);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(FIXTURES + "/no_such_clip.wav is missing"), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
}

TEST_F(AudioApiTest, OneShotsOverlapEachWithThePitchSetWhenItStarted) {
    source->PlayOneShot(tone);
    source->SetPitch(2.0f);
    source->PlayOneShot(tone, 0.5f);
    source->SetPitch(1.0f);
    ASSERT_EQ(device->played.size(), 2u);
    EXPECT_EQ(device->played[0].pitch, 1.0f);
    EXPECT_EQ(device->played[1].pitch, 2.0f);
    EXPECT_EQ(device->played[1].volume, 0.5f);
    EXPECT_FALSE(device->played[0].loop);

    Frames(4);  // 0.067 s: the faster one (0.05 s) is over, the other sounds on
    EXPECT_FALSE(device->IsPlaying(1));
    EXPECT_TRUE(device->IsPlaying(0));
    EXPECT_TRUE(source->isPlaying());
    Frames(3);  // 0.117 s
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioApiTest, PlayRestartsItsClipAndStopAlsoEndsTheOneShots) {
    source->clip = tone;
    source->loop = true;
    source->Play();
    source->PlayOneShot(tone);
    source->Play();
    ASSERT_EQ(device->played.size(), 3u);
    EXPECT_TRUE(device->played[2].loop);
    EXPECT_FALSE(device->IsPlaying(0));  // the first Play, replaced
    EXPECT_TRUE(device->IsPlaying(1));   // the one-shot goes on
    EXPECT_TRUE(device->IsPlaying(2));
    Frames(30);
    EXPECT_TRUE(source->isPlaying());  // looping
    source->PlayOneShot(tone);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(device->IsPlaying(3));
}

TEST_F(AudioApiTest, DisablingHidingOrDestroyingASourceSilencesIt) {
    struct Case {
        const char* name;
        std::function<void(AudioApiTest&)> act;
    };
    const Case cases[] = {
        {"disabled", [](AudioApiTest& t) { t.source->SetEnabled(false); }},
        {"hidden", [](AudioApiTest& t) { t.speaker->SetActive(false); }},
        {"destroyed", [](AudioApiTest& t) {
             Destroy(t.speaker);
             t.Frames(1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        const auto first = static_cast<int>(device->played.size());
        source->clip = tone;
        source->loop = true;
        source->Play();
        source->PlayOneShot(tone);
        c.act(*this);
        EXPECT_FALSE(device->IsPlaying(first));
        EXPECT_FALSE(device->IsPlaying(first + 1));
    }
}

TEST_F(AudioApiTest, OnlyAnActiveEnabledSourcePlaysAndPlayOnAwakeStartsAtLoad) {
    source->clip = tone;
    speaker->SetActive(false);
    source->Play();
    source->PlayOneShot(tone);
    EXPECT_TRUE(device->played.empty());

    AudioSource* music = nullptr;
    engine->LoadSceneNow("m", 1, [&](Scene& s) {
        music = s.CreateObject("music")->AddComponent<AudioSource>();
        music->clip = tone;
        music->loop = true;
        music->playOnAwake = true;
    });
    EXPECT_TRUE(music->isPlaying());
    ASSERT_EQ(device->played.size(), 1u);
    EXPECT_TRUE(device->played[0].loop);
}

TEST_F(AudioApiTest, TheListenerReachesTheDeviceAndANewEngineStartsAfresh) {
    AudioListener::SetVolume(0.25f);
    AudioListener::SetPause(true);
    EXPECT_EQ(AudioListener::volume(), 0.25f);
    EXPECT_TRUE(AudioListener::pause());
    EXPECT_EQ(device->listenerVolume, 0.25f);
    EXPECT_TRUE(device->paused);
    AudioListener::SetVolume(3.0f);
    EXPECT_EQ(AudioListener::volume(), 1.0f);

    engine.reset();
    engine = std::make_unique<Engine>(FixtureConfig());
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_NE(AudioClip::Load(TONE), nullptr);
}

TEST(AudioApiOpenALTest, OneShotsOnTheLoopbackDeviceEndWithEngineFrames) {
    Engine engine(FixtureConfig());
    auto loopback = std::make_unique<OpenALAudio>(OpenALAudio::Output::Loopback);
    ASSERT_TRUE(loopback->ok()) << loopback->failure();
    engine.SetAudio(std::move(loopback));
    AudioSource* source = nullptr;
    engine.LoadSceneNow("s", 0, [&](Scene& s) { source = s.CreateObject("speaker")->AddComponent<AudioSource>(); });
    const AudioClipRef tone = AudioClip::Load(TONE);
    ASSERT_NE(tone, nullptr);

    source->PlayOneShot(tone);
    for (int i = 0; i < 3; ++i) engine.RunFrame();
    source->PlayOneShot(tone);  // starts 0.05 s later and overlaps
    for (int i = 0; i < 4; ++i) engine.RunFrame();
    EXPECT_TRUE(source->isPlaying());  // 0.117 s: only the second still sounds
    for (int i = 0; i < 3; ++i) engine.RunFrame();
    EXPECT_FALSE(source->isPlaying());  // 0.167 s
}

}  // namespace
}  // namespace tw
