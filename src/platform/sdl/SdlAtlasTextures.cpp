// The SDL backend's atlas textures: one texture an image, made from what the image loader decoded
// (ahead, on its worker, when someone asked), and the software renderer's way of drawing frames
// from them without SDL's temporary surfaces or a blend where a copy does.
#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>
#include <cstring>

#include "engine/render/AtlasRegistry.h"
#include "engine/api/Log.h"
#include "platform/Threads.h"
#include "platform/sdl/ImageLoader.h"
#include "platform/sdl/SdlColour.h"
#include "platform/sdl/SdlRenderBackend.h"
#include "platform/sdl/SoftwareBlits.h"

namespace tw {

namespace {

constexpr int BYTES_PER_PIXEL = 4;
// Twins for the software renderer: this much memory, and as much again for every eight screens'
// worth of pixels, so that larger screens can keep their stretched frames.
constexpr std::size_t TWIN_BYTES_BASE = 16u << 20;
constexpr std::size_t TWIN_SCREENS = 8;
// A sky-like frame (one colour a row) is kept as a strip this wide and copied side by side.
constexpr int STRIP_WIDTH = 256;
// A plain colour stretched across the edge of the view is copied in bands this many rows high.
constexpr int UNIFORM_TILE_ROWS = 64;
// Opaque rows at the bottom of a frame are copied from a band of their own when there are this many.
constexpr int MIN_BAND_ROWS = 8;
// Large blended rectangles are drawn in pieces of these cells, leaving out the clear ones.
constexpr int PIECE_CELL = 32;
constexpr int PIECES_FROM_AREA = 256 * 128;

/// The renderer's first 32-bit format with alpha (ARGB8888 for SDL's own renderers).
Uint32 NativeFormat(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
            const Uint32 f = info.texture_formats[i];
            if (SDL_BITSPERPIXEL(f) == 32 && SDL_ISPIXELFORMAT_ALPHA(f)) return f;
        }
    }
    return SDL_PIXELFORMAT_ARGB8888;
}

std::vector<PixelBox> FramesOf(const SpriteAtlas& atlas) {
    std::vector<PixelBox> frames;
    frames.reserve(atlas.Frames().size());
    for (const SpriteFrame& f : atlas.Frames()) {
        frames.push_back(PixelBox{static_cast<int>(std::lround(f.pixels.x)), static_cast<int>(std::lround(f.pixels.y)),
                                  static_cast<int>(std::lround(f.pixels.width)),
                                  static_cast<int>(std::lround(f.pixels.height))});
    }
    return frames;
}

PixelBox ToBox(const SDL_Rect& r) { return PixelBox{r.x, r.y, r.w, r.h}; }

/// A rectangle of the image in the texture, which may start below the image's first row.
SDL_Rect InTexture(const PixelBox& b, int top) { return SDL_Rect{b.x, b.y - top, b.w, b.h}; }

/// Where the visible `box` of the frame `src` falls in the frame's place `dst`; a flipped frame
/// mirrors its margins. In whole pixels (`dst` is, unless turned) each edge is placed on its own
/// from the margin beyond it, so a box that reaches its frame's edge reaches dst's: placed as a
/// corner and a width, each cut down to whole pixels, it could end a pixel short, and two frames
/// side by side (a cloud of three tiles) showed a line of sky between them.
SDL_FRect PartOf(const PixelBox& box, const SDL_Rect& src, const SDL_FRect& dst, bool flipX, bool flipY, bool whole) {
    const float sx = dst.w / static_cast<float>(src.w);
    const float sy = dst.h / static_cast<float>(src.h);
    int left = box.x - src.x, right = src.x + src.w - box.x - box.w;
    int top = box.y - src.y, bottom = src.y + src.h - box.y - box.h;
    if (flipX) std::swap(left, right);
    if (flipY) std::swap(top, bottom);
    if (!whole) {
        return SDL_FRect{dst.x + static_cast<float>(left) * sx, dst.y + static_cast<float>(top) * sy,
                         static_cast<float>(box.w) * sx, static_cast<float>(box.h) * sy};
    }
    const float x0 = dst.x + std::round(static_cast<float>(left) * sx);
    const float x1 = dst.x + dst.w - std::round(static_cast<float>(right) * sx);
    const float y0 = dst.y + std::round(static_cast<float>(top) * sy);
    const float y1 = dst.y + dst.h - std::round(static_cast<float>(bottom) * sy);
    return SDL_FRect{x0, y0, x1 - x0, y1 - y0};
}

std::pair<std::uint64_t, std::uint64_t> TwinKey(const PixelBox& box, bool flipX, bool flipY, int width, int height,
                                                 bool solid, bool ownRows) {
    const std::uint64_t size = static_cast<std::uint64_t>(static_cast<std::uint16_t>(width)) << 24 |
                               static_cast<std::uint64_t>(static_cast<std::uint16_t>(height)) << 8;
    return {BoxKey(box), size | static_cast<std::uint64_t>(flipX) | static_cast<std::uint64_t>(flipY) << 1 |
                             static_cast<std::uint64_t>(solid) << 2 | static_cast<std::uint64_t>(ownRows) << 3};
}

/// A twin's rows of the texture placed in drawn rows: each piece over the drawn rows that read it.
std::vector<PixelBox> DrawnPieces(std::vector<PixelBox> pieces, RowSteps steps, int drawnRows) {
    std::vector<PixelBox> drawn;
    for (const PixelBox& p : pieces) {
        const int from = steps.FirstReading(p.y), to = std::min(steps.FirstReading(p.y + p.h), drawnRows);
        if (to > from) drawn.push_back(PixelBox{p.x, from, p.w, to - from});
    }
    return drawn;
}

