#pragma once
// The seams between the engine core and the outside world. Each has a real implementation
// (SDL, OpenAL, files) and a null twin (engine/null) used by tests and headless runs.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Adverts.h"
#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/Render.h"

namespace tw {

/// Input state of one frame, built from the event queue by an input backend.
struct InputFrame {
    bool mouseDown[3] = {false, false, false};  ///< went down during this frame
    bool mouseUp[3] = {false, false, false};
    bool mouseHeld[3] = {false, false, false};
    Vector2 mousePosition;
    std::vector<Touch> touches;
    bool escapeDown = false;
    bool keysDown[8] = {};
    bool keysHeld[8] = {};
    bool focusLost = false;  ///< the window lost focus or the app went to the background
    bool quit = false;       ///< the window was closed
};

class InputBackend {
public:
    virtual ~InputBackend() = default;
    /// Fills `out` with this frame's input; `frame` is the engine's frame number.
    virtual void Poll(int frame, InputFrame& out) = 0;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    /// Draws one frame; when `screenshotPath` is not empty also writes it as PNG (false on failure).
    virtual bool Present(const DrawList& list, const Color& clear, const std::string& screenshotPath) = 0;
    /// Number of quads drawn by the last Present (after culling).
    virtual int lastQuadCount() const = 0;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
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
    virtual void Update(float realSeconds) = 0;

    /// Kept for the audio classes of platform/Audio.h (clip cache, listener state): it lives and
    /// dies with the device, so a new device never sees another one's clip ids.
    std::shared_ptr<void> apiState;
};

class PreferencesBackend {
public:
    virtual ~PreferencesBackend() = default;
    virtual bool Get(const std::string& key, int& value) const = 0;
    /// Stores and persists; false when the write failed (reported once by the backend).
    virtual bool Set(const std::string& key, int value) = 0;
    virtual void Delete(const std::string& key) = 0;
};

class AppBackend {
public:
    virtual ~AppBackend() = default;
    virtual RuntimePlatform platform() const = 0;
    virtual NetworkReachability reachability() const = 0;
    virtual bool OpenURL(const std::string& url) = 0;
    /// Whether the game's window has the input focus (runs without a window count as focused).
    virtual bool isFocused() const { return true; }
};

class AdBackend {
public:
    virtual ~AdBackend() = default;
    virtual bool IsReady() = 0;
    virtual void Show(std::function<void(ShowResult)> onResult) = 0;
    virtual bool isShowing() const = 0;
    /// Called once per frame with the frame's input; returns true while the advert takes the input.
    virtual bool Update(float realSeconds, const InputFrame& input) = 0;
    /// Adds the advert's quads when it is showing.
    virtual void Submit(DrawList& list) const = 0;
};

class AnalyticsBackend {
public:
    virtual ~AnalyticsBackend() = default;
    virtual bool Record(const std::string& name, const std::map<std::string, int>& values) = 0;
};

/// The physics world's hooks into the loop.
class PhysicsSystem {
public:
    virtual ~PhysicsSystem() = default;
    /// Syncs moved transforms and pending forces into the world, steps it by dt.
    virtual void Step(float dt) = 0;
    /// Calls the contact hooks recorded during the last step.
    virtual void DispatchContacts() = 0;
    /// Writes body positions back to transforms (after the step, before the hooks).
    virtual void SyncTransforms() = 0;
};

}  // namespace tw
