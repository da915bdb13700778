/*
 * Plays music and effects through two separate sources, so a new effect leaves the music alone.
 * Single and random effects both end in PlayOnEfx, which looks the clip up by enum value in
 * GetAudioClip. Without its source in the scene, a play request does nothing.
 */
#include "audio/SoundManager.h"

#include <array>

#include "engine/api/Random.h"

namespace tw {

namespace {
/// One clip field per SoundAssets value; DRIFT_00 is the last.
constexpr std::size_t SOUND_ASSET_COUNT = static_cast<std::size_t>(SoundAssets::DRIFT_00) + 1;
}  // namespace

SoundManager* SoundManager::Instance() { return SingletonInstance<SoundManager>(); }

SoundClipRef SoundManager::GetAudioClip(SoundAssets newClip) const {
    // The order must follow SoundAssets: the assertion below catches a missing field but not two
    // swapped ones.
    const std::array clips = {
        &coin_00, &coin_01, &step_00, &landing, &explosion, &jump_00,
        &jump_01, &snap, &bubble, &fanfare_00, &ventolin, &init_Countdown_beep_00,
        &init_Countdown_beep_01, &splash_00, &spike, &ouch_00, &magic_00, &drift_00,
    };
    static_assert(std::tuple_size_v<decltype(clips)> == SOUND_ASSET_COUNT,
                  "one clip field per SoundAssets value, in its order");
    const int index = static_cast<int>(newClip);
    if (index < 0 || index >= static_cast<int>(clips.size())) return nullptr;
    return *clips[static_cast<std::size_t>(index)];
}

void SoundManager::PlayMusic(const SoundClipRef& currentMusic) {
    if (!musicSource) return;
    musicSource->clip = currentMusic;
    musicSource->Play();
}

void SoundManager::PlaySingle(SoundAssets currentClip) { PlayOnEfx(currentClip); }

void SoundManager::RandomizeSfx(const std::vector<SoundAssets>& clips) {
    if (clips.empty() || !efxSource) return;
    const int index = Random::Range(0, static_cast<int>(clips.size()));
    efxSource->SetPitch(Random::Range(lowPitchRange, highPitchRange));
    PlayOnEfx(clips[static_cast<std::size_t>(index)]);
    // The source is shared, so without this reset a later PlaySingle would inherit the random
    // pitch.
    efxSource->SetPitch(1.0f);
}

void SoundManager::MuteSoundManager() {
    SetAudioPaused(!AudioPaused());
    if (efxSource) efxSource->Stop();
    // The flag is already inverted here, so this branch runs only on unmuting.
    if (!AudioPaused() && musicSource && !musicSource->IsPlaying()) {
        musicSource->loop = true;
        musicSource->Play();
    }
}

void SoundManager::PlayOnEfx(SoundAssets clip) {
    if (!efxSource) return;
    efxSource->clip = GetAudioClip(clip);
    if (efxSource->clip) efxSource->PlayOnce(efxSource->clip);
}

}  // namespace tw
