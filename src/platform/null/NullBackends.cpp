/*
 * Stands in for the screen, sound, preferences, adverts and input without any real device, so that
 * code can drive a run and inspect it. Input is replayed by frame number, while audio and adverts
 * move on only when their Advance is called: a voice disappears once its computed length has
 * passed, and an advert reports its result after a set number of calls. What was asked is kept in
 * lists and counters to be read afterwards. Loading a clip does read a WAV header from disk,
 * because a voice's end depends on the clip's length.
 */
#include "platform/null/NullBackends.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "engine/api/Camera.h"

namespace tw {

// ---------------------------------------------------------------- ScriptedInput

void ScriptedInput::Poll(int frame, InputFrame& out) {
    // Several entries may share a frame; the last tap among them sets the mouse position. Keys,
    // buttons and touches are only added here, so `out` has to arrive cleared.
    for (const ScriptedTap& t : taps_) {
        if (t.frame != frame) continue;
        // A key outside the table, -1 included, is handled as a tap; a valid one leaves the
        // pointer alone.
        if (t.key >= 0 && t.key < KEY_COUNT) {
            out.keysDown[t.key] = true;
            out.keysHeld[t.key] = true;
            continue;
        }
        if (asTouches) {
            out.touches.push_back(Touch{0, {t.x, t.y}, TouchStage::Down});
        } else {
            out.mouseDown[0] = true;
            out.mouseUp[0] = true;
        }
        out.mousePosition = {t.x, t.y};
    }
    // Comes after the loop because it reads the Escape key that the loop may have set.
    out.escapeDown = out.keysDown[static_cast<int>(Key::Escape)] ||
                     std::find(escapes_.begin(), escapes_.end(), frame) != escapes_.end();
    out.focusLost = std::find(focusLosses_.begin(), focusLosses_.end(), frame) != focusLosses_.end();
}

// ---------------------------------------------------------------- NullRenderer

int NullRenderer::ScreenWidth() const { return FitScreen(width_, height_).width; }
int NullRenderer::ScreenHeight() const { return FitScreen(width_, height_).height; }

bool NullRenderer::Present(const DrawList& list, const Color&, const std::string& screenshotPath) {
    lastQuads_ = static_cast<int>(list.quads.size());
    ++frames_;
    // There are no pixels to save, so a requested screenshot is reported as a failure.
    return screenshotPath.empty();
}

// ---------------------------------------------------------------- NullAudio

namespace {
constexpr float DEFAULT_CLIP_LENGTH = 1.0f;

// Reads a WAV header's length so that voices end when the real clip would; 1 s otherwise.
float WavLength(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Negative means the file would not open; LoadClip turns that into the default length.
    if (!in) return -1.0f;
    char riff[12];
    if (!in.read(riff, 12)) return DEFAULT_CLIP_LENGTH;
    unsigned int byteRate = 0;
    unsigned int dataSize = 0;
    char id[4];
    unsigned int size = 0;
    // The walk stops at the data chunk, so a format chunk counts only if it comes before it.
    while (in.read(id, 4) && in.read(reinterpret_cast<char*>(&size), 4)) {
        if (std::string(id, 4) == "fmt ") {
            char fmt[16] = {};
            in.read(fmt, std::min<unsigned int>(size, 16));
            byteRate = static_cast<unsigned char>(fmt[8]) | static_cast<unsigned char>(fmt[9]) << 8 |
                       static_cast<unsigned char>(fmt[10]) << 16 | static_cast<unsigned int>(static_cast<unsigned char>(fmt[11])) << 24;
            if (size > 16) in.seekg(size - 16, std::ios::cur);
        } else if (std::string(id, 4) == "data") {
            dataSize = size;
            break;
        } else {
            in.seekg(size + (size & 1u), std::ios::cur);
        }
    }
    if (byteRate == 0) return DEFAULT_CLIP_LENGTH;
    // For example, 352800 data bytes at 176400 bytes per second give 2 s.
    return static_cast<float>(dataSize) / static_cast<float>(byteRate);
}
}  // namespace

std::vector<std::string> NullAudio::LoadedFiles() const {
    std::vector<std::string> files;
    for (const Clip& c : clips_) files.push_back(c.path);
    return files;
}

int NullAudio::LoadClip(const std::string& path, float& lengthSeconds) {
    const float length = WavLength(path);
    if (length < 0.0f) {
        // Missing files are reported by the caller; the null device still hands out a clip when
        // the path is not a file (tests name clips freely).
        lengthSeconds = DEFAULT_CLIP_LENGTH;
    } else {
        lengthSeconds = length;
    }
    clips_.push_back({path, lengthSeconds});
    return static_cast<int>(clips_.size()) - 1;
}

int NullAudio::Play(int clipId, float volume, float pitch, bool loop) {
    if (clipId < 0 || clipId >= static_cast<int>(clips_.size())) return -1;
    const Clip& c = clips_[static_cast<std::size_t>(clipId)];
    if (keepRecords) played.push_back({c.path, volume, pitch, loop});
    // Keeps the division finite for a zero or negative pitch. A 1 s clip lasts 0.5 s at pitch 2
    // and 100 s at pitch 0. The record above holds the pitch as it was passed.
    const float p = pitch > 0.01f ? pitch : 0.01f;
    const int id = nextVoice_++;
    voices_[id] = Voice{c.length / p, loop};
    return id;
}

void NullAudio::Stop(int voice) { voices_.erase(voice); }

bool NullAudio::IsPlaying(int voice) const { return voices_.count(voice) != 0; }

// Has no effect: a voice's remaining time was fixed by the pitch given to Play.
void NullAudio::SetPitch(int, float) {}

void NullAudio::Advance(float realSeconds) {
    if (paused) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        if (!v.loop) v.left -= realSeconds;
        // erase returns the following iterator, so removing a voice does not break the walk.
        // Looping voices stay until Stop.
        it = (!v.loop && v.left <= 0.0f) ? voices_.erase(it) : std::next(it);
    }
}

