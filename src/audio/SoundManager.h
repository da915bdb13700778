#pragma once
// Music of the current screen on one source, every effect on a second, effects asked for by
// SoundAssets value; one switch that mutes and unmutes all audio.
#include <vector>

#include "gameplay/GameTypes.h"
#include "engine/api/Audio.h"

namespace tw {

class SoundManager : public Component {
public:
    static constexpr float DEFAULT_LOW_PITCH = 0.95f;
    static constexpr float DEFAULT_HIGH_PITCH = 1.05f;

    static SoundManager* Instance();

    Ref<SoundSource> musicSource;
    SoundClipRef musicInMenu;
    SoundClipRef musicInGame;
    Ref<SoundSource> efxSource;
    // One clip per SoundAssets value, in declaration order.
    SoundClipRef coin_00;
    SoundClipRef coin_01;
    SoundClipRef step_00;
    SoundClipRef landing;
    SoundClipRef explosion;
    SoundClipRef jump_00;
    SoundClipRef jump_01;
    SoundClipRef snap;
    SoundClipRef bubble;
    SoundClipRef fanfare_00;
    SoundClipRef ventolin;
    SoundClipRef init_Countdown_beep_00;
    SoundClipRef init_Countdown_beep_01;
    SoundClipRef splash_00;
    SoundClipRef spike;
    SoundClipRef ouch_00;
    SoundClipRef magic_00;
    SoundClipRef drift_00;
    float lowPitchRange = DEFAULT_LOW_PITCH;
    float highPitchRange = DEFAULT_HIGH_PITCH;

    /// The clip of a SoundAssets value; nullptr outside 0..17 or when the scene left it empty.
    SoundClipRef GetAudioClip(SoundAssets newClip) const;
    /// Sets the music clip and starts it from the beginning (also when it is already playing).
    void PlayMusic(const SoundClipRef& currentMusic);
    /// Plays the effect once on the effects source, overlapping effects still sounding.
    void PlaySingle(SoundAssets currentClip);
    /// Plays one of `clips`, picked at random, with a random pitch between the two bounds.
    void RandomizeSfx(const std::vector<SoundAssets>& clips);
    /// Inverts the listener's pause flag; on unmuting restarts stopped music, looping.
    void MuteSoundManager();

private:
    void PlayOnEfx(SoundAssets clip);
};

}  // namespace tw
