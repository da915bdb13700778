// Sound effects by name, random pitch, music, muting and button clicks.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "EventTestAccess.h"
#include "../ui_support/UiTestSupport.h"
#include "audio/ButtonClickFXSound.h"
#include "engine/api/Ui.h"

namespace tw {
namespace {

using testing_ui::Audio;
using testing_ui::Played;

// Plays effects, music and button clicks and reads back what the null audio backend recorded. An
// effect is looked up by its enum value and played on the effects source, while music has a source
// of its own, so muting can stop the one and leave the other. Each play that starts adds a record
// with its clip, pitch, volume and loop flag; Played() gives the clip names in order, so an empty
// list proves that nothing sounded.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene is built before the call returns, so tests can use the pointer at once without
        // running a frame.
        engine.OpenSceneNow("s", 0, [&](Scene& s) { sound = testing_ui::AddSoundManager(s); });
    }
    Engine engine{EngineConfig{}};
    SoundManager* sound = nullptr;
};

TEST_F(SoundManagerTest, EachValueNamesItsClipAndOthersNone) {
    // The position in this list is the enum value, 0 to 17. A value inserted in the middle of the
    // enum shifts all later ones and must be inserted here at the same place.
    const std::vector<std::string> names = {
        "coin_00", "coin_01", "step_00", "landing", "explosion", "jump_00", "jump_01", "snap", "bubble",
        "fanfare_00", "ventolin", "init_Countdown_beep_00", "init_Countdown_beep_01", "splash_00", "spike",
        "ouch_00", "magic_00", "drift_00"};
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        const SoundClipRef clip = sound->GetAudioClip(static_cast<SoundAssets>(i));
        // Stops the test here, because the next line reads through the pointer.
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Name(), names[static_cast<std::size_t>(i)]);
    }
    // 18 is the first value past the list and -1 the one before it, so both ends are covered.
    EXPECT_EQ(sound->GetAudioClip(static_cast<SoundAssets>(18)), nullptr);
    EXPECT_EQ(sound->GetAudioClip(static_cast<SoundAssets>(-1)), nullptr);
    // An unknown value must be ignored without a play, just like the empty clip below; the single
    // check at the end covers both.
    sound->PlaySingle(static_cast<SoundAssets>(18));
    sound->spike = nullptr;  // a clip the scene left empty
    sound->PlaySingle(SoundAssets::SPIKE);
    EXPECT_TRUE(Played().empty());
}

TEST_F(SoundManagerTest, EffectsPlayOnceOnTheEffectsSourceAtNormalPitch) {
    sound->PlaySingle(SoundAssets::COIN_00);
    sound->PlaySingle(SoundAssets::COIN_01);
    EXPECT_EQ(Played(), (std::vector<std::string>{"coin_00", "coin_01"}));
    // The source keeps only the last clip, while the records hold both plays.
    EXPECT_EQ(sound->efxSource->clip, sound->coin_01);
    EXPECT_EQ(Audio().played[0].pitch, 1.0f);
}

TEST_F(SoundManagerTest, RandomizeSfxPicksAmongTheValuesWithAPitchWithinTheBounds) {
    constexpr int PLAYS = 200;
    // With a single candidate the clip is fixed, so only the pitch can vary.
    for (int i = 0; i < PLAYS; ++i) sound->RandomizeSfx({SoundAssets::BUBBLE});
    std::set<float> pitches;
    for (const NullAudio::PlayRecord& r : Audio().played) {
        EXPECT_EQ(r.clip, "bubble");
        EXPECT_GE(r.pitch, 0.95f);
        EXPECT_LE(r.pitch, 1.05f);
        pitches.insert(r.pitch);
    }
    // A constant pitch would give one value and a choice among a few steps only a handful.
    EXPECT_GT(pitches.size(), 50u);  // the pitch varies
    EXPECT_EQ(sound->efxSource->Pitch(), 1.0f);  // set back at once

    Audio().played.clear();
    // This range does not overlap the default 0.95 to 1.05, so bounds remembered from before the
    // change would fail the checks below.
    sound->lowPitchRange = 0.5f;
    sound->highPitchRange = 0.6f;
    for (int i = 0; i < PLAYS; ++i) sound->RandomizeSfx({SoundAssets::JUMP_00, SoundAssets::JUMP_01});
    int first = 0;
    for (const NullAudio::PlayRecord& r : Audio().played) {
        // The comparison adds 1 or 0, which counts the plays of the first clip.
        first += r.clip == "jump_00";
        EXPECT_TRUE(r.clip == "jump_00" || r.clip == "jump_01");
        EXPECT_GE(r.pitch, 0.5f);
        EXPECT_LE(r.pitch, 0.6f);
    }
    // An even choice gives about 100 of 200 plays. The bounds of 50 and 150 lie some seven
    // standard deviations away, so chance will not fail the test, but a strongly biased choice
    // will.
    EXPECT_GT(first, PLAYS / 4);
    EXPECT_LT(first, PLAYS * 3 / 4);
}

