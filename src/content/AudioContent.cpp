// The sound manager: a looping music source, an effects source and the clip of every effect.
#include <string>

#include "audio/SoundManager.h"
#include "content/Content.h"

namespace tw::content {

namespace {
// Hangs one object under the scene root that carries the manager and its two sources, then fills
// the manager's clip fields one by one. Effects go through a helper that turns a bare name into a
// path, so "coin_00" loads sound/coin_00.wav, while the two music tracks give their whole path.
SoundClipRef Sound(const std::string& name) { return SoundClip::Load("sound/" + name + ".wav"); }
}  // namespace

void BuildAudio(Scene& scene, GameSceneRefs& refs) {
    SceneObject* audio = scene.CreateObject("Audio", refs.root);
    auto* sound = audio->Add<SoundManager>();
    auto* music = audio->Add<SoundSource>();
    // Set on the music source alone; the effects source keeps its default.
    music->loop = true;
    sound->musicSource = music;
    // A second source, so effects do not share the looping one.
    sound->efxSource = audio->Add<SoundSource>();
    sound->musicInMenu = SoundClip::Load("music/menu.wav");
    sound->musicInGame = SoundClip::Load("music/game.wav");

    sound->coin_00 = Sound("coin_00");
    sound->coin_01 = Sound("coin_01");
    sound->step_00 = Sound("step_00");
    sound->landing = Sound("landing");
    sound->explosion = Sound("explosion");
    sound->jump_00 = Sound("jump_00");
    sound->jump_01 = Sound("jump_01");
    sound->snap = Sound("snap");
    sound->bubble = Sound("bubble");
    sound->fanfare_00 = Sound("fanfare_00");
    sound->ventolin = Sound("ventolin");
    sound->init_Countdown_beep_00 = Sound("init_Countdown_beep_00");
    sound->init_Countdown_beep_01 = Sound("init_Countdown_beep_01");
    sound->splash_00 = Sound("splash_00");
    sound->spike = Sound("spike");
    sound->ouch_00 = Sound("ouch_00");
    sound->magic_00 = Sound("magic_00");
    sound->drift_00 = Sound("drift_00");
}

}  // namespace tw::content
