/*
 * Plays clips from a library by turning accumulated game time into a frame index and handing that
 * frame to the object's Sprite. The Play methods choose a clip and rewind it, EveryFrame advances
 * it, and all of them show the result through ShowFrame. Stop only clears playing_, so the current
 * picture stays.
 */
#include <cmath>

#include "engine/render/WarnOnce.h"
#include "engine/api/Log.h"
#include "engine/api/Sprites.h"
#include "engine/api/Clock.h"

namespace tw {

namespace {
// Game time adds up in float steps (30 x 1/60 is not exactly 0.5): a frame boundary this close
// counts as reached, so a clip of n frames at f fps lasts n / f seconds to the frame.
constexpr float FRAME_EPSILON = 1e-3f;
}  // namespace

void SpriteAnimator::OnCreate() {
    if (playAutomatically) Play();
}

void SpriteAnimator::Play() {
    if (defaultClipId < 0 || defaultClipId >= static_cast<int>(library.size())) {
        if (FirstReport("animator-default/" + Name()))
            LogWarning("animator '%s': default clip %d is not in its library of %zu", Name().c_str(),
                       defaultClipId, library.size());
        return;
    }
    // Unlike the overload with a name, this restarts the clip even if it is already playing.
    clip_ = defaultClipId;
    frame_ = 0;
    clipTime_ = 0.0f;
    playing_ = true;
    ShowFrame();
}

void SpriteAnimator::Play(const std::string& clipName) {
    for (std::size_t i = 0; i < library.size(); ++i) {
        if (library[i].name != clipName) continue;
        // A clip that is already running goes on undisturbed, so a caller may ask for it each
        // frame. One that was stopped or has finished starts over.
        if (playing_ && clip_ == static_cast<int>(i)) return;
        clip_ = static_cast<int>(i);
        frame_ = 0;
        clipTime_ = 0.0f;
        playing_ = true;
        ShowFrame();
        return;
    }
    if (FirstReport("animator-clip/" + Name() + "/" + clipName))
        LogWarning("animator '%s': no clip named '%s'", Name().c_str(), clipName.c_str());
}

void SpriteAnimator::Stop() { playing_ = false; }

void SpriteAnimator::StopAndResetFrame() {
    playing_ = false;
    frame_ = 0;
    clipTime_ = 0.0f;
    ShowFrame();
}

bool SpriteAnimator::IsPlaying(const std::string& clipName) const {
    const SpriteAnimationClip* c = CurrentClip();
    return playing_ && c && c->name == clipName;
}

const SpriteAnimationClip* SpriteAnimator::CurrentClip() const {
    // With an index outside the library there is no current clip, and EveryFrame and ShowFrame
    // then do nothing.
    if (clip_ < 0 || clip_ >= static_cast<int>(library.size())) return nullptr;
    return &library[static_cast<std::size_t>(clip_)];
}

const SpriteAnimationClip* SpriteAnimator::GetClipByName(const std::string& clipName) const {
    for (const auto& c : library)
        if (c.name == clipName) return &c;
    return nullptr;
}

void SpriteAnimator::EveryFrame() {
    const SpriteAnimationClip* clip = CurrentClip();
    // The rate must be positive, as the loop's duration is divided by it.
    if (!playing_ || !clip || clip->frames.empty() || clip->fps <= 0.0f) return;
    clipTime_ += GameClock().FrameTime();
    const int count = static_cast<int>(clip->frames.size());
    // At 10 fps, 0.25 s gives floor(2.501) = 2. The index is not limited to the clip yet.
    const int index = static_cast<int>(std::floor(clipTime_ * clip->fps + FRAME_EPSILON));
    if (clip->wrapMode == WrapMode::Loop) {
        const float duration = static_cast<float>(count) / clip->fps;
        if (index >= count) clipTime_ = std::fmod(clipTime_, duration);  // stays precise for hours
        // In a clip of 4 frames, index 9 shows frame 1. A long step skips frames instead of
        // catching up one by one.
        const int wrapped = index % count;
        if (wrapped != frame_) {
            frame_ = wrapped;
            ShowFrame();
        }
        return;
    }
    if (index < count) {
        if (index != frame_) {
            frame_ = index;
            ShowFrame();
        }
        return;
    }
    // The callback may play another clip, hide or remove the object: nothing runs after it.
    frame_ = count - 1;
    // Cleared before the event goes out, so a listener that calls Play, even for this same clip,
    // starts it properly and is not undone.
    playing_ = false;
    ShowFrame();
    clipEnded.Publish(this, clip);
}

// frame_ is used unchecked here: callers set it to 0 or to an index below the clip's frame count.
void SpriteAnimator::ShowFrame() {
    const SpriteAnimationClip* clip = CurrentClip();
    if (!clip || clip->frames.empty()) return;
    if (Sprite* sprite = Get<Sprite>())
        sprite->SetFrame(clip->frames[static_cast<std::size_t>(frame_)]);
}

}  // namespace tw
