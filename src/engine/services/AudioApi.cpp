// The audio classes the game uses, over whichever audio device the engine holds.
#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/core/Engine.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Log.h"

namespace tw {

namespace {

// Clip ids and the listener belong to one device, so their state is kept on the device itself.
struct AudioState {
    std::map<std::string, AudioClipRef> clips;  ///< by asset path; nullptr: failed once
    float volume = 1.0f;
    bool paused = false;
};

AudioState& State() {
    std::shared_ptr<void>& slot = Engine::Get().audio().apiState;
    if (!slot) slot = std::make_shared<AudioState>();
    return *static_cast<AudioState*>(slot.get());
}

AudioBackend* Device() { return Engine::Exists() ? &Engine::Get().audio() : nullptr; }

std::string AssetFile(const std::string& path) {
    if (!path.empty() && path.front() == '/') return path;
    return Application::dataPath() + "/" + path;
}

AudioClipRef LoadUncached(const std::string& path) {
    const std::string file = AssetFile(path);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        LogError("audio: clip %s is missing; the sound stays silent (check the assets folder)", file.c_str());
        return nullptr;
    }
    float length = 0.0f;
    const int id = Engine::Get().audio().LoadClip(file, length);
    if (id < 0) {
        LogError("audio: clip %s cannot be decoded; use 16-bit PCM WAV or Ogg Vorbis, mono or stereo",
                 file.c_str());
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::filesystem::path(path).stem().string(), length, id);
}

}  // namespace

// ---------------------------------------------------------------- AudioClip

AudioClip::AudioClip(std::string name, float length, int backendId)
    : name_(std::move(name)), length_(length), backendId_(backendId) {}

AudioClipRef AudioClip::Load(const std::string& path) {
    if (!Engine::Exists()) return nullptr;
    auto& clips = State().clips;
    if (auto it = clips.find(path); it != clips.end()) return it->second;
    AudioClipRef clip = LoadUncached(path);
    clips[path] = clip;
    return clip;
}

// ---------------------------------------------------------------- AudioSource

AudioSource::AudioSource(const AudioSource& o)
    : Component(o), clip(o.clip), loop(o.loop), playOnAwake(o.playOnAwake), volume(o.volume), pitch_(o.pitch_) {}

AudioSource::~AudioSource() { Stop(); }

void AudioSource::SetPitch(float p) {
    pitch_ = p;
    if (AudioBackend* device = Device(); device && voice_ >= 0) device->SetPitch(voice_, p);
}

void AudioSource::Play() {
    AudioBackend* device = Device();
    if (!device || !clip || !isActiveAndEnabled()) return;
    if (voice_ >= 0) device->Stop(voice_);
    voice_ = device->Play(clip->backendId(), volume, pitch_, loop);
}

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
    AudioBackend* device = Device();
    if (!device || !oneShot || !isActiveAndEnabled()) return;
    ForgetFinishedOneShots();
    const int voice = device->Play(oneShot->backendId(), volume * volumeScale, pitch_, false);
    if (voice >= 0) oneShots_.push_back(voice);
}

void AudioSource::Stop() {
    if (AudioBackend* device = Device()) {
        if (voice_ >= 0) device->Stop(voice_);
        for (int v : oneShots_) device->Stop(v);
    }
    voice_ = -1;
    oneShots_.clear();
}

bool AudioSource::isPlaying() const {
    AudioBackend* device = Device();
    if (!device) return false;
    if (voice_ >= 0 && device->IsPlaying(voice_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [device](int v) { return device->IsPlaying(v); });
}

void AudioSource::ForgetFinishedOneShots() {
    AudioBackend* device = Device();
    std::erase_if(oneShots_, [device](int v) { return !device->IsPlaying(v); });
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

// ---------------------------------------------------------------- AudioListener

namespace AudioListener {

float volume() { return Engine::Exists() ? State().volume : 1.0f; }

void SetVolume(float v) {
    if (!Engine::Exists()) return;
    AudioState& s = State();
    s.volume = std::clamp(v, 0.0f, 1.0f);
    Engine::Get().audio().SetListenerVolume(s.volume);
}

bool pause() { return Engine::Exists() && State().paused; }

void SetPause(bool paused) {
    if (!Engine::Exists()) return;
    State().paused = paused;
    Engine::Get().audio().SetPaused(paused);
}

}  // namespace AudioListener

}  // namespace tw
