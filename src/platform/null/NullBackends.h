#pragma once
// The null twins of the outside world: no window, no audio device, preferences in memory,
// services that record what they were asked. Installed by default by every Engine.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Devices.h"
#include "platform/null/ScriptedInput.h"

namespace tw {

/// Draws nothing; counts what it was given. Its size is a window's: a shape outside the view's
/// range leaves a letterboxed screen, as a real window does.
class NullRenderer : public RenderDevice {
public:
    NullRenderer(int width = 960, int height = 640) : width_(width), height_(height) {}
    int ScreenWidth() const override;
    int ScreenHeight() const override;
    int WindowPixelWidth() const override { return width_; }
    int WindowPixelHeight() const override { return height_; }
    void SetSize(int width, int height) { width_ = width; height_ = height; }
    bool Present(const DrawList& list, const Color& clear, const std::string& screenshotPath) override;
    int LastQuadCount() const override { return lastQuads_; }
    int framesPresented() const { return frames_; }

private:
    int width_;
    int height_;
    int lastQuads_ = 0;
    int frames_ = 0;
};

/// Plays nothing; records every voice and ends it after its clip's length.
class NullAudio : public AudioDevice {
public:
    struct PlayRecord {
        std::string clip;  ///< the clip's file path
        float volume;
        float pitch;
        bool loop;
    };
    int LoadClip(const std::string& path, float& lengthSeconds) override;
    int Play(int clipId, float volume, float pitch, bool loop) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    void SetPitch(int voice, float pitch) override;
    void SetListenerVolume(float volume) override { listenerVolume = volume; }
    void SetPaused(bool value) override { paused = value; }
    void Advance(float realSeconds) override;

    std::vector<PlayRecord> played;
    /// Long headless runs (replays, soaks) turn the record off so memory stays flat.
    bool keepRecords = true;
    float listenerVolume = 1.0f;
    bool paused = false;
    /// Names (file stems, e.g. "coin_00") of the clips played, in order.
    std::vector<std::string> PlayedNames() const;
    /// The files of the clips loaded, in order.
    std::vector<std::string> LoadedFiles() const;

private:
    struct Clip { std::string path; float length; };
    struct Voice { float left; bool loop; };
    std::vector<Clip> clips_;
    std::map<int, Voice> voices_;  ///< only the voices still playing; ids are never reused
    int nextVoice_ = 0;
};

class MemoryPreferences : public PreferencesStore {
public:
    bool Get(const std::string& key, int& value) const override;
    bool Set(const std::string& key, int value) override;
    void Delete(const std::string& key) override { values.erase(key); }
    /// One write, as the file store makes it.
    bool SetAll(const std::map<std::string, int>& batch) override;
    std::map<std::string, int> values;
    bool failWrites = false;  ///< simulates a full disk
    int writes = 0;
};

class NullApp : public AppServices {
public:
    PlatformId Platform() const override { return platformId; }
    NetworkState Network() const override { return network; }
    bool OpenLink(const std::string& url) override {
        openedUrls.push_back(url);
        return true;
    }
    bool CanQuit() const override { return canQuit; }
    PlatformId platformId = PlatformId::DesktopLinux;
    NetworkState network = NetworkState::LocalNetwork;
    bool canQuit = true;
    std::vector<std::string> openedUrls;
};

/// Adverts that end after `framesToFinish` frames with the result of `mode`.
class NullAds : public AdvertService {
public:
    enum class Mode { Ok, Skip, Fail, None };
    bool IsReady() override { return mode != Mode::None; }
    void Show(std::function<void(ShowResult)> onResult) override;
    bool IsShowing() const override { return showing_; }
    bool Advance(float realSeconds, const InputFrame& input) override;
    void Submit(DrawList&) const override {}
    Mode mode = Mode::Ok;
    int framesToFinish = 3;
    int shows = 0;

private:
    bool showing_ = false;
    int framesLeft_ = 0;
    std::function<void(ShowResult)> onResult_;
};

class NullAnalytics : public AnalyticsSink {
public:
    bool Record(const std::string& name, const std::map<std::string, int>& values) override {
        events.push_back({name, values});
        return true;
    }
    struct Recorded { std::string name; std::map<std::string, int> values; };
    std::vector<Recorded> events;
};

}  // namespace tw