/// The pixels of a streaming texture of the software renderer: its surface, no copy.
struct Pixels {
    SDL_Texture* texture;
    unsigned char* data = nullptr;
    int pitch = 0;
    explicit Pixels(SDL_Texture* t) : texture(t) {
        void* p = nullptr;
        if (SDL_LockTexture(texture, nullptr, &p, &pitch) == 0) data = static_cast<unsigned char*>(p);
    }
    ~Pixels() {
        if (data) SDL_UnlockTexture(texture);
    }
    Pixels(const Pixels&) = delete;
    Pixels& operator=(const Pixels&) = delete;
};

/// Reverses the rows, the pixels of every row, or both, of a 32-bit image.
void Flip(unsigned char* pixels, int pitch, int width, int height, bool flipX, bool flipY) {
    if (flipX) {
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<Uint32*>(pixels + static_cast<std::ptrdiff_t>(y) * pitch);
            std::reverse(row, row + width);
        }
    }
    if (flipY) {
        std::vector<unsigned char> line(static_cast<std::size_t>(width) * BYTES_PER_PIXEL);
        for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
            unsigned char* a = pixels + static_cast<std::ptrdiff_t>(top) * pitch;
            unsigned char* b = pixels + static_cast<std::ptrdiff_t>(bottom) * pitch;
            std::memcpy(line.data(), a, line.size());
            std::memcpy(a, b, line.size());
            std::memcpy(b, line.data(), line.size());
        }
    }
}

}  // namespace

bool SdlRenderBackend::PrefetchImage(int id) {
    const SpriteAtlas* atlas = AtlasRegistry::Instance().ById(id);
    if (!atlas) return false;
    ImageLoader::Instance().Prefetch(atlas->ImagePath(), FramesOf(*atlas));
    return true;
}

void SdlRenderBackend::AskAhead(const std::vector<int>& atlasIds, std::vector<int>& asked) {
    for (int id : atlasIds) {
        if (id < 0 || TextureTried(id)) continue;
        if (std::find(asked.begin(), asked.end(), id) != asked.end()) continue;
        if (PrefetchImage(id)) asked.push_back(id);
    }
}

void SdlRenderBackend::Prepare(const std::vector<int>& atlasIds) { AskAhead(atlasIds, prefetched_); }

void SdlRenderBackend::DecodeAhead(const std::vector<int>& atlasIds) {
    // Without a worker the decoding would fall in a frame of play; the first draw (a fade) does it.
    if (PLATFORM_HAS_THREADS) AskAhead(atlasIds, decodedAhead_);
}

void SdlRenderBackend::Release(const std::vector<int>& atlasIds) {
    for (int id : atlasIds) {
        std::erase(prefetched_, id);
        std::erase(decodedAhead_, id);
        // Asked for ahead and not made yet: the loader would keep the decoded image for nobody.
        if (const SpriteAtlas* atlas = AtlasRegistry::Instance().ById(id)) ImageLoader::Instance().Drop(atlas->ImagePath());
        if (id < 0 || static_cast<std::size_t>(id) >= textures_.size()) continue;
        Texture& t = textures_[static_cast<std::size_t>(id)];
        FreeTexture(t);
        // An image that once needed its left-out rows needs them again: made whole the next time.
        const bool whole = t.whole;
        t = Texture{};
        t.whole = whole;
    }
}

std::size_t SdlRenderBackend::HeldBytes() const {
    std::size_t bytes = twinBytes_;
    for (const Texture& t : textures_) {
        if (t.texture)
            bytes += static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.bottom - t.top) * BYTES_PER_PIXEL;
    }
    return bytes;
}

void SdlRenderBackend::FreeTexture(Texture& t) {
    const auto bytes = [](int width, int height) {
        return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * BYTES_PER_PIXEL;
    };
    for (auto& [key, twin] : t.twins) {
        if (!twin.texture) continue;  // remembered as none: it took no bytes
        SDL_DestroyTexture(twin.texture);
        twinBytes_ -= bytes(twin.width, twin.rows);
        if (twin.band) {
            SDL_DestroyTexture(twin.band);
            twinBytes_ -= bytes(twin.width, twin.rows - twin.bandRow);
        }
    }
    for (auto& [key, strip] : t.strips) {
        SDL_DestroyTexture(strip.texture);
        twinBytes_ -= bytes(strip.width, strip.height);
    }
    if (t.texture) SDL_DestroyTexture(t.texture);
    t.texture = nullptr;
    t.twins.clear();
    t.strips.clear();
    t.shapes.clear();
    t.pieces.clear();
}

void SdlRenderBackend::AdoptOnePrefetched() {
    for (auto it = prefetched_.begin(); it != prefetched_.end(); ++it) {
        const int id = *it;
        const SpriteAtlas* atlas = AtlasRegistry::Instance().ById(id);
        if (TextureTried(id) || !atlas) {
            prefetched_.erase(it);
            return;
        }
        if (ImageLoader::Instance().Ready(atlas->ImagePath())) {
            prefetched_.erase(it);
            TextureFor(id);
            return;
        }
    }
}

SdlRenderBackend::Texture* SdlRenderBackend::TextureFor(int id) {
    if (id < 0) return nullptr;
    if (static_cast<std::size_t>(id) >= textures_.size()) textures_.resize(static_cast<std::size_t>(id) + 1);
    Texture& t = textures_[static_cast<std::size_t>(id)];
    if (t.tried) return t.texture ? &t : nullptr;
    t.tried = true;
    t.id = id;
    const SpriteAtlas* atlas = AtlasRegistry::Instance().ById(id);
    if (!atlas) return nullptr;
    std::unique_ptr<LoadedImage> loaded = ImageLoader::Instance().Take(atlas->ImagePath(), FramesOf(*atlas));
    return MakeTexture(t, *loaded, atlas->ImagePath()) ? &t : nullptr;
}

