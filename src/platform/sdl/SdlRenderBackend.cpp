#include "platform/sdl/SdlRenderBackend.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>

#include "engine/render/AtlasRegistry.h"
#include "engine/render/DrawOrder.h"
#include "engine/render/RadialFill.h"
#include "engine/api/Camera.h"
#include "engine/api/Log.h"
#include "platform/sdl/FirstFrame.h"

namespace tw {

namespace {

constexpr int RGBA_CHANNELS = 4;

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

/// This thread's processor time in milliseconds.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(math::Clamp01(v) * 255.0f)); }

SDL_Color ToSdl(const Color& c) { return SDL_Color{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

/// The renderer: accelerated when allowed and available, else software.
SDL_Renderer* OpenRenderer(SDL_Window* window, const SdlOptions& options) {
    if (!options.software) {
        Uint32 flags = SDL_RENDERER_ACCELERATED;
        if (options.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
        if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags)) return r;
        LogInfo("no accelerated renderer (%s); using the software renderer", SDL_GetError());
    }
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE)) return r;
    return SDL_CreateRenderer(window, -1, 0);
}

/// The renderer's first 32-bit format with alpha (RGBA32 if it names none).
Uint32 NativeFormat(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
            const Uint32 f = info.texture_formats[i];
            if (SDL_BITSPERPIXEL(f) == 32 && SDL_ISPIXELFORMAT_ALPHA(f)) return f;
        }
    }
    return SDL_PIXELFORMAT_RGBA32;
}

/// A fill's outline in the unit square, and the point the fan turns about.
Vec2 FillOutline(const DrawQuad& q, std::vector<Vec2>& outline) {
    outline.clear();
    if (q.fill == FillMethod::Radial360) {
        RadialFan(q.fillAmount, outline);
        return {};
    }
    float right = 0.5f;
    float top = 0.5f;
    if (q.fill == FillMethod::Horizontal) right = -0.5f + math::Clamp01(q.fillAmount);
    if (q.fill == FillMethod::Vertical) top = -0.5f + math::Clamp01(q.fillAmount);
    outline = {{-0.5f, -0.5f}, {right, -0.5f}, {right, top}, {-0.5f, top}, {-0.5f, -0.5f}};
    return {(right - 0.5f) * 0.5f, (top - 0.5f) * 0.5f};
}

}  // namespace

