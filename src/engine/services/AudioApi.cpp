// The audio classes the game uses, over whichever audio device the engine holds.
#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/core/Engine.h"
#include "engine/api/App.h"
#include "engine/api/Audio.h"
#include "engine/api/Log.h"

namespace tw {

namespace {

// Clip ids and the listener belong to one device, so their state is kept on the device itself.
struct AudioState {
    std::map<std::string, SoundClipRef> clips;  ///< by asset path; nullptr: failed once
    float volume = 1.0f;
    bool paused = false;
};

// Creates the state on first use. Engine::Get() is called unconditionally, so callers check
// Engine::Exists() first. The shared_ptr<void> remembers how to destroy an AudioState, so the
// device can own it without knowing the type.
AudioState& State() {
    std::shared_ptr<void>& slot = Engine::Get().Sound().apiState;
    if (!slot) slot = std::make_shared<AudioState>();
    return *static_cast<AudioState*>(slot.get());
}

AudioDevice* Device() { return Engine::Exists() ? &Engine::Get().Sound() : nullptr; }

// Paths starting with '/' are used as they are; others are taken from the asset folder.
std::string AssetFile(const std::string& path) {
    if (!path.empty() && path.front() == '/') return path;
    return App::AssetFolder() + "/" + path;
}

SoundClipRef LoadUncached(const std::string& path) {
    const std::string file = AssetFile(path);
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing.
    if (!std::filesystem::is_regular_file(file, ec)) {
        LogError("audio: clip %s is missing; the sound stays silent (check the assets folder)", file.c_str());
        return nullptr;
    }
    float length = 0.0f;
    const int id = Engine::Get().Sound().LoadClip(file, length);
    if (id < 0) {
        LogError("audio: clip %s cannot be decoded; use 16-bit PCM WAV or Ogg Vorbis, mono or stereo",
                 file.c_str());
        return nullptr;
    }
    // The clip's name is the file name without folder or extension: "sfx/coin.wav" becomes "coin".
    return std::make_shared<SoundClip>(std::filesystem::path(path).stem().string(), length, id);
}

}  // namespace

// ---------------------------------------------------------------- SoundClip

SoundClip::SoundClip(std::string name, float length, int backendId)
    : name_(std::move(name)), length_(length), backendId_(backendId) {}

// Failures are cached as nullptr as well, so a missing clip is looked up and logged once per path.
// The key is the path as given, so two spellings of one file load twice. Without an engine nothing
// is cached, and a later call can still succeed.
SoundClipRef SoundClip::Load(const std::string& path) {
    if (!Engine::Exists()) return nullptr;
    auto& clips = State().clips;
    if (auto it = clips.find(path); it != clips.end()) return it->second;
    SoundClipRef clip = LoadUncached(path);
    clips[path] = clip;
    return clip;
}

// ---------------------------------------------------------------- SoundSource

SoundSource::SoundSource(const SoundSource& o)
    : Component(o), clip(o.clip), loop(o.loop), playOnCreate(o.playOnCreate), volume(o.volume), pitch_(o.pitch_) {}

SoundSource::~SoundSource() { Stop(); }

void SoundSource::SetPitch(float p) {
    pitch_ = p;
    // Only the main voice changes at once; running one-shots keep the pitch they started with.
    if (AudioDevice* device = Device(); device && voice_ >= 0) device->SetPitch(voice_, p);
}

void SoundSource::Play() {
    AudioDevice* device = Device();
    if (!device || !clip || !IsEnabledAndShown()) return;
    // Playing again restarts the sound: one source has a single main voice, and overwriting its id
    // would leave the old one beyond the reach of Stop.
    if (voice_ >= 0) device->Stop(voice_);
    voice_ = device->Play(clip->BackendId(), volume, pitch_, loop);
}

void SoundSource::PlayOnce(const SoundClipRef& oneShot, float volumeScale) {
    AudioDevice* device = Device();
    if (!device || !oneShot || !IsEnabledAndShown()) return;
    // Drops finished voices before adding one, so the list does not grow with every shot played.
    ForgetFinishedOneShots();
    const int voice = device->Play(oneShot->BackendId(), volume * volumeScale, pitch_, false);
    // A negative id means no voice was started, so there is nothing to stop later.
    if (voice >= 0) oneShots_.push_back(voice);
}

void SoundSource::Stop() {
    if (AudioDevice* device = Device()) {
        if (voice_ >= 0) device->Stop(voice_);
        for (int v : oneShots_) device->Stop(v);
    }
    // The ids are forgotten even when the engine is already gone, as can happen when the
    // destructor calls this.
    voice_ = -1;
    oneShots_.clear();
}

bool SoundSource::IsPlaying() const {
    AudioDevice* device = Device();
    if (!device) return false;
    if (voice_ >= 0 && device->IsPlaying(voice_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [device](int v) { return device->IsPlaying(v); });
}

// Uses the device without a null check; PlayOnce has made that check before calling.
void SoundSource::ForgetFinishedOneShots() {
    AudioDevice* device = Device();
    std::erase_if(oneShots_, [device](int v) { return !device->IsPlaying(v); });
}

void SoundSource::OnCreate() {
    if (playOnCreate) Play();
}

// One-shots end here too, not just the main voice.
void SoundSource::OnDisabled() { Stop(); }

// ---------------------------------------------------------------- master volume and pause



float MasterVolume() { return Engine::Exists() ? State().volume : 1.0f; }

void SetMasterVolume(float v) {
    if (!Engine::Exists()) return;
    AudioState& s = State();
    // The clamped value is stored and sent to the device, so after setting 1.5 MasterVolume
    // returns 1.
    s.volume = std::clamp(v, 0.0f, 1.0f);
    Engine::Get().Sound().SetListenerVolume(s.volume);
}

bool AudioPaused() { return Engine::Exists() && State().paused; }

void SetAudioPaused(bool paused) {
    if (!Engine::Exists()) return;
    // Kept beside the device call because AudioPaused answers from this state, not from the
    // device.
    State().paused = paused;
    Engine::Get().Sound().SetPaused(paused);
}


}  // namespace tw