bool SdlRenderBackend::MakeTexture(Texture& t, LoadedImage& loaded, const std::string& path) {
    if (!loaded.error.empty()) {
        LogError("%s: cannot read the image (%s); regenerate the art", path.c_str(), loaded.error.c_str());
        return false;
    }
    DecodedImage& im = loaded.image;
    t.width = im.width;
    t.height = im.height;
    // The decoder writes B G R A, which is ARGB8888 on this machine; another native format is rare.
    const Uint32 format = NativeFormat(renderer_);
    if (format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_ConvertPixels(im.width, im.height, SDL_PIXELFORMAT_ARGB8888, im.pixels.data(), im.Pitch(), format,
                          im.pixels.data(), im.Pitch());
    }
    // Wide opaque frames of one colour a row become strips when no other frame shares their rows.
    std::vector<std::size_t> strips;
    int top = im.height, bottom = 0;  // the rows the other frames need
    for (std::size_t i = 0; i < loaded.frames.size(); ++i) {
        const PixelBox& f = loaded.frames[i];
        const FrameShape& shape = loaded.shapes[i];
        if (!t.whole && shape.opaque && shape.rowConstant && shape.box == f && f.w > STRIP_WIDTH) {
            strips.push_back(i);
        } else {
            top = std::min(top, f.y);
            bottom = std::max(bottom, f.y + f.h);
        }
    }
    top = std::max(top, 0);
    bottom = std::min(bottom, im.height);
    const bool apart = top < bottom && std::all_of(strips.begin(), strips.end(), [&](std::size_t i) {
        const PixelBox& f = loaded.frames[i];
        return f.y + f.h <= top || f.y >= bottom;
    });
    if (strips.empty() || !apart) {
        strips.clear();
        top = 0;
        bottom = im.height;
    }
    t.top = top;
    t.bottom = bottom;
    // The software renderer's textures stay readable (streaming: locking one gives its surface).
    const int access = software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
    t.texture = SDL_CreateTexture(renderer_, format, access, im.width, bottom - top);
    if (!t.texture) {
        LogError("%s: cannot make a %dx%d texture (%s)", path.c_str(), im.width, bottom - top, SDL_GetError());
        return false;
    }
    const unsigned char* rows = im.pixels.data() + static_cast<std::ptrdiff_t>(top) * im.Pitch();
    if (software_) {
        Pixels dst(t.texture);
        if (dst.data) {
            for (int y = 0; y < bottom - top; ++y)
                std::memcpy(dst.data + static_cast<std::ptrdiff_t>(y) * dst.pitch,
                            rows + static_cast<std::ptrdiff_t>(y) * im.Pitch(), static_cast<std::size_t>(im.Pitch()));
        }
    } else {
        SDL_UpdateTexture(t.texture, nullptr, rows, im.Pitch());
    }
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeNearest);  // pixel art stays crisp
    for (std::size_t i : strips) {
        const PixelBox& f = loaded.frames[i];
        const int w = std::min(f.w, STRIP_WIDTH);
        const bool solid = software_ && SDL_BYTESPERPIXEL(windowFormat_) == BYTES_PER_PIXEL &&
                           !SDL_ISPIXELFORMAT_ALPHA(windowFormat_);
        SDL_Texture* strip = SDL_CreateTexture(renderer_, solid ? windowFormat_ : format,
                                               software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, w, f.h);
        if (!strip) continue;
        // The same bytes serve both: an opaque pixel's alpha byte is ignored by a format without one.
        SDL_UpdateTexture(strip, nullptr, im.pixels.data() + static_cast<std::ptrdiff_t>(f.y) * im.Pitch() + f.x * BYTES_PER_PIXEL,
                          im.Pitch());
        SDL_SetTextureScaleMode(strip, SDL_ScaleModeNearest);
        Twin& kept = t.strips[BoxKey(f)];
        kept.texture = strip;
        kept.width = w;
        kept.height = f.h;
        kept.solid = solid;
        twinBytes_ += static_cast<std::size_t>(w) * static_cast<std::size_t>(f.h) * BYTES_PER_PIXEL;
    }
    for (std::size_t i = 0; i < loaded.frames.size(); ++i) t.shapes.emplace(BoxKey(loaded.frames[i]), loaded.shapes[i]);
    return true;
}

bool SdlRenderBackend::Uncrop(Texture& t, int id) {
    const SpriteAtlas* atlas = AtlasRegistry::Instance().ById(id);
    if (!atlas) return false;
    RunBlits();  // they may read the pixels about to go
    for (auto& [key, strip] : t.strips) {
        SDL_DestroyTexture(strip.texture);
        twinBytes_ -= static_cast<std::size_t>(strip.width) * static_cast<std::size_t>(strip.height) * BYTES_PER_PIXEL;
    }
    t.strips.clear();
    SDL_DestroyTexture(t.texture);
    t.texture = nullptr;
    t.whole = true;
    std::unique_ptr<LoadedImage> loaded = ImageLoader::Load(atlas->ImagePath(), FramesOf(*atlas));
    return MakeTexture(t, *loaded, atlas->ImagePath());
}

const FrameShape& SdlRenderBackend::ShapeFor(Texture& t, const SDL_Rect& src) {
    const PixelBox box = ToBox(src);
    const auto known = t.shapes.find(BoxKey(box));
    if (known != t.shapes.end()) return known->second;
    FrameShape shape;
    if (software_) {
        // In the texture's own rows; a rectangle reaching rows it left out needs them back.
        if ((box.y < t.top || box.y + box.h > t.bottom) && (t.top > 0 || t.bottom < t.height)) Uncrop(t, t.id);
        Pixels p(t.texture);
        if (p.data) {
            shape = ShapeOf(p.data, p.pitch, t.width, t.bottom - t.top, PixelBox{box.x, box.y - t.top, box.w, box.h});
            shape.box.y += t.top;
        }
    } else {
        // Without the pixels: the whole rectangle, drawn blended; that looks the same.
        const int x0 = std::max(box.x, 0), y0 = std::max(box.y, 0);
        const int x1 = std::min(box.x + box.w, t.width), y1 = std::min(box.y + box.h, t.height);
        if (x1 > x0 && y1 > y0) shape.box = PixelBox{x0, y0, x1 - x0, y1 - y0};
    }
    return t.shapes.emplace(BoxKey(box), shape).first->second;
}