SDL_FPoint SdlRenderBackend::Viewport::ToScreen(Vec2 world) const {
    return SDL_FPoint{(world.x - view.x) / view.width * width,
                      height - (world.y - view.y) / view.height * height};
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::Create(const SdlOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        LogError("no display (%s); run with --headless, under xvfb-run, or with SDL_VIDEODRIVER=offscreen",
                 SDL_GetError());
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.width, options.height, flags);
    if (!window) {
        LogError("cannot open a %dx%d window (%s); run with --headless or under xvfb-run", options.width,
                 options.height, SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_Renderer* renderer = OpenRenderer(window, options);
    if (!renderer) {
        LogError("no SDL renderer for the window (%s); run with --headless", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return std::unique_ptr<SdlRenderBackend>(new SdlRenderBackend(window, renderer));
}

SdlRenderBackend::SdlRenderBackend(SDL_Window* window, SDL_Renderer* renderer)
    : window_(window), renderer_(renderer) {
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlRenderBackend::~SdlRenderBackend() {
    for (Texture& t : textures_) {
        if (t.texture) SDL_DestroyTexture(t.texture);
        if (t.solid) SDL_DestroyTexture(t.solid);
        if (t.mirrored) SDL_DestroyTexture(t.mirrored);
    }
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int SdlRenderBackend::ScreenWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderBackend::ScreenHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

std::string SdlRenderBackend::rendererName() const {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer_, &info) == 0 && info.name ? info.name : "unknown";
}

SdlRenderBackend::Texture* SdlRenderBackend::TextureFor(int id) {
    if (id < 0) return nullptr;
    if (static_cast<std::size_t>(id) >= textures_.size()) textures_.resize(static_cast<std::size_t>(id) + 1);
    Texture& t = textures_[static_cast<std::size_t>(id)];
    if (t.tried) return t.texture ? &t : nullptr;
    t.tried = true;
    const SpriteAtlas* atlas = AtlasRegistry::Instance().ById(id);
    if (!atlas) return nullptr;
    int channels = 0;
    unsigned char* pixels = stbi_load(atlas->ImagePath().c_str(), &t.width, &t.height, &channels, RGBA_CHANNELS);
    if (!pixels) {
        LogError("%s: cannot read the image (%s); regenerate the art", atlas->ImagePath().c_str(),
                 stbi_failure_reason());
        return nullptr;
    }
    t.alpha.resize(static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height));
    for (std::size_t i = 0; i < t.alpha.size(); ++i) t.alpha[i] = pixels[i * RGBA_CHANNELS + 3];
    MakeSolidTwin(t, pixels);
    // In the renderer's own format the software renderer blends with its fast blitters.
    const Uint32 format = NativeFormat(renderer_);
    if (format != SDL_PIXELFORMAT_RGBA32) {
        const int pitch = t.width * RGBA_CHANNELS;
        SDL_ConvertPixels(t.width, t.height, SDL_PIXELFORMAT_RGBA32, pixels, pitch, format, pixels, pitch);
    }
    t.texture = NewTexture(format, t.width, t.height, pixels, SDL_BLENDMODE_BLEND);
    if (t.texture) {
        MakeMirror(t, pixels, format);
    } else {
        LogError("%s: cannot make a %dx%d texture (%s)", atlas->ImagePath().c_str(), t.width, t.height,
                 SDL_GetError());
    }
    stbi_image_free(pixels);
    return t.texture ? &t : nullptr;
}

SDL_Texture* SdlRenderBackend::NewTexture(Uint32 format, int width, int height, const void* pixels,
                                          SDL_BlendMode blend) {
    SDL_Texture* texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) return nullptr;
    SDL_UpdateTexture(texture, nullptr, pixels, width * RGBA_CHANNELS);
    SDL_SetTextureBlendMode(texture, blend);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);  // pixel art stays crisp
    return texture;
}

void SdlRenderBackend::MakeMirror(Texture& t, const unsigned char* native, Uint32 format) {
    if (!software_) return;
    const auto w = static_cast<std::size_t>(t.width);
    std::vector<unsigned char> mirror(w * static_cast<std::size_t>(t.height) * RGBA_CHANNELS);
    for (std::size_t row = 0; row < static_cast<std::size_t>(t.height); ++row)
        for (std::size_t x = 0; x < w; ++x)
            std::memcpy(&mirror[(row * w + x) * RGBA_CHANNELS], &native[(row * w + (w - 1 - x)) * RGBA_CHANNELS],
                        RGBA_CHANNELS);
    t.mirrored = NewTexture(format, t.width, t.height, mirror.data(), SDL_BLENDMODE_BLEND);
}

void SdlRenderBackend::MakeSolidTwin(Texture& t, const unsigned char* rgba) {
    const Uint32 format = SDL_GetWindowPixelFormat(window_);
    if (!software_ || SDL_BYTESPERPIXEL(format) != 4 || SDL_ISPIXELFORMAT_ALPHA(format)) return;
    const int pitch = t.width * RGBA_CHANNELS;
    std::vector<unsigned char> converted(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(t.height));
    if (SDL_ConvertPixels(t.width, t.height, SDL_PIXELFORMAT_RGBA32, rgba, pitch, format, converted.data(), pitch) != 0)
        return;
    t.solid = NewTexture(format, t.width, t.height, converted.data(), SDL_BLENDMODE_NONE);
}

const SdlRenderBackend::Trim& SdlRenderBackend::TrimOf(Texture& t, const SDL_Rect& src) {
    const auto key = static_cast<std::uint64_t>(static_cast<std::uint16_t>(src.x)) << 48 |
                     static_cast<std::uint64_t>(static_cast<std::uint16_t>(src.y)) << 32 |
                     static_cast<std::uint64_t>(static_cast<std::uint16_t>(src.w)) << 16 |
                     static_cast<std::uint16_t>(src.h);
    const auto cached = t.trims.find(key);
    if (cached != t.trims.end()) return cached->second;
    Trim trim;
    const int x0 = std::max(src.x, 0), y0 = std::max(src.y, 0);
    const int x1 = std::min(src.x + src.w, t.width), y1 = std::min(src.y + src.h, t.height);
    int minX = x1, minY = y1, maxX = x0 - 1, maxY = y0 - 1;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (t.alpha[static_cast<std::size_t>(y * t.width + x)] == 0) continue;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    }
    if (maxX >= minX) {
        trim.box = SDL_Rect{minX, minY, maxX - minX + 1, maxY - minY + 1};
        trim.opaque = true;
        for (int y = minY; trim.opaque && y <= maxY; ++y)
            for (int x = minX; trim.opaque && x <= maxX; ++x)
                trim.opaque = t.alpha[static_cast<std::size_t>(y * t.width + x)] == 255;
    }
    return t.trims.emplace(key, trim).first->second;
}

bool SdlRenderBackend::Present(const DrawList& list, const Color& clear, const std::string& screenshotPath) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuMs();
    Viewport vp;
    vp.width = static_cast<float>(ScreenWidth());
    vp.height = static_cast<float>(ScreenHeight());
    vp.view = list.view;
    if (vp.view.width <= 0.0f || vp.view.height <= 0.0f) {
        const float w = Camera::VIEW_HEIGHT * vp.width / std::max(vp.height, 1.0f);
        vp.view = Rect{-w * 0.5f, -Camera::VIEW_HEIGHT * 0.5f, w, Camera::VIEW_HEIGHT};
    }
    const SDL_Color c = ToSdl(clear);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderClear(renderer_);
    SortDrawList(list, order_);
    lastQuads_ = 0;
    for (std::uint32_t i : order_) {
        const DrawQuad& q = list.quads[i];
        if (q.color.a <= 0.0f || (q.fill != FillMethod::None && q.fillAmount <= 0.0f)) continue;
        if (!QuadTouchesView(q, vp.view)) continue;
        Draw(q, vp);
    }
    SDL_RenderFlush(renderer_);
    times_.drawMs = MsSince(start);
    const double cpuDrawn = ThreadCpuMs();
    times_.drawCpuMs = cpuDrawn - cpuStart;
    const auto presentStart = std::chrono::steady_clock::now();
    const bool shotOk = screenshotPath.empty() || WriteScreenshot(screenshotPath);
    SDL_RenderPresent(renderer_);
    SignalFirstFrame();
    times_.presentMs = MsSince(presentStart);
    times_.presentCpuMs = ThreadCpuMs() - cpuDrawn;
    return shotOk;
}

