#pragma once
// The seam between the engine and the outside world: window and renderer, input, audio device,
// preferences store, application services, adverts, analytics. Each has real implementations
// (platform/sdl, openal, files, desktop, web) and a null twin (platform/null) for tests and headless
// runs.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/api/Adverts.h"
#include "engine/api/App.h"
#include "engine/api/Input.h"
#include "engine/api/Render.h"

namespace tw {

/// Input state of one frame, built from the event queue by an input backend.
struct InputFrame {
    bool mouseDown[3] = {false, false, false};  ///< went down during this frame
    bool mouseUp[3] = {false, false, false};
    bool mouseHeld[3] = {false, false, false};
    Vec2 mousePosition;
    std::vector<Touch> touches;
    bool escapeDown = false;
    bool keysDown[KEY_COUNT] = {};  ///< by Key; pressed during this frame (no auto-repeat)
    bool keysHeld[KEY_COUNT] = {};
    bool focusLost = false;  ///< the window lost focus or the app went to the background
    bool quit = false;       ///< the window was closed
};

class InputDevice {
public:
    virtual ~InputDevice() = default;
    /// Fills `out` with this frame's input; `frame` is the engine's frame number.
    virtual void Poll(int frame, InputFrame& out) = 0;
};

class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    /// The screen the game sees, in pixels: the window's drawable area less any letterbox bars
    /// (see FitScreen in engine/api/Camera.h).
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
    /// The whole drawable area, bars included (input arrives in it).
    virtual int WindowPixelWidth() const { return ScreenWidth(); }
    virtual int WindowPixelHeight() const { return ScreenHeight(); }
    /// Draws one frame; when `screenshotPath` is not empty also writes it as PNG (false on failure).
    virtual bool Present(const DrawList& list, const Color& clear, const std::string& screenshotPath) = 0;
    /// Number of quads drawn by the last Present (after culling).
    virtual int LastQuadCount() const = 0;
    /// Whether the device draws images, so that decoding them ahead (Prepare) is worth asking for.
    virtual bool DrawsImages() const { return false; }
    /// Starts decoding these atlases (AtlasRegistry ids) ahead of their first draw.
    virtual void Prepare(const std::vector<int>& /*atlasIds*/) {}
    /// Starts decoding these atlases ahead too, but makes their textures only when they are first
    /// drawn: for images wanted later, whose upload should not fall in a frame of play.
    virtual void DecodeAhead(const std::vector<int>& /*atlasIds*/) {}
    /// Frees these atlases' textures and whatever was made from them, and drops their decoding
    /// asked for ahead: nothing draws them for now. A later draw, Prepare or DecodeAhead makes them
    /// again. Called between frames (in a frame's update), never inside Present.
    virtual void Release(const std::vector<int>& /*atlasIds*/) {}
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    /// Decodes a clip file; returns its id (>= 0) and length, or -1 on failure.
    virtual int LoadClip(const std::string& path, float& lengthSeconds) = 0;
    /// Starts a voice; returns its id.
    virtual int Play(int clipId, float volume, float pitch, bool loop) = 0;
    virtual void Stop(int voice) = 0;
    virtual bool IsPlaying(int voice) const = 0;
    virtual void SetPitch(int voice, float pitch) = 0;
    virtual void SetListenerVolume(float volume) = 0;
    virtual void SetPaused(bool paused) = 0;
    /// Advances voices by real time (the null device ends voices by their clip length).
    virtual void Advance(float realSeconds) = 0;

    /// Kept for the audio classes of platform/Audio.h (clip cache, listener state): it lives and
    /// dies with the device, so a new device never sees another one's clip ids.
    std::shared_ptr<void> apiState;
};

class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;
    virtual bool Get(const std::string& key, int& value) const = 0;
    /// Stores and persists; false when the write failed (reported once by the backend).
    virtual bool Set(const std::string& key, int value) = 0;
    virtual void Delete(const std::string& key) = 0;
    /// Stores several values in one write: a crash keeps all of them or none. A store in memory
    /// may keep the default, one Set after another.
    virtual bool SetAll(const std::map<std::string, int>& values) {
        bool ok = true;
        for (const auto& [key, value] : values) ok = Set(key, value) && ok;
        return ok;
    }
};

class AppServices {
public:
    virtual ~AppServices() = default;
    virtual PlatformId Platform() const = 0;
    virtual NetworkState Network() const = 0;
    virtual bool OpenLink(const std::string& url) = 0;
    /// Whether the game's window has the input focus (runs without a window count as focused).
    virtual bool HasFocus() const { return true; }
    /// Whether the game may end its own run. A browser page cannot close itself: ending its loop
    /// would only leave a frozen picture, so the web twin says no.
    virtual bool CanQuit() const { return true; }
};

class AdvertService {
public:
    virtual ~AdvertService() = default;
    virtual bool IsReady() = 0;
    virtual void Show(std::function<void(ShowResult)> onResult) = 0;
    virtual bool IsShowing() const = 0;
    /// Called once per frame with the frame's input; returns true while the advert takes the input.
    virtual bool Advance(float realSeconds, const InputFrame& input) = 0;
    /// Adds the advert's quads when it is showing.
    virtual void Submit(DrawList& list) const = 0;
};

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual bool Record(const std::string& name, const std::map<std::string, int>& values) = 0;
};

}  // namespace tw