bool SdlRenderBackend::CoversView(const DrawQuad& q, const Viewport& vp) {
    if (!software_ || q.rotation != 0.0f || q.fill != FillMethod::None || ToSdl(q.color).a != 255) return false;
    // The quad's pixels as Draw places them: whole-pixel edges.
    const SDL_FPoint centre = vp.ToScreen(q.center);
    const float hw = q.size.x / vp.view.width * vp.width * 0.5f;
    const float hh = q.size.y / vp.view.height * vp.height * 0.5f;
    if (std::round(centre.x - hw) > 0.0f || std::round(centre.y - hh) > 0.0f || std::round(centre.x + hw) < vp.width ||
        std::round(centre.y + hh) < vp.height)
        return false;
    if (q.texture < 0) return true;
    Texture* tex = TextureFor(q.texture);
    if (!tex) return false;
    const SDL_Rect src{static_cast<int>(std::lround(q.source.x)), static_cast<int>(std::lround(q.source.y)),
                       static_cast<int>(std::lround(q.source.width)), static_cast<int>(std::lround(q.source.height))};
    const FrameShape& shape = ShapeFor(*tex, src);
    return shape.opaque && shape.box == ToBox(src);
}

bool SdlRenderBackend::OpaqueArea(const DrawQuad& q, const Viewport& vp, SDL_Rect& area) {
    if (q.rotation != 0.0f || q.fill != FillMethod::None || ToSdl(q.color).a != 255) return false;
    const SDL_FRect dst = vp.Place(q);
    if (q.texture < 0) {
        area = SDL_Rect{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w), static_cast<int>(dst.h)};
        return area.w > 0 && area.h > 0;
    }
    Texture* tex = TextureFor(q.texture);
    if (!tex) return false;
    // Placed as DrawFrame places the visible part, and only at its own size.
    const SDL_Rect src{static_cast<int>(std::lround(q.source.x)), static_cast<int>(std::lround(q.source.y)),
                       static_cast<int>(std::lround(q.source.width)), static_cast<int>(std::lround(q.source.height))};
    if (src.w <= 0 || src.h <= 0) return false;
    const FrameShape& shape = ShapeFor(*tex, src);
    const PixelBox& box = shape.box;
    if (box.w == 0 || (!shape.opaque && shape.opaqueBottom == 0)) return false;
    const SDL_FRect part = PartOf(box, src, dst, q.flipX, q.flipY, true);
    const SDL_Rect to{static_cast<int>(part.x), static_cast<int>(part.y), static_cast<int>(part.w),
                      static_cast<int>(part.h)};
    if (to.w <= 0 || to.h <= 0) return false;
    int rows = shape.opaque ? to.h : shape.opaqueBottom;
    if (!shape.opaque && to.h != box.h) {
        // Stretched, each row shows one of the frame's within a row of where it falls: leave out
        // a row more than the clear rows stretched.
        const int clear = box.h - shape.opaqueBottom;
        rows = to.h - static_cast<int>(std::ceil(static_cast<float>((clear + 1) * to.h) / static_cast<float>(box.h)));
        if (rows <= 0) return false;
    }
    area = SDL_Rect{to.x, q.flipY ? to.y : to.y + to.h - rows, to.w, rows};
    return true;
}