void SdlRenderBackend::Draw(const DrawQuad& q, const Viewport& vp) {
    Texture* tex = TextureFor(q.texture);
    if (q.texture >= 0 && !tex) return;
    const bool full = q.fill == FillMethod::None ||
                      (q.fill != FillMethod::Radial360 && q.fillAmount >= 1.0f);
    if (!full || (!tex && q.rotation != 0.0f)) {
        DrawGeometry(q, tex, vp);
        return;
    }
    const SDL_FPoint centre = vp.ToScreen(q.center);
    const float hw = q.size.x / vp.view.width * vp.width * 0.5f;
    const float hh = q.size.y / vp.view.height * vp.height * 0.5f;
    SDL_FRect dst{centre.x - hw, centre.y - hh, hw * 2.0f, hh * 2.0f};
    if (q.rotation == 0.0f) {
        // Whole-pixel edges: neighbouring tiles meet without seams or overlaps.
        const float x0 = std::round(dst.x), y0 = std::round(dst.y);
        dst = SDL_FRect{x0, y0, std::round(dst.x + dst.w) - x0, std::round(dst.y + dst.h) - y0};
    }
    ++lastQuads_;
    if (tex) {
        DrawFrame(q, *tex, dst);
        return;
    }
    const SDL_Color c = ToSdl(q.color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer_, &dst);
}