std::vector<std::string> NullAudio::PlayedNames() const {
    std::vector<std::string> names;
    for (const PlayRecord& r : played) {
        std::string n = r.clip;
        // The directory goes first, so a dot in a folder name cannot cut the result short:
        // "a.b/coin_00.wav" becomes "coin_00".
        const auto slash = n.find_last_of('/');
        if (slash != std::string::npos) n = n.substr(slash + 1);
        const auto dot = n.find_last_of('.');
        if (dot != std::string::npos) n = n.substr(0, dot);
        names.push_back(n);
    }
    return names;
}

// ---------------------------------------------------------------- MemoryPreferences

bool MemoryPreferences::Get(const std::string& key, int& value) const {
    auto it = values.find(key);
    if (it == values.end()) return false;
    value = it->second;
    return true;
}

bool MemoryPreferences::Set(const std::string& key, int value) {
    values[key] = value;
    ++writes;
    // The value is stored even when the write is reported as failed, so Get returns it afterwards.
    return !failWrites;
}

bool MemoryPreferences::SetAll(const std::map<std::string, int>& batch) {
    // An empty batch counts as no write and succeeds even with failWrites set.
    if (batch.empty()) return true;
    for (const auto& [key, value] : batch) values[key] = value;
    ++writes;
    return !failWrites;
}

// ---------------------------------------------------------------- NullAds

void NullAds::Show(std::function<void(ShowResult)> onResult) {
    ++shows;
    showing_ = true;
    framesLeft_ = framesToFinish;
    onResult_ = std::move(onResult);
}

bool NullAds::Advance(float, const InputFrame&) {
    if (!showing_) return false;
    // With framesToFinish at 3, two calls return true and the third delivers the result. Zero or
    // less finishes on the first call.
    if (--framesLeft_ > 0) return true;
    showing_ = false;
    ShowResult result = ShowResult::Finished;
    if (mode == Mode::Skip) result = ShowResult::Skipped;
    if (mode == Mode::Fail || mode == Mode::None) result = ShowResult::Failed;
    // The state is cleared and the callback moved out before it runs, so a callback that calls
    // Show starts a new advert which nothing here overwrites.
    auto callback = std::move(onResult_);
    onResult_ = nullptr;
    if (callback) callback(result);
    return false;
}

}  // namespace tw