void SdlRenderBackend::DrawFrame(const DrawQuad& q, Texture& tex, const SDL_FRect& dst) {
    const SDL_Rect src{static_cast<int>(std::lround(q.source.x)), static_cast<int>(std::lround(q.source.y)),
                       static_cast<int>(std::lround(q.source.width)), static_cast<int>(std::lround(q.source.height))};
    if (src.w <= 0 || src.h <= 0) return;
    const FrameShape& shape = ShapeFor(tex, src);
    if (shape.box.w == 0) return;
    const PixelBox& box = shape.box;
    const SDL_FRect part = PartOf(box, src, dst, q.flipX, q.flipY, q.rotation == 0.0f);
    SDL_Rect from = InTexture(box, tex.top);
    const auto strip = tex.strips.find(BoxKey(box));
    const bool isStrip = strip != tex.strips.end();
    if (isStrip && (!software_ || q.rotation != 0.0f || q.flipY || ToSdl(q.color).a != 255)) {
        // Drawn another way than in strips: the strip itself, stretched (its rows are what count).
        if (software_ && (q.rotation != 0.0f || q.flipY || ToSdl(q.color).a != 255)) {
            if (!Uncrop(tex, tex.id)) return;
            DrawFrame(q, tex, dst);
            return;
        }
        const SDL_Color c = ToSdl(q.color);
        SDL_SetTextureColorMod(strip->second.texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(strip->second.texture, c.a);
        SDL_SetTextureBlendMode(strip->second.texture, SDL_BLENDMODE_BLEND);
        const SDL_Rect whole{0, 0, strip->second.width, strip->second.height};
        const SDL_FPoint pivot{dst.x + dst.w * 0.5f - part.x, dst.y + dst.h * 0.5f - part.y};
        RunBlits();
        SDL_RenderCopyExF(renderer_, strip->second.texture, &whole, &part, -static_cast<double>(q.rotation), &pivot,
                          q.flipY ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
        return;
    }
    if (!isStrip && (box.y < tex.top || box.y + box.h > tex.bottom)) {
        if (!Uncrop(tex, tex.id)) return;
        DrawFrame(q, tex, dst);
        return;
    }
    if (software_ && q.rotation == 0.0f) {
        // The software renderer places a copy at the whole pixels below its float corner.
        const SDL_Rect to{static_cast<int>(part.x), static_cast<int>(part.y), static_cast<int>(part.w),
                          static_cast<int>(part.h)};
        if (to.w > 0 && to.h > 0) DrawSoftware(q, tex, shape, to);
        return;
    }
    const SDL_Color c = ToSdl(q.color);
    SDL_SetTextureColorMod(tex.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex.texture, c.a);
    int flip = SDL_FLIP_NONE;
    if (q.flipX) flip |= SDL_FLIP_HORIZONTAL;
    if (q.flipY) flip |= SDL_FLIP_VERTICAL;
    RunBlits();
    if (q.rotation == 0.0f && flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(renderer_, tex.texture, &from, &part);
        return;
    }
    const SDL_FPoint pivot{dst.x + dst.w * 0.5f - part.x, dst.y + dst.h * 0.5f - part.y};
    SDL_RenderCopyExF(renderer_, tex.texture, &from, &part, -static_cast<double>(q.rotation), &pivot,
                      static_cast<SDL_RendererFlip>(flip));
}

// Every choice here draws the pixels SDL's own stretch and blend would: a plain colour stretched
// is a filled rectangle, a frame of one colour a row is copied in strips, a flipped frame and one
// stretched across the edge of the view (where SDL stretches into a temporary surface first) are
// drawn from twins, an opaque frame is copied rather than blended. Only when no art set matches
// the screen, so that every frame is stretched, do stretched frames come from twins too, blended
// without the stretch: the same picture within a step of rounding, at a fraction of the cost.
void SdlRenderBackend::DrawSoftware(const DrawQuad& q, Texture& tex, const FrameShape& shape, const SDL_Rect& to) {
    const SDL_Color c = ToSdl(q.color);
    const PixelBox& box = shape.box;
    const bool scaled = to.w != box.w || to.h != box.h;
    const bool crossing = CrossesScreenEdge(to);
    const bool solid = shape.opaque && c.a == 255;
    if (shape.uniform && scaled) {
        if (!crossing) {
            // As SDL's stretch blend computes it: the colour modulated, then blended.
            const Uint32 p = shape.colour;
            const auto channel = [p](int shift, Uint8 mod) {
                return static_cast<Uint8>(((p >> shift) & 0xFF) * mod / 255);
            };
            const SDL_FRect rect{static_cast<float>(to.x), static_cast<float>(to.y), static_cast<float>(to.w),
                                 static_cast<float>(to.h)};
            FillRect(rect, SDL_Color{channel(16, c.r), channel(8, c.g), channel(0, c.b), channel(24, c.a)});
            return;
        }
        if (DrawUniformTiles(tex, shape, to, c)) return;
    }
    if (shape.rowConstant && solid && !q.flipY && (to.w != box.w || tex.strips.count(BoxKey(box)))) {
        DrawRowConstant(tex, shape, to, c);
        return;
    }
    if (q.flipX || q.flipY || (scaled && (crossing || !artMatchesScreen_))) {
        const bool plain = c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
        if (const Twin* twin = TwinOf(tex, box, q.flipX, q.flipY, to.w, to.h, solid, plain && CanBlit())) {
            BlitTwin(*twin, c, to);
            return;
        }
        // No room for a twin: SDL flips and stretches it itself (through temporary surfaces).
        int flip = SDL_FLIP_NONE;
        if (q.flipX) flip |= SDL_FLIP_HORIZONTAL;
        if (q.flipY) flip |= SDL_FLIP_VERTICAL;
        SDL_SetTextureBlendMode(tex.texture, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(tex.texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex.texture, c.a);
        const SDL_Rect from = InTexture(box, tex.top);
        RunBlits();
        SDL_RenderCopyEx(renderer_, tex.texture, &from, &to, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
        SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_BLEND);
        return;
    }
    if (solid && !scaled) {
        if (const Twin* twin = TwinOf(tex, box, false, false, box.w, box.h, true)) {
            Blit(twin->texture, SDL_BLENDMODE_NONE, c, SDL_Rect{0, 0, box.w, box.h}, to);
            return;
        }
    }
    if (solid || scaled) {
        Blit(tex.texture, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND, c, InTexture(box, tex.top), to);
        SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_BLEND);
        return;
    }
    // Blended above, copied below: the opaque bottom rows come from a band of their own.
    int band = shape.opaqueBottom;
    const Twin* bandTwin = nullptr;
    if (c.a == 255 && band >= MIN_BAND_ROWS && band < box.h)
        bandTwin = TwinOf(tex, PixelBox{box.x, box.y + box.h - band, box.w, band}, false, false, box.w, band, true);
    if (!bandTwin) band = 0;
    const PixelBox blended{box.x, box.y, box.w, box.h - band};
    BlitPieces(tex.texture, PiecesOf(tex, blended), InTexture(blended, tex.top), c, SDL_Rect{to.x, to.y, to.w, to.h - band});
    if (bandTwin) Blit(bandTwin->texture, SDL_BLENDMODE_NONE, c, SDL_Rect{0, 0, box.w, band},
                       SDL_Rect{to.x, to.y + to.h - band, to.w, band});
}

const std::vector<PixelBox>& SdlRenderBackend::PiecesOf(Texture& tex, const PixelBox& area) {
    const auto found = tex.pieces.find(BoxKey(area));
    if (found != tex.pieces.end()) return found->second;
    std::vector<PixelBox> pieces;
    if (static_cast<long long>(area.w) * area.h >= PIECES_FROM_AREA) {
        Pixels p(tex.texture);
        if (p.data) {
            const PixelBox inTexture{area.x, area.y - tex.top, area.w, area.h};
            pieces = VisiblePieces(p.data, p.pitch, inTexture, PIECE_CELL);
            for (PixelBox& piece : pieces) piece = PixelBox{piece.x - inTexture.x, piece.y - inTexture.y, piece.w, piece.h};
        }
    }
    return tex.pieces.emplace(BoxKey(area), std::move(pieces)).first->second;
}

void SdlRenderBackend::BlitPieces(SDL_Texture* texture, const std::vector<PixelBox>& pieces, const SDL_Rect& area,
                                  SDL_Color c, const SDL_Rect& to) {
    if (pieces.empty()) {
        Blit(texture, SDL_BLENDMODE_BLEND, c, area, to);
        return;
    }
    for (const PixelBox& p : pieces)
        Blit(texture, SDL_BLENDMODE_BLEND, c, SDL_Rect{area.x + p.x, area.y + p.y, p.w, p.h},
             SDL_Rect{to.x + p.x, to.y + p.y, p.w, p.h});
}

// One colour stretched across the edge of the view: a small twin of it copied side by side over
// the visible part, blended as SDL blends its temporary surface.
bool SdlRenderBackend::DrawUniformTiles(Texture& tex, const FrameShape& shape, const SDL_Rect& to, SDL_Color c) {
    SDL_Rect view{};
    SDL_RenderGetViewport(renderer_, &view);
    const int x0 = std::max(to.x, 0), x1 = std::min(to.x + to.w, view.w);
    const int y0 = std::max(to.y, 0), y1 = std::min(to.y + to.h, view.h);
    if (x1 <= x0 || y1 <= y0) return true;
    const int w = x1 - x0, h = std::min(y1 - y0, UNIFORM_TILE_ROWS);
    const Twin* twin = TwinOf(tex, shape.box, false, false, w, h, shape.opaque && c.a == 255);
    if (!twin) return false;
    for (int y = y0; y < y1; y += h) {
        const int rows = std::min(h, y1 - y);
        Blit(twin->texture, twin->solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND, c, SDL_Rect{0, 0, w, rows},
             SDL_Rect{x0, y, w, rows});
    }
    return true;
}

bool SdlRenderBackend::CrossesScreenEdge(const SDL_Rect& to) const {
    // The test SDL's software renderer makes on the window's surface, viewport offset included.
    SDL_Rect view{};
    SDL_RenderGetViewport(renderer_, &view);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const int x = view.x + to.x, y = view.y + to.y;
    return x < 0 || y < 0 || x + to.w > w || y + to.h > h;
}

// One colour a row: the sideways stretch changes nothing, so the visible width is covered with
// unstretched strips (stretched only up or down, as the whole frame would be).
void SdlRenderBackend::DrawRowConstant(Texture& tex, const FrameShape& shape, const SDL_Rect& to, SDL_Color c) {
    const PixelBox& box = shape.box;
    const int strip = std::min(box.w, STRIP_WIDTH);
    const PixelBox stripBox{box.x, box.y, strip, box.h};
    const auto kept = tex.strips.find(BoxKey(box));
    const Twin* twin = kept != tex.strips.end() ? &kept->second : TwinOf(tex, stripBox, false, false, strip, box.h, true);
    // Stretched up or down as well: a strip of the drawn height, stretched once, not every frame.
    if (twin && to.h != box.h) {
        const SDL_Rect whole{0, 0, twin->width, twin->height};
        if (const Twin* tall = TwinFrom(tex, twin->texture, whole, stripBox, false, false, strip, to.h, true)) twin = tall;
    }
    SDL_Texture* texture = twin ? twin->texture : tex.texture;
    const SDL_Rect source = twin ? SDL_Rect{0, 0, strip, twin->height} : SDL_Rect{box.x, box.y - tex.top, strip, box.h};
    const SDL_BlendMode blend = twin && twin->solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    SDL_Rect view{};
    SDL_RenderGetViewport(renderer_, &view);
    const int x0 = std::max(to.x, 0), x1 = std::min(to.x + to.w, view.w);
    if (twin && twin->height == to.h && RepeatDirectly(*twin, c, SDL_Rect{x0, to.y, x1 - x0, to.h})) return;
    for (int x = x0; x < x1; x += strip) {
        const int w = std::min(strip, x1 - x);
        Blit(texture, blend, c, SDL_Rect{source.x, source.y, w, source.h}, SDL_Rect{x, to.y, w, to.h});
    }
}

const SdlRenderBackend::Twin* SdlRenderBackend::TwinOf(Texture& tex, const PixelBox& box, bool flipX, bool flipY,
                                                       int width, int height, bool solid, bool ownRows) {
    return TwinFrom(tex, tex.texture, InTexture(box, tex.top), box, flipX, flipY, width, height, solid, ownRows);
}

const SdlRenderBackend::Twin* SdlRenderBackend::TwinFrom(Texture& tex, SDL_Texture* source, const SDL_Rect& from,
                                                         const PixelBox& box, bool flipX, bool flipY, int width,
                                                         int height, bool solid, bool ownRows) {
    // A copy in the window's own format is copied row by row onto it without blending.
    solid = solid && SDL_BYTESPERPIXEL(windowFormat_) == BYTES_PER_PIXEL && !SDL_ISPIXELFORMAT_ALPHA(windowFormat_);
    const Uint32 format = solid ? windowFormat_ : NativeFormat(renderer_);
    // SDL's nearest stretch steps rows and columns apart, so a stretch sideways drawn a row at a
    // time, stepping as SDL steps down, is the whole stretch. Upside down it is not (the half step
    // starts at the other end), and our blits read only these formats.
    ownRows = ownRows && !flipY && height > from.h && windowFormat_ == SDL_PIXELFORMAT_RGB888 &&
              format == (solid ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888);
    const int rows = ownRows ? from.h : height;
    const auto key = TwinKey(box, flipX, flipY, width, height, solid, ownRows);
    const auto found = tex.twins.find(key);
    if (found != tex.twins.end()) return found->second.texture ? &found->second : nullptr;
    Twin& twin = tex.twins[key];
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(rows) * BYTES_PER_PIXEL;
    const std::size_t screen = static_cast<std::size_t>(std::max(ScreenWidth(), 1)) *
                               static_cast<std::size_t>(std::max(ScreenHeight(), 1)) * BYTES_PER_PIXEL;
    if (twinBytes_ + bytes > TWIN_BYTES_BASE + TWIN_SCREENS * screen) return nullptr;  // remembered as none
    Uint32 sourceFormat = 0;
    int sourceWidth = 0, sourceHeight = 0;
    SDL_QueryTexture(source, &sourceFormat, nullptr, &sourceWidth, &sourceHeight);
    SDL_Texture* texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, width, rows);
    if (!texture) return nullptr;
    {
        Pixels in(source);
        Pixels out(texture);
        if (!in.data || !out.data) {
            SDL_DestroyTexture(texture);
            return nullptr;
        }
        if (width == from.w && rows == from.h && format == sourceFormat) {
            for (int y = 0; y < rows; ++y)
                std::memcpy(out.data + static_cast<std::ptrdiff_t>(y) * out.pitch,
                            in.data + static_cast<std::ptrdiff_t>(from.y + y) * in.pitch + from.x * BYTES_PER_PIXEL,
                            static_cast<std::size_t>(width) * BYTES_PER_PIXEL);
        } else {
            // SDL's own nearest-pixel stretch, the one its renderer uses for a stretched copy.
            SDL_Surface* a = SDL_CreateRGBSurfaceWithFormatFrom(in.data, sourceWidth, sourceHeight, 32, in.pitch, sourceFormat);
            SDL_Surface* b = SDL_CreateRGBSurfaceWithFormatFrom(out.data, width, rows, 32, out.pitch, format);
            if (a && b) {
                SDL_SetSurfaceBlendMode(a, SDL_BLENDMODE_NONE);
                SDL_Rect sr = from;
                SDL_Rect dr{0, 0, width, rows};
                if (width == from.w && rows == from.h) SDL_BlitSurface(a, &sr, b, &dr);
                else SDL_BlitScaled(a, &sr, b, &dr);
            }
            SDL_FreeSurface(a);
            SDL_FreeSurface(b);
        }
        Flip(out.data, out.pitch, width, rows, flipX, flipY);
        twin.texture = texture;
        twin.width = width;
        twin.height = height;
        twin.rows = rows;
        twin.steps = RowSteps::Stretch(rows, height);
        twin.solid = solid;
        const int band = solid ? 0 : OpaqueRowsAtBottom(out.data, out.pitch, PixelBox{0, 0, width, rows});
        const int bandRow = rows - band, bandFrom = twin.steps.FirstReading(bandRow);
        const bool copyable = SDL_BYTESPERPIXEL(windowFormat_) == BYTES_PER_PIXEL && !SDL_ISPIXELFORMAT_ALPHA(windowFormat_);
        if (copyable && height - bandFrom >= MIN_BAND_ROWS && bandRow > 0) {
            twin.bandFrom = bandFrom;
            twin.bandRow = bandRow;
            twin.band = SDL_CreateTexture(renderer_, windowFormat_, SDL_TEXTUREACCESS_STREAMING, width, band);
            if (twin.band) {
                // The same bytes: an opaque pixel's alpha byte is ignored by the window's format.
                SDL_UpdateTexture(twin.band, nullptr, out.data + static_cast<std::ptrdiff_t>(bandRow) * out.pitch,
                                  out.pitch);
                twinBytes_ += static_cast<std::size_t>(width) * static_cast<std::size_t>(band) * BYTES_PER_PIXEL;
            }
        }
        const int blendedRows = twin.band ? twin.bandFrom : height;
        if (!solid && static_cast<long long>(width) * blendedRows >= PIECES_FROM_AREA) {
            const int ownBlended = twin.band ? twin.bandRow : rows;
            twin.pieces = DrawnPieces(VisiblePieces(out.data, out.pitch, PixelBox{0, 0, width, ownBlended}, PIECE_CELL),
                                      twin.steps, blendedRows);
        }
    }
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    twinBytes_ += bytes;
    return &twin;
}

// In a banded frame a sky is filled row by row across the view, not copied strip by strip: each
// band's rows are written in long runs from left to right, and no source is read.
bool SdlRenderBackend::RepeatDirectly(const Twin& twin, SDL_Color c, const SDL_Rect& to) {
    if (!twin.solid || !CanBlit() || bandRows_ == INT_MAX || c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255)
        return false;
    Uint32 format = 0;
    int access = 0;
    if (SDL_QueryTexture(twin.texture, &format, &access, nullptr, nullptr) != 0 || format != SDL_PIXELFORMAT_RGB888 ||
        access != SDL_TEXTUREACCESS_STREAMING)
        return false;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || to.w <= 0) return true;
    WindowPlace place;
    if (!PlaceOnWindow(*surface, to, place) || !LeaveOutCovered(place)) return true;
    const SDL_Rect& placed = place.placed;
    const SDL_Rect& shown = place.shown;
    PixelRows pixels;
    if (!LockForBlits(twin.texture, pixels)) return false;
    blits_.Repeat(PixelRows{pixels.first + static_cast<std::ptrdiff_t>(shown.y - placed.y) * pixels.pitch, pixels.pitch},
                  BlitArea{shown.x, shown.y, shown.w, shown.h});
    UnlockForBlits(twin.texture);
    return true;
}

