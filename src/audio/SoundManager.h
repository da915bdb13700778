#pragma once
// Music of the current screen on one source, every effect on a second, effects asked for by
// SoundAssets value; one switch that mutes and unmutes all audio.
#include <vector>

#include "gameplay/GameTypes.h"
#include "platform/Audio.h"

namespace tw {

class SoundManager : public Component {
public:
    static constexpr float DEFAULT_LOW_PITCH = 0.95f;
    static constexpr float DEFAULT_HIGH_PITCH = 1.05f;

    static SoundManager* Instance();

    Ref<AudioSource> musicSource;
    AudioClipRef musicInMenu;
    AudioClipRef musicInGame;
    Ref<AudioSource> efxSource;
    // One clip per SoundAssets value, in declaration order.
    AudioClipRef coin_00;
    AudioClipRef coin_01;
    AudioClipRef step_00;
    AudioClipRef landing;
    AudioClipRef explosion;
    AudioClipRef jump_00;
    AudioClipRef jump_01;
    AudioClipRef snap;
    AudioClipRef bubble;
    AudioClipRef fanfare_00;
    AudioClipRef ventolin;
    AudioClipRef init_Countdown_beep_00;
    AudioClipRef init_Countdown_beep_01;
    AudioClipRef splash_00;
    AudioClipRef spike;
    AudioClipRef ouch_00;
    AudioClipRef magic_00;
    AudioClipRef drift_00;
    float lowPitchRange = DEFAULT_LOW_PITCH;
    float highPitchRange = DEFAULT_HIGH_PITCH;

    /// The clip of a SoundAssets value; nullptr outside 0..17 or when the scene left it empty.
    AudioClipRef GetAudioClip(SoundAssets newClip) const;
    /// Sets the music clip and starts it from the beginning (also when it is already playing).
    void PlayMusic(const AudioClipRef& currentMusic);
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
