// The sound manager: a looping music source, an effects source and the clip of every effect.
#include <string>

#include "audio/SoundManager.h"
#include "content/Content.h"
#include "content/UiBuilder.h"

namespace tw::content {

namespace {
// SoundFiles and BuildAudio both take the music paths from these constants, so the list read ahead
// and the clips loaded for the scene name the same files.
constexpr const char* MENU_MUSIC = "music/menu.wav";
constexpr const char* GAME_MUSIC = "music/game.wav";
/// The effects, by the names of their files in sound/.
constexpr const char* EFFECTS[] = {"coin_00", "coin_01", "step_00", "landing", "explosion", "jump_00", "jump_01",
                                   "snap", "bubble", "fanfare_00", "ventolin", "init_Countdown_beep_00",
                                   "init_Countdown_beep_01", "splash_00", "spike", "ouch_00", "magic_00",
                                   "drift_00"};

// Turns "coin_00" into "sound/coin_00.wav", for the list of files and for loading alike.
std::string EffectFile(const std::string& name) { return "sound/" + name + ".wav"; }
SoundClipRef Sound(const std::string& name) { return SoundClip::Load(EffectFile(name)); }
}  // namespace

// Returns 21 paths: two of music, the interface's click, which BuildAudio does not load itself,
// and the 18 effects.
std::vector<std::string> SoundFiles() {
    std::vector<std::string> files{MENU_MUSIC, GAME_MUSIC, UiBuilder::CLICK_SOUND};
    for (const char* name : EFFECTS) files.push_back(EffectFile(name));
    return files;
}

void BuildAudio(Scene& scene, GameSceneRefs& refs) {
    SceneObject* audio = scene.CreateObject("Audio", refs.root);
    auto* sound = audio->Add<SoundManager>();
    // Both sources sit on one object, where a lookup by type finds just the first, so the manager
    // is handed each one explicitly. Only the music source is set to loop here.
    auto* music = audio->Add<SoundSource>();
    music->loop = true;
    sound->musicSource = music;
    sound->efxSource = audio->Add<SoundSource>();
    sound->musicInMenu = SoundClip::Load(MENU_MUSIC);
    sound->musicInGame = SoundClip::Load(GAME_MUSIC);

    // These names repeat EFFECTS by hand: a new effect needs its entry there, a field in
    // SoundManager and an assignment here, or the list and the loaded clips drift apart.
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
