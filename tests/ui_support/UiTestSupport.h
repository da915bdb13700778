#pragma once
// Small helpers shared by the camera, HUD, menu and audio suites: clips made on the null audio
// device, a sound manager with every effect, and what the device was asked to play.
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "engine/core/Engine.h"
#include "platform/null/NullBackends.h"

namespace tw::testing_ui {

inline NullAudio& Audio() { return dynamic_cast<NullAudio&>(Engine::Get().Sound()); }

/// A clip the null device knows by `name` (its played name is the same).
inline SoundClipRef FakeClip(const std::string& name) {
    float length = 0.0f;
    const int id = Audio().LoadClip(name, length);
    return std::make_shared<SoundClip>(name, length, id);
}

/// A SoundManager with its two sources and all eighteen clips, named like their asset files.
inline SoundManager* AddSoundManager(Scene& scene) {
    SceneObject* object = scene.CreateObject("SoundManager");
    auto* sound = object->Add<SoundManager>();
    sound->musicSource = object->Add<SoundSource>();
    sound->efxSource = object->Add<SoundSource>();
    sound->musicSource->loop = true;
    sound->musicInMenu = FakeClip("menu");
    sound->musicInGame = FakeClip("game");
    SoundClipRef* clips[] = {
        &sound->coin_00, &sound->coin_01, &sound->step_00, &sound->landing, &sound->explosion,
        &sound->jump_00, &sound->jump_01, &sound->snap, &sound->bubble, &sound->fanfare_00,
        &sound->ventolin, &sound->init_Countdown_beep_00, &sound->init_Countdown_beep_01,
        &sound->splash_00, &sound->spike, &sound->ouch_00, &sound->magic_00, &sound->drift_00,
    };
    const char* names[] = {
        "coin_00", "coin_01", "step_00", "landing", "explosion", "jump_00", "jump_01", "snap",
        "bubble", "fanfare_00", "ventolin", "init_Countdown_beep_00", "init_Countdown_beep_01",
        "splash_00", "spike", "ouch_00", "magic_00", "drift_00",
    };
    for (std::size_t i = 0; i < std::size(clips); ++i) *clips[i] = FakeClip(names[i]);
    return sound;
}

/// Names of the clips played so far, in order.
inline std::vector<std::string> Played() { return Audio().PlayedNames(); }

inline int CountPlayed(const std::string& name) {
    int n = 0;
    for (const std::string& p : Played()) n += p == name;
    return n;
}

inline void RunFrames(Engine& engine, int frames) {
    for (int i = 0; i < frames; ++i) engine.RunFrame();
}

}  // namespace tw::testing_ui