TEST_F(SoundManagerTest, PlayMusicRestartsEvenTheClipAlreadyPlaying) {
    sound->PlayMusic(sound->musicInMenu);
    sound->PlayMusic(sound->musicInMenu);
    // Two entries for the same clip show that the second call started it again.
    EXPECT_EQ(Played(), (std::vector<std::string>{"menu", "menu"}));
    EXPECT_TRUE(sound->musicSource->IsPlaying());
    sound->PlayMusic(sound->musicInGame);
    EXPECT_EQ(sound->musicSource->clip, sound->musicInGame);
}

TEST_F(SoundManagerTest, MutingTwiceRestoresSoundAndRestartsStoppedMusicLooping) {
    sound->PlayMusic(sound->musicInGame);
    sound->MuteSoundManager();
    // Muting must reach both the engine's pause flag and the audio backend.
    EXPECT_TRUE(AudioPaused());
    EXPECT_TRUE(Audio().paused);
    // Stopping the music and clearing its loop flag while muted means that both can only come back
    // through the second call.
    sound->musicSource->Stop();
    sound->musicSource->loop = false;
    sound->MuteSoundManager();
    EXPECT_FALSE(AudioPaused());
    EXPECT_FALSE(Audio().paused);
    EXPECT_TRUE(sound->musicSource->IsPlaying());
    EXPECT_TRUE(sound->musicSource->loop);
    // The last record is the restart; its flag shows that looping was already on when the play was
    // recorded.
    EXPECT_TRUE(Audio().played.back().loop);
}

TEST_F(SoundManagerTest, MutingStopsTheEffectsButLeavesPlayingMusicAlone) {
    sound->PlayMusic(sound->musicInMenu);
    sound->efxSource->clip = sound->ventolin;
    sound->efxSource->Play();
    sound->MuteSoundManager();
    EXPECT_FALSE(sound->efxSource->IsPlaying());
    sound->MuteSoundManager();
    // Unmuting starts neither the music, which never stopped, nor the effect that muting cut off.
    EXPECT_EQ(Played(), (std::vector<std::string>{"menu", "ventolin"}));  // not restarted
    EXPECT_TRUE(sound->musicSource->IsPlaying());
}

class ButtonClickTest : public ::testing::Test {
protected:
    // Passing `existing` both asks for a sound source on the button and returns it. An empty clip
    // name leaves the click sound without a clip.
    Button* MakeButton(Scene& s, const std::string& clip, SoundSource** existing = nullptr) {
        SceneObject* o = s.CreateObject("Button");
        o->Add<UiRect>();
        // The source is added before the click component, so it is the first one on the object.
        if (existing) {
            *existing = o->Add<SoundSource>();
            (*existing)->volume = 0.5f;
        }
        auto* click = o->Add<ButtonClickFXSound>();
        if (!clip.empty()) click->fxSound = testing_ui::FakeClip(clip);
        return o->Add<Button>();
    }
    Engine engine{EngineConfig{}};
};

TEST_F(ButtonClickTest, AClickPlaysOnTheFirstSourceOfTheButtonsObject) {
    Button* plain = nullptr;
    Button* withSource = nullptr;
    SoundSource* existing = nullptr;
    engine.OpenSceneNow("s", 0, [&](Scene& s) {
        plain = MakeButton(s, "button_click");
        withSource = MakeButton(s, "button_click", &existing);
    });
    // One frame runs before the clicks so that the new components have started.
    engine.RunFrame();
    plain->Click();
    withSource->Click();
    ASSERT_EQ(Played(), (std::vector<std::string>{"button_click", "button_click"}));
    // This button was given no source, yet it plays, at full volume; the 0.5 below marks the other
    // button's own source.
    EXPECT_EQ(Audio().played[0].volume, 1.0f);
    EXPECT_EQ(Audio().played[1].volume, 0.5f);  // the source it already had
}

TEST_F(ButtonClickTest, NoClipOrADisabledSourcePlaysNothing) {
    Button* silent = nullptr;
    Button* disabled = nullptr;
    SoundSource* source = nullptr;
    engine.OpenSceneNow("s", 0, [&](Scene& s) {
        silent = MakeButton(s, "");
        disabled = MakeButton(s, "button_click", &source);
    });
    engine.RunFrame();
    // Disabled only after start-up, so what counts is the source's state at the moment of the
    // click.
    source->SetEnabled(false);
    silent->Click();
    disabled->Click();
    EXPECT_TRUE(Played().empty());
}

}  // namespace
}  // namespace tw