void SdlRenderBackend::BlitTwin(const Twin& twin, SDL_Color c, const SDL_Rect& to) {
    if (twin.solid) {
        BlitTwinPart(twin, twin.texture, 0, SDL_BLENDMODE_NONE, c, SDL_Rect{0, 0, twin.width, twin.height}, to);
        return;
    }
    const bool banded = twin.band && c.a == 255;
    const int blendedRows = banded ? twin.bandFrom : twin.height;
    // The pieces cover the rows above the band; without the band, blend it whole.
    const bool inPieces = !twin.pieces.empty() && (banded || !twin.band);
    if (inPieces) {
        for (const PixelBox& p : twin.pieces)
            BlitTwinPart(twin, twin.texture, 0, SDL_BLENDMODE_BLEND, c, SDL_Rect{p.x, p.y, p.w, p.h}, to);
    } else {
        BlitTwinPart(twin, twin.texture, 0, SDL_BLENDMODE_BLEND, c, SDL_Rect{0, 0, twin.width, blendedRows}, to);
    }
    if (banded) {
        BlitTwinPart(twin, twin.band, twin.bandRow, SDL_BLENDMODE_NONE, c,
                     SDL_Rect{0, twin.bandFrom, twin.width, twin.height - twin.bandFrom}, to);
    }
}

