#pragma once
// Audio: clips (WAV, Ogg Vorbis), sources on scene objects, one listener.
// With no audio device everything works silently; the null device records what was played.
#include <memory>
#include <string>
#include <vector>

#include "engine/api/Core.h"

namespace tw {

class SoundClip {
public:
    /// Loads a clip from assets/<path> (once; later calls share it). nullptr with one error line
    /// naming the file when it is missing or cannot be decoded.
    static std::shared_ptr<SoundClip> Load(const std::string& path);

    SoundClip(std::string name, float length, int backendId);
    const std::string& Name() const { return name_; }
    float Seconds() const { return length_; }
    int BackendId() const { return backendId_; }

private:
    std::string name_;
    float length_;
    int backendId_;
};
using SoundClipRef = std::shared_ptr<SoundClip>;

class SoundSource : public Component {
public:
    SoundSource() = default;
    SoundSource(const SoundSource& o);
    ~SoundSource() override;

    SoundClipRef clip;
    bool loop = false;
    bool playOnCreate = false;
    float volume = 1.0f;

    float Pitch() const { return pitch_; }
    void SetPitch(float p);

    /// Plays `clip` from the start, replacing what this source played with Play. A source that is
    /// not enabled and shown plays nothing.
    void Play();
    /// Plays a clip once, overlapping whatever is still sounding; pitch as set now.
    void PlayOnce(const SoundClipRef& oneShot, float volumeScale = 1.0f);
    /// Stops the clip and every one-shot still sounding from this source.
    void Stop();
    /// Whether the clip or any of its one-shots is sounding (also while the listener is paused).
    bool IsPlaying() const;

    void OnCreate() override;
    void OnDisabled() override;

private:
    void ForgetFinishedOneShots();
    int voice_ = -1;
    std::vector<int> oneShots_;
    float pitch_ = 1.0f;
};

/// The master volume of everything played (0..1).
float MasterVolume();
void SetMasterVolume(float v);
/// Pauses every voice (the sources keep their state).
bool AudioPaused();
void SetAudioPaused(bool paused);

}  // namespace tw
