#pragma once
// The audio device on OpenAL Soft: clips are buffers, voices come from a fixed pool of sources.
//
// Voice ids are never reused, so a source that kept the id of a finished sound cannot stop or
// re-pitch the sound that took its slot. Pausing holds the whole device (time stops for every
// voice); a sound started while paused begins when the pause ends.
#include <map>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "platform/Devices.h"

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace tw {

class OpenALAudio : public AudioDevice {
public:
    enum class Output {
        Device,    ///< the default playback device, mixing in real time
        Loopback,  ///< no device: Advance renders exactly the samples of the time it is given
    };
    static constexpr int MAX_VOICES = 32;
    static constexpr int LOOPBACK_RATE = 44100;

    /// Opens the output; check ok() (failure() says why, for the one warning line).
    explicit OpenALAudio(Output output = Output::Device);
    ~OpenALAudio() override;
    OpenALAudio(const OpenALAudio&) = delete;
    OpenALAudio& operator=(const OpenALAudio&) = delete;

    bool ok() const { return context_ != nullptr; }
    const std::string& failure() const { return failure_; }
    const std::string& deviceName() const { return deviceName_; }
    int voicePoolSize() const { return static_cast<int>(voices_.size()); }

    /// Same path, same clip: a file is decoded once.
    int LoadClip(const std::string& path, float& lengthSeconds) override;
    /// Takes a free source, or the oldest one-shot when all are busy; -1 when the clip is unknown.
    int Play(int clipId, float volume, float pitch, bool loop) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    void SetPitch(int voice, float pitch) override;
    void SetListenerVolume(float volume) override;
    void SetPaused(bool paused) override;
    /// Loopback output renders `realSeconds` of sound; a real device needs nothing.
    void Advance(float realSeconds) override;

    /// Holds the output at silence whatever the game sets as listener volume.
    void SetMuted(bool muted);
    /// Loopback only: the largest absolute sample value rendered by the last Advance.
    float lastPeak() const { return lastPeak_; }

private:
    struct Voice {
        unsigned int source = 0;
        int id = -1;  ///< -1: free
        bool loop = false;
    };
    bool OpenDevice(Output output);
    bool CreateSources();
    void Bind() const;
    void ApplyGain();
    Voice* Find(int voiceId);
    const Voice* Find(int voiceId) const;
    Voice& TakeVoice();
    bool SourceBusy(const Voice& v) const;

    using DeviceFn = void (*)(ALCdevice_struct*);
    using RenderSamplesFn = void (*)(ALCdevice_struct*, void*, int);
    DeviceFn pauseDevice_ = nullptr;  ///< alcDevicePauseSOFT, when the device has it
    DeviceFn resumeDevice_ = nullptr;
    RenderSamplesFn renderSamples_ = nullptr;  ///< alcRenderSamplesSOFT, loopback only
    ALCdevice_struct* device_ = nullptr;
    ALCcontext_struct* context_ = nullptr;
    Output output_ = Output::Device;
    std::string failure_;
    std::string deviceName_;
    bool canPauseDevice_ = false;
    std::vector<Voice> voices_;
    std::vector<unsigned int> buffers_;
    std::vector<float> lengths_;
    std::map<std::string, int> clipsByPath_;
    int nextVoiceId_ = 0;
    float volume_ = 1.0f;
    bool muted_ = false;
    bool paused_ = false;
    double renderCarry_ = 0.0;
    float lastPeak_ = 0.0f;
    std::vector<float> scratch_;
};

/// The game's audio device: OpenAL on the default device, or, when none opens, the silent null
/// device after one warning line (`silent` then reads true). `muted` holds it silent from the start.
std::unique_ptr<AudioDevice> CreateOpenALAudio(bool& silent, bool muted = false);

/// CreateOpenALAudio in two steps, so that the device opens on a thread of its own while the
/// window and its renderer start: made on the main thread, Finish waits for the device and then
/// says its one line. Dropped without Finish, the device closes without a word. A build without
/// threads opens the device in the constructor. The clips named (files, as LoadClip takes them)
/// are loaded on that thread too, once the device is open; a later LoadClip of one finds it.
class OpenALAudioOpening {
public:
    explicit OpenALAudioOpening(bool muted, std::vector<std::string> clipsAhead = {});
    ~OpenALAudioOpening();
    OpenALAudioOpening(const OpenALAudioOpening&) = delete;
    OpenALAudioOpening& operator=(const OpenALAudioOpening&) = delete;
    std::unique_ptr<AudioDevice> Finish(bool& silent);

private:
    bool muted_;
    std::unique_ptr<OpenALAudio> audio_;
    std::thread opening_;
};

}  // namespace tw