void SdlRenderBackend::BlitTwinPart(const Twin& twin, SDL_Texture* texture, int firstRow, SDL_BlendMode blend,
                                    SDL_Color c, const SDL_Rect& part, const SDL_Rect& to) {
    const SDL_Rect placed{to.x + part.x, to.y + part.y, part.w, part.h};
    if (!twin.Stepped()) {
        Blit(texture, blend, c, SDL_Rect{part.x, part.y - firstRow, part.w, part.h}, placed);
        return;
    }
    RowSteps rows = twin.steps.From(part.y);
    rows.start -= static_cast<std::uint32_t>(firstRow) << 16;  // the part's rows all read at firstRow or below it
    BlitRowsDirectly(texture, blend == SDL_BLENDMODE_NONE, part.x, rows, placed);
}

void SdlRenderBackend::Blit(SDL_Texture* texture, SDL_BlendMode blend, SDL_Color c, const SDL_Rect& from,
                            const SDL_Rect& to) {
    if (software_ && BlitDirectly(texture, blend, c, from, to)) return;
    RunBlits();
    SDL_SetTextureBlendMode(texture, blend);
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    SDL_RenderCopy(renderer_, texture, &from, &to);
}

}  // namespace tw

namespace tw {

// The common copies (no colour or alpha mod; a copy in the window's format, a blend of the
// renderer's, stretched or not) done here on the window's pixels, after what SDL has queued: the
// bytes SDL's blitters give, in a fraction of the time. A stretch that reaches past the view is
// left to SDL, which clips it its own way.
bool SdlRenderBackend::BlitDirectly(SDL_Texture* texture, SDL_BlendMode blend, SDL_Color c, const SDL_Rect& from,
                                    const SDL_Rect& to) {
    if (c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255) return false;
    Uint32 format = 0;
    int access = 0, width = 0, height = 0;
    if (SDL_QueryTexture(texture, &format, &access, &width, &height) != 0 || access != SDL_TEXTUREACCESS_STREAMING)
        return false;
    const bool stretched = from.w != to.w || from.h != to.h;
    SDL_ScaleMode scale = SDL_ScaleModeNearest;
    SDL_GetTextureScaleMode(texture, &scale);
    const bool copy = blend == SDL_BLENDMODE_NONE && format == SDL_PIXELFORMAT_RGB888 && !stretched;
    const bool blended = blend == SDL_BLENDMODE_BLEND && format == SDL_PIXELFORMAT_ARGB8888 &&
                         (!stretched || scale == SDL_ScaleModeNearest);
    if (!copy && !blended) return false;
    if (from.x < 0 || from.y < 0 || from.w <= 0 || from.h <= 0 || from.x + from.w > width || from.y + from.h > height)
        return false;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!CanBlit() || !surface) return false;
    WindowPlace place;
    if (!PlaceOnWindow(*surface, to, place)) return true;
    const SDL_Rect& placed = place.placed;
    const SDL_Rect& shown = place.shown;
    if (stretched && !SDL_RectEquals(&shown, &placed)) return false;
    // Rows that later quads paint over, opaque, are left out (only unstretched: a stretch's rows
    // depend on where it starts).
    if (!stretched && !LeaveOutCovered(place)) return true;
    PixelRows pixels;
    if (!LockForBlits(texture, pixels)) return false;
    const int fromX = from.x + shown.x - placed.x, fromY = from.y + shown.y - placed.y;
    const PixelRows in{pixels.first + static_cast<std::ptrdiff_t>(fromY) * pixels.pitch + fromX * BYTES_PER_PIXEL,
                       pixels.pitch};
    const BlitArea area{shown.x, shown.y, shown.w, shown.h};
    if (stretched) blits_.Stretch(in, from.w, from.h, area);
    else if (copy) blits_.Copy(in, area);
    else blits_.Blend(in, area);
    UnlockForBlits(texture);
    return true;
}