void SdlRenderBackend::DrawFrame(const DrawQuad& q, Texture& tex, const SDL_FRect& dst) {
    const SDL_Rect src{static_cast<int>(std::lround(q.source.x)), static_cast<int>(std::lround(q.source.y)),
                       static_cast<int>(std::lround(q.source.width)), static_cast<int>(std::lround(q.source.height))};
    if (src.w <= 0 || src.h <= 0) return;
    const Trim& trim = TrimOf(tex, src);
    if (trim.box.w == 0) return;
    // The trimmed part's place in dst; a flipped frame mirrors its margins.
    const float sx = dst.w / static_cast<float>(src.w);
    const float sy = dst.h / static_cast<float>(src.h);
    const int left = trim.box.x - src.x, right = src.x + src.w - trim.box.x - trim.box.w;
    const int top = trim.box.y - src.y, bottom = src.y + src.h - trim.box.y - trim.box.h;
    const SDL_FRect part{dst.x + static_cast<float>(q.flipX ? right : left) * sx,
                         dst.y + static_cast<float>(q.flipY ? bottom : top) * sy,
                         static_cast<float>(trim.box.w) * sx, static_cast<float>(trim.box.h) * sy};
    const SDL_FPoint pivot{dst.x + dst.w * 0.5f - part.x, dst.y + dst.h * 0.5f - part.y};
    const SDL_Color c = ToSdl(q.color);
    SDL_Texture* texture = c.a == 255 && trim.opaque && tex.solid ? tex.solid : tex.texture;
    SDL_Rect from = trim.box;
    int flip = SDL_FLIP_NONE;
    if (q.flipX && tex.mirrored) {
        texture = tex.mirrored;
        from.x = tex.width - trim.box.x - trim.box.w;
    } else if (q.flipX) {
        flip |= SDL_FLIP_HORIZONTAL;
    }
    if (q.flipY) flip |= SDL_FLIP_VERTICAL;
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    if (q.rotation == 0.0f && flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(renderer_, texture, &from, &part);
        return;
    }
    SDL_RenderCopyExF(renderer_, texture, &from, &part, -static_cast<double>(q.rotation), &pivot,
                      static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderBackend::DrawGeometry(const DrawQuad& q, const Texture* tex, const Viewport& vp) {
    const Vec2 pivot = FillOutline(q, outline_);
    if (outline_.size() < 2) return;
    const float r = q.rotation * math::PI / 180.0f;
    const float cs = std::cos(r), sn = std::sin(r);
    const SDL_Color colour = ToSdl(q.color);
    auto vertex = [&](Vec2 p) {
        const Vec2 local{p.x * q.size.x, p.y * q.size.y};
        const Vec2 world{q.center.x + local.x * cs - local.y * sn, q.center.y + local.x * sn + local.y * cs};
        float u = p.x + 0.5f, v = 0.5f - p.y;
        if (q.flipX) u = 1.0f - u;
        if (q.flipY) v = 1.0f - v;
        SDL_FPoint uv{0.0f, 0.0f};
        if (tex) {
            uv = SDL_FPoint{(q.source.x + u * q.source.width) / static_cast<float>(tex->width),
                            (q.source.y + v * q.source.height) / static_cast<float>(tex->height)};
        }
        return SDL_Vertex{vp.ToScreen(world), colour, uv};
    };
    vertices_.clear();
    const SDL_Vertex hub = vertex(pivot);
    for (std::size_t i = 0; i + 1 < outline_.size(); ++i) {
        vertices_.push_back(hub);
        vertices_.push_back(vertex(outline_[i]));
        vertices_.push_back(vertex(outline_[i + 1]));
    }
    if (tex) {
        SDL_SetTextureColorMod(tex->texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex->texture, 255);
    }
    SDL_RenderGeometry(renderer_, tex ? tex->texture : nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                       nullptr, 0);
    ++lastQuads_;
}

bool SdlRenderBackend::WriteScreenshot(const std::string& path) {
    const int w = ScreenWidth();
    const int h = ScreenHeight();
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * RGBA_CHANNELS);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * RGBA_CHANNELS) != 0) {
        LogError("%s: cannot read the frame back (%s)", path.c_str(), SDL_GetError());
        return false;
    }
    // The frame is opaque; some renderers leave blended alpha in the read-back.
    for (std::size_t i = RGBA_CHANNELS - 1; i < pixels.size(); i += RGBA_CHANNELS) pixels[i] = 255;
    if (!stbi_write_png(path.c_str(), w, h, RGBA_CHANNELS, pixels.data(), w * RGBA_CHANNELS)) {
        LogError("%s: cannot write the screenshot; check the folder exists and is writable", path.c_str());
        return false;
    }
    return true;
}

std::unique_ptr<RenderDevice> CreateSdlRenderer(const SdlOptions& options) {
    return SdlRenderBackend::Create(options);
}

}  // namespace tw
