#pragma once
// Audio: clips (WAV, Ogg Vorbis), sources on scene objects, one listener.
// With no audio device everything works silently; the null device records what was played.
#include <memory>
#include <string>
#include <vector>

#include "platform/Core.h"

namespace tw {

class AudioClip {
public:
    /// Loads a clip from assets/<path> (once; later calls share it). nullptr with one error line
    /// naming the file when it is missing or cannot be decoded.
    static std::shared_ptr<AudioClip> Load(const std::string& path);

    AudioClip(std::string name, float length, int backendId);
    const std::string& name() const { return name_; }
    float length() const { return length_; }
    int backendId() const { return backendId_; }

private:
    std::string name_;
    float length_;
    int backendId_;
};
using AudioClipRef = std::shared_ptr<AudioClip>;

class AudioSource : public Component {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& o);
    ~AudioSource() override;

    AudioClipRef clip;
    bool loop = false;
    bool playOnAwake = false;
    float volume = 1.0f;

    float pitch() const { return pitch_; }
    void SetPitch(float p);

    /// Plays `clip` from the start, replacing what this source played with Play. A source that is
    /// not active and enabled plays nothing.
    void Play();
    /// Plays a clip once, overlapping whatever is still sounding; pitch as set now.
    void PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1.0f);
    /// Stops the clip and every one-shot still sounding from this source.
    void Stop();
    /// Whether the clip or any of its one-shots is sounding (also while the listener is paused).
    bool isPlaying() const;

    void Awake() override;
    void OnDisable() override;

private:
    void ForgetFinishedOneShots();
    int voice_ = -1;
    std::vector<int> oneShots_;
    float pitch_ = 1.0f;
};

namespace AudioListener {
float volume();
void SetVolume(float v);
bool pause();
void SetPause(bool paused);
}  // namespace AudioListener

}  // namespace tw
