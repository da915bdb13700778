/*
 * Plays decoded clips through OpenAL with a fixed pool of sources, either on the real device or on
 * a loopback device whose mix is pulled by Advance and measured for its peak. Construction opens
 * the device, then a context, then the sources; if a step fails, the context stays null, a failure
 * text is kept and later calls do nothing. Play lends a pool source to a new voice id, and the
 * other voice calls look that id up again, so an id whose source was taken over is simply not
 * found. The functions at the end wrap construction, directly or on a thread, and hand back a
 * silent NullAudio when it failed.
 */
#include "platform/openal/OpenALAudio.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <AL/al.h>
#include <AL/alc.h>
#ifndef __EMSCRIPTEN__
#include <AL/efx.h>
#endif

#include "platform/null/NullBackends.h"
#include "platform/openal/ClipDecoder.h"
#include "platform/Threads.h"
#include "engine/api/Log.h"

namespace tw {

namespace {

// OpenAL Soft's extensions by name: the browser's OpenAL has no alext.h and no loopback device,
// and gives the pause functions only through alcGetProcAddress.
constexpr ALCenum FORMAT_CHANNELS_SOFT = 0x1990;
constexpr ALCenum FORMAT_TYPE_SOFT = 0x1991;
constexpr ALCenum STEREO_SOFT = 0x1501;
constexpr ALCenum FLOAT_SOFT = 0x1406;
using LoopbackOpenFn = ALCdevice* (*)(const ALCchar*);
// Gives null where the implementation lacks the function, so the pointer has to be tested before
// it is called.
template <class Fn>
Fn Extension(ALCdevice* device, const char* name) {
    return reinterpret_cast<Fn>(alcGetProcAddress(device, name));
}

// Both limits apply in Play and in SetPitch; the lower one keeps a zero or negative pitch from
// reaching OpenAL.
constexpr float MIN_PITCH = 0.01f;
constexpr float MAX_PITCH = 16.0f;
constexpr int LOOPBACK_CHANNELS = 2;
constexpr int RENDER_CHUNK_FRAMES = 1024;

#ifdef __EMSCRIPTEN__
// The browser has no ALSA to quieten, and loading a library there aborts the program.
void QuietDeviceProbe() {}
#else
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
// The parameters must match ALSA's handler type exactly, variable arguments included, because ALSA
// calls it through that pointer.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// With no sound card OpenAL Soft and ALSA print a dozen lines before ours. Unless someone asked for
// OpenAL's log (ALSOFT_LOGLEVEL), the one warning line is all the player sees.
void QuietDeviceProbe() {
    if (std::getenv("ALSOFT_LOGLEVEL")) return;
    // From here on the variable is set, so a later call of this function returns at its first
    // line.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) return;
    using SetHandler = int (*)(AlsaErrorHandler);
    // The library is not closed again, since unloading it could lose the handler just installed.
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(IgnoreAlsaError);
}
#endif

// Relies on ClipDecoder letting through only 1 or 2 channels and 8 or 16 bits; anything else would
// be labelled as stereo or 16-bit.
ALenum FormatOf(const PcmClip& pcm) {
    if (pcm.channels == 1) return pcm.bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    return pcm.bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

}  // namespace

OpenALAudio::OpenALAudio(Output output) : output_(output) {
    if (!OpenDevice(output)) return;
    // Only the context is undone here; the device stays open until the destructor closes it.
    if (!CreateSources()) {
        failure_ = "the audio device gave no sound sources";
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        context_ = nullptr;
    }
}

// The order matters: OpenAL refuses to delete a buffer still attached to a source, so the sources
// go first, then the buffers, the context and last the device.
OpenALAudio::~OpenALAudio() {
    if (context_) {
        Bind();
        for (Voice& v : voices_) {
            alSourceStop(v.source);
            alDeleteSources(1, &v.source);
        }
        if (!buffers_.empty()) alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
    }
    if (device_) alcCloseDevice(device_);
}

bool OpenALAudio::OpenDevice(Output output) {
    if (output == Output::Loopback) {
        // The loopback opener is looked up without a device, as there is none yet.
        auto open = Extension<LoopbackOpenFn>(nullptr, "alcLoopbackOpenDeviceSOFT");
        device_ = open ? open(nullptr) : nullptr;
    } else {
        device_ = alcOpenDevice(nullptr);
    }
    if (!device_) {
        failure_ = output == Output::Loopback ? "OpenAL has no loopback device" : "no audio device could be opened";
        return false;
    }
    std::vector<ALCint> attributes;
#ifndef __EMSCRIPTEN__
    // OpenAL Soft sets aside mixing state for every source and effect send it offers (256 sources
    // by default, about a megabyte): only the pool's sources, and no sends.
    attributes = {ALC_MONO_SOURCES, MAX_VOICES, ALC_STEREO_SOURCES, 0, ALC_MAX_AUXILIARY_SENDS, 0};
#endif
    if (output == Output::Loopback)
        attributes.insert(attributes.end(), {FORMAT_CHANNELS_SOFT, STEREO_SOFT, FORMAT_TYPE_SOFT, FLOAT_SOFT,
                                             ALC_FREQUENCY, LOOPBACK_RATE});
    // The attribute list is made of key and value pairs and ends at a single 0.
    attributes.push_back(0);
    context_ = alcCreateContext(device_, attributes.data());
    if (!context_ || alcMakeContextCurrent(context_) != ALC_TRUE) {
        failure_ = "the audio device refused a context";
        if (context_) alcDestroyContext(context_);
        // A null context is what the other methods test before they touch OpenAL.
        context_ = nullptr;
        return false;
    }
    const ALCchar* name = alcGetString(device_, ALC_DEVICE_SPECIFIER);
    deviceName_ = name ? name : "";
    if (output == Output::Device && alcIsExtensionPresent(device_, "ALC_SOFT_pause_device")) {
        pauseDevice_ = Extension<DeviceFn>(device_, "alcDevicePauseSOFT");
        resumeDevice_ = Extension<DeviceFn>(device_, "alcDeviceResumeSOFT");
    }
    // Both functions are needed: a device that could be paused but not resumed would stay silent.
    canPauseDevice_ = pauseDevice_ && resumeDevice_;
    if (output == Output::Loopback) renderSamples_ = Extension<RenderSamplesFn>(device_, "alcRenderSamplesSOFT");
    return true;
}

bool OpenALAudio::CreateSources() {
    // Clears an older error, so that the check in the loop speaks only of alGenSources.
    alGetError();
    for (int i = 0; i < MAX_VOICES; ++i) {
        Voice v;
        alGenSources(1, &v.source);
        // A device that offers fewer sources leaves a smaller pool; only an empty one counts as
        // failure.
        if (alGetError() != AL_NO_ERROR) break;
        // Sounds are not placed in space: every source sits on the listener.
        alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(v.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        voices_.push_back(v);
    }
    return !voices_.empty();
}

// OpenAL calls act on the current context, which another instance may have changed, so methods
// call this before their first AL call.
void OpenALAudio::Bind() const {
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

int OpenALAudio::LoadClip(const std::string& path, float& lengthSeconds) {
    if (!context_) return -1;
    // A path is decoded and uploaded once; asking again returns the same id and length. Failures
    // are not remembered, so a failed path is tried afresh.
    if (auto it = clipsByPath_.find(path); it != clipsByPath_.end()) {
        lengthSeconds = lengths_[static_cast<std::size_t>(it->second)];
        return it->second;
    }
    PcmClip pcm;
    std::string why;
    if (!ClipDecoder::DecodeFile(path, pcm, why)) return -1;
    Bind();
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, FormatOf(pcm), pcm.data.data(), static_cast<ALsizei>(pcm.data.size()), pcm.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return -1;
    }
    // The id is the index into both buffers_ and lengths_, so the two must grow together and never
    // lose an element.
    const int id = static_cast<int>(buffers_.size());
    buffers_.push_back(buffer);
    lengths_.push_back(pcm.lengthSeconds());
    clipsByPath_[path] = id;
    lengthSeconds = pcm.lengthSeconds();
    return id;
}

// The context must be bound already. The preset value makes a failed query read as a free source,
// and a paused source still counts as busy.
bool OpenALAudio::SourceBusy(const Voice& v) const {
    ALint state = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

// Takes a free source if there is one, else the oldest one-shot, and a loop only when every voice
// loops. Ids rise with time, so the smallest is the oldest: with loop 4 and one-shots 7 and 9 all
// busy, 7 is taken. The pool must not be empty.
OpenALAudio::Voice& OpenALAudio::TakeVoice() {
    Voice* oldestOneShot = nullptr;
    Voice* oldest = &voices_.front();
    for (Voice& v : voices_) {
        if (v.id < 0 || !SourceBusy(v)) return v;
        if (!v.loop && (!oldestOneShot || v.id < oldestOneShot->id)) oldestOneShot = &v;
        if (v.id < oldest->id) oldest = &v;
    }
    Voice& taken = oldestOneShot ? *oldestOneShot : *oldest;
    // A source that is playing does not accept another buffer, so it is stopped before Play
    // attaches the new one.
    alSourceStop(taken.source);
    return taken;
}

int OpenALAudio::Play(int clipId, float volume, float pitch, bool loop) {
    if (!context_ || clipId < 0 || clipId >= static_cast<int>(buffers_.size())) return -1;
    Bind();
    Voice& v = TakeVoice();
    alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffers_[static_cast<std::size_t>(clipId)]));
    // Negative volume becomes silence; there is no upper limit here.
    alSourcef(v.source, AL_GAIN, std::max(volume, 0.0f));
    alSourcef(v.source, AL_PITCH, std::clamp(pitch, MIN_PITCH, MAX_PITCH));
    alSourcei(v.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(v.source);
    // The new id replaces the old one, so whoever still holds the id of a displaced voice can no
    // longer stop or retune this sound.
    v.id = nextVoiceId_++;
    v.loop = loop;
    return v.id;
}

OpenALAudio::Voice* OpenALAudio::Find(int voiceId) {
    // Stopped voices carry the id -1, so without this test a failed Play's -1 would match one of
    // them.
    if (voiceId < 0) return nullptr;
    for (Voice& v : voices_)
        if (v.id == voiceId) return &v;
    return nullptr;
}

const OpenALAudio::Voice* OpenALAudio::Find(int voiceId) const {
    return const_cast<OpenALAudio*>(this)->Find(voiceId);
}

void OpenALAudio::Stop(int voice) {
    Voice* v = Find(voice);
    if (!v) return;
    Bind();
    alSourceStop(v->source);
    // Marks the source as free, so TakeVoice can pick it without asking OpenAL.
    v->id = -1;
}

bool OpenALAudio::IsPlaying(int voice) const {
    const Voice* v = Find(voice);
    if (!v) return false;
    Bind();
    // A one-shot that ran out keeps its id until its source is reused, so finding the id is not
    // enough.
    return SourceBusy(*v);
}

void OpenALAudio::SetPitch(int voice, float pitch) {
    Voice* v = Find(voice);
    if (!v) return;
    Bind();
    alSourcef(v->source, AL_PITCH, std::clamp(pitch, MIN_PITCH, MAX_PITCH));
}

// Works the gain out afresh from volume, mute and pause, so these may change in any order and
// unmuting brings back the last volume set.
void OpenALAudio::ApplyGain() {
    if (!context_) return;
    Bind();
    // Without the pause extension a paused device still runs, so it is held silent instead.
    const bool silentPause = paused_ && output_ == Output::Device && !canPauseDevice_;
    alListenerf(AL_GAIN, muted_ || silentPause ? 0.0f : volume_);
}

void OpenALAudio::SetListenerVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyGain();
}

void OpenALAudio::SetMuted(bool muted) {
    muted_ = muted;
    ApplyGain();
}

void OpenALAudio::SetPaused(bool paused) {
    // Repeated calls with the same value stop here, so the device is paused or resumed only on a
    // real change.
    if (paused == paused_ || !context_) return;
    paused_ = paused;
    if (canPauseDevice_) {
        if (paused) {
            pauseDevice_(device_);
        } else {
            resumeDevice_(device_);
        }
    }
    ApplyGain();
}

void OpenALAudio::Advance(float realSeconds) {
    // Reset before the early return, so a step that renders nothing reports a peak of 0 and not
    // the previous one.
    lastPeak_ = 0.0f;
    if (output_ != Output::Loopback || !context_ || !renderSamples_ || paused_ || realSeconds <= 0.0f) return;
    // Steps rarely make a whole number of frames, so the rest is carried over: at 484.8 frames,
    // 484 are rendered now and 0.8 waits for the next call.
    renderCarry_ += static_cast<double>(realSeconds) * LOOPBACK_RATE;
    // The tiny addition keeps a sum that rounding left just under a whole number from losing a
    // frame.
    auto frames = static_cast<long long>(std::floor(renderCarry_ + 1e-9));
    renderCarry_ -= static_cast<double>(frames);
    scratch_.resize(static_cast<std::size_t>(RENDER_CHUNK_FRAMES * LOOPBACK_CHANNELS));
    while (frames > 0) {
        // Renders in pieces that fit the scratch buffer: 2500 frames go as 1024, 1024 and 452.
        const auto n = static_cast<ALCsizei>(std::min<long long>(frames, RENDER_CHUNK_FRAMES));
        renderSamples_(device_, scratch_.data(), n);
        for (std::size_t i = 0; i < static_cast<std::size_t>(n * LOOPBACK_CHANNELS); ++i)
            lastPeak_ = std::max(lastPeak_, std::fabs(scratch_[i]));
        frames -= n;
    }
}

namespace {

// Takes ownership: a working device is passed on, while a failed one is destroyed on return, which
// also closes whatever it had opened.
std::unique_ptr<AudioDevice> Announce(std::unique_ptr<OpenALAudio> audio, bool& silent, bool muted) {
    if (audio->ok()) {
        silent = false;
        audio->SetMuted(muted);
        LogInfo("audio: %s, %d voices%s", audio->deviceName().c_str(), audio->voicePoolSize(), muted ? ", muted" : "");
        return audio;
    }
    LogWarning("audio: %s; the game runs silent (check the sound card, or set ALSOFT_DRIVERS=null to skip it)",
               audio->failure().c_str());
    silent = true;
    return std::make_unique<NullAudio>();
}

}  // namespace

std::unique_ptr<AudioDevice> CreateOpenALAudio(bool& silent, bool muted) {
    QuietDeviceProbe();
    return Announce(std::make_unique<OpenALAudio>(), silent, muted);
}

OpenALAudioOpening::OpenALAudioOpening(bool muted, std::vector<std::string> clipsAhead) : muted_(muted) {
    QuietDeviceProbe();  // here: it sets the environment, which no other thread may read meanwhile
    // The lambda keeps `this` and writes audio_, so the object must stay in place and audio_ must
    // not be read until the thread is joined.
    auto open = [this, clips = std::move(clipsAhead)] {
        audio_ = std::make_unique<OpenALAudio>();
        // The length is thrown away; the point is that each clip is then cached by path, so a
        // later LoadClip for it returns at once. If the device did not open, every call just gives
        // -1.
        float length = 0.0f;
        // A clip that fails here fails again where the game loads it, and says so there.
        for (const std::string& file : clips) audio_->LoadClip(file, length);
    };
    if constexpr (PLATFORM_HAS_THREADS) opening_ = std::thread(std::move(open));
    else open();  // no threads: at once
}

// Destroying a thread that is still joinable ends the program, so an opening that was never
// finished is waited for here.
OpenALAudioOpening::~OpenALAudioOpening() {
    if (opening_.joinable()) opening_.join();
}

// Waits for the thread before touching audio_. Call it once: the device is moved out, and a second
// call would pass on a null pointer.
std::unique_ptr<AudioDevice> OpenALAudioOpening::Finish(bool& silent) {
    if (opening_.joinable()) opening_.join();
    return Announce(std::move(audio_), silent, muted_);
}

}  // namespace tw