// A twin that keeps only its frame's own rows is drawn only this way (TwinFrom makes one only
// when it can be): SDL would stretch its rows with another blend's sums.
void SdlRenderBackend::BlitRowsDirectly(SDL_Texture* texture, bool copy, int fromX, RowSteps rows, const SDL_Rect& to) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!CanBlit() || !surface) return;
    WindowPlace place;
    if (!PlaceOnWindow(*surface, to, place) || !LeaveOutCovered(place)) return;
    const SDL_Rect& placed = place.placed;
    const SDL_Rect& shown = place.shown;
    PixelRows pixels;
    if (!LockForBlits(texture, pixels)) return;
    const PixelRows in{pixels.first + (fromX + shown.x - placed.x) * BYTES_PER_PIXEL, pixels.pitch};
    const BlitArea area{shown.x, shown.y, shown.w, shown.h};
    if (copy) blits_.Copy(in, area, rows.From(shown.y - placed.y));
    else blits_.Blend(in, area, rows.From(shown.y - placed.y));
    UnlockForBlits(texture);
}

bool SdlRenderBackend::LockForBlits(SDL_Texture* texture, PixelRows& pixels) {
    void* source = nullptr;
    int pitch = 0;
    SDL_RenderFlush(renderer_);
    if (SDL_LockTexture(texture, nullptr, &source, &pitch) != 0) return false;
    pixels = PixelRows{static_cast<unsigned char*>(source), pitch};
    return true;
}

void SdlRenderBackend::UnlockForBlits(SDL_Texture* texture) {
    // A streaming texture's pixels stay where they are when unlocked: the blits read them later.
    SDL_UnlockTexture(texture);
    if (bandRows_ == INT_MAX) RunBlits();
}

}  // namespace tw
