#pragma once
// The sprite toolkit: atlases in three resolution variants, sprites, sprite animators and text
// meshes with a bitmap font.
//
// Assets: assets/art/<variant>/<atlas>.png with <atlas>.atlas (one line per frame:
// "name x y w h" in that variant's pixels). A frame is shown at (w, h) / variant scale world units,
// centred on its object. Fonts: assets/art/<variant>/<font>.fnt (BMFont text format) + its page.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/api/Event.h"
#include "engine/api/Render.h"

namespace tw {

struct SpriteFrame {
    std::string name;
    Rect pixels;        ///< in the atlas image of the current variant
    Vec2 worldSize;  ///< pixels / variant scale
};

class SpriteAtlas {
public:
    /// Loads (once) the atlas of the current variant; nullptr with one error line if missing.
    static const SpriteAtlas* Get(const std::string& name);
    const SpriteFrame* Find(const std::string& frame) const;
    const std::string& Name() const { return name_; }
    int Id() const { return id_; }
    const std::string& ImagePath() const { return imagePath_; }
    const std::vector<SpriteFrame>& Frames() const { return frames_; }

    SpriteAtlas(std::string name, int id, std::string imagePath, std::vector<SpriteFrame> frames);

private:
    std::string name_;
    int id_;
    std::string imagePath_;
    std::vector<SpriteFrame> frames_;
    std::map<std::string, std::size_t> index_;
};

namespace SpriteToolkit {
/// Selects the resolution variant ("1x", "2x" or "4x") for every atlas and font loaded from now.
void SetArtSet(const std::string& variant);
const std::string& ArtSet();
/// 1, 2 or 4.
float ArtScale();
/// Has the renderer decode, away from the frame, the images of every renderer in the open scenes,
/// shown or hidden, and the tile set's: called as a screen begins to change (a fade starts), the
/// next screen's first frame then finds them ready. Nothing happens without a drawing renderer.
void PrepareArt();
/// Has the renderer decode one atlas that a later screen may draw, away from the frame; its texture
/// is made when it is first drawn (a fade), not in a frame of play. Nothing happens when it is
/// already decoded, being decoded or unknown.
void PrepareAtlas(const std::string& name);
/// Tells the renderer that nothing draws this atlas for now, so that it frees the image's texture
/// (or drops its decoding ahead); the next draw or PrepareAtlas makes it again. Call it only once
/// every renderer has left the atlas: a draw after it decodes the image in that frame.
void ReleaseAtlas(const std::string& name);
}  // namespace SpriteToolkit

/// A sprite: one atlas frame. Flipping comes from a negative scale of the object.
class Sprite : public Renderer {
public:
    std::string atlas;
    std::string frame;
    /// Size override in world units; (0, 0) uses the frame's own size.
    Vec2 size{};
    /// 0..1 fill for UI-like bars and rings drawn as world sprites.
    FillMethod fill = FillMethod::None;
    float fillAmount = 1.0f;

    void SetFrame(const std::string& frameName) { frame = frameName; }
    void Submit(DrawList& list) const override;
};

/// A tiled (repeating) sprite over a rectangle, for backgrounds.
class TiledSprite : public Renderer {
public:
    std::string atlas;
    std::string frame;
    Vec2 dimensions{};  ///< world size of the whole tiled area, centred on the object
    void Submit(DrawList& list) const override;
};

enum class WrapMode { Loop, Once };

struct SpriteAnimationClip {
    std::string name;
    std::vector<std::string> frames;  ///< frame names in the animator's atlas
    float fps = 12.0f;
    WrapMode wrapMode = WrapMode::Loop;
};

/// Plays clips on the Sprite of its object, advancing with game time.
class SpriteAnimator : public Component {
public:
    std::vector<SpriteAnimationClip> library;
    int defaultClipId = 0;
    bool playAutomatically = false;
    /// Published when a Once clip reaches its end (from inside the animator's EveryFrame).
    Event<SpriteAnimator, SpriteAnimator*, const SpriteAnimationClip*> clipEnded;

    /// Plays the default clip from its first frame.
    void Play();
    /// Plays the named clip from its first frame unless it is already playing.
    void Play(const std::string& clipName);
    void Stop();
    /// Stops and shows the first frame of the current clip.
    void StopAndResetFrame();
    bool IsPlaying(const std::string& clipName) const;
    bool Playing() const { return playing_; }
    /// Index of the frame shown in the current clip.
    int CurrentFrame() const { return frame_; }
    const SpriteAnimationClip* CurrentClip() const;
    const SpriteAnimationClip* GetClipByName(const std::string& clipName) const;

    void OnCreate() override;
    void EveryFrame() override;

private:
    void ShowFrame();
    int clip_ = -1;
    int frame_ = 0;
    float clipTime_ = 0.0f;
    bool playing_ = false;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                        LowerLeft, LowerCenter, LowerRight };

/// Text drawn with a bitmap font. Setting `text` changes what Commit shows; the engine commits
/// pending text before rendering, so Commit only matters within a frame.
class TextMesh : public Renderer {
public:
    std::string font = "font";
    TextAnchor anchor = TextAnchor::MiddleCenter;
    float scale = 1.0f;        ///< world units per 1x font pixel
    float lineSpacing = 0.0f;  ///< extra world units between lines
    int maxChars = 256;

    const std::string& Text() const { return text_; }
    /// Shown from the end of this frame (or the next Commit).
    void SetText(const std::string& t);
    /// Makes the current text the displayed text.
    void Commit() { displayed_ = text_; }
    const std::string& DisplayedText() const { return displayed_; }
    /// World size of the displayed text.
    Vec2 Measure() const;

    void Submit(DrawList& list) const override;

private:
    std::string text_;
    std::string displayed_;
};

}  // namespace tw
