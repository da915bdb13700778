#include "platform/sdl/SdlRenderBackend.h"

#include <stb_image_write.h>

#include <fcntl.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <climits>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/render/AtlasRegistry.h"
#include "engine/render/DrawOrder.h"
#include "engine/render/RadialFill.h"
#include "engine/api/Camera.h"
#include "engine/api/Log.h"
#include "engine/api/Sprites.h"
#include "platform/sdl/FirstFrame.h"
#include "platform/sdl/ImageLoader.h"
#include "platform/sdl/SdlColour.h"

namespace tw {

namespace {

constexpr int RGBA_CHANNELS = 4;
constexpr float ART_SCALE_TOLERANCE = 0.01f;
// A frame larger than this is drawn in bands (the 32 MB of L3 are shared, and the sources of a
// frame's layers pass through them too); each band about this many bytes of the window's rows,
// so that it stays in a core's 1 MB of L2 beside the sources it is drawn from.
constexpr std::size_t BANDED_FROM_BYTES = 4u << 20;
constexpr std::size_t BAND_BYTES = 384u << 10;

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

/// This thread's processor time in milliseconds.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// glibc raises its mmap threshold to the size of every large block freed, so once one texture's
// pixels are freed the next ones come from the heap, which cannot give them back while anything
// lives above them: a play-through then keeps every atlas it ever drew. A fixed threshold keeps
// each large pixel buffer (ours, SDL's surfaces, the GL driver's textures) in pages of its own.
void KeepLargeBlocksMapped() {
#if defined(__GLIBC__)
    constexpr int MAPPED_BLOCKS_FROM = 256 * 1024;
    static const bool done = mallopt(M_MMAP_THRESHOLD, MAPPED_BLOCKS_FROM) != 0;
    (void)done;
#endif
}

bool OnX11() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "x11") == 0;
}

/// Without a graphics card, GL under X11 is a rasteriser on the processor: starting it took about
/// 60 ms and 73 MB, and each frame of play about 15 ms of processor time against 1.3 ms for SDL's
/// software renderer drawing straight into the window's shared image. SDL_RENDER_DRIVER, when set,
/// is the player's own choice and stands.
bool DrawInSoftware(const SdlOptions& options) {
    if (options.software) return true;
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) || !OnX11() || HasGraphicsDevice()) return false;
    LogInfo("no graphics card found: drawing in software");
    return true;
}

/// The renderer: accelerated when allowed and available, else software.
SDL_Renderer* OpenRenderer(SDL_Window* window, const SdlOptions& options, bool software) {
    if (!software) {
        Uint32 flags = SDL_RENDERER_ACCELERATED;
        if (options.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
        if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags)) return r;
        LogInfo("no accelerated renderer (%s); using the software renderer", SDL_GetError());
    }
    // Else SDL hands the software renderer's frame to GL as a texture.
    if (OnX11()) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE)) return r;
    return SDL_CreateRenderer(window, -1, 0);
}

/// A fill's outline in the unit square, and the point the fan turns about.
Vec2 FillOutline(const DrawQuad& q, std::vector<Vec2>& outline) {
    outline.clear();
    if (q.fill == FillMethod::Radial360) {
        // The fan turns about the quad's centre. The outline's length depends on the amount, so
        // DrawGeometry checks it before building triangles.
        RadialFan(q.fillAmount, outline);
        return {};
    }
    float right = 0.5f;
    float top = 0.5f;
    if (q.fill == FillMethod::Horizontal) right = -0.5f + math::Clamp01(q.fillAmount);
    if (q.fill == FillMethod::Vertical) top = -0.5f + math::Clamp01(q.fillAmount);
    // The first corner is repeated at the end, so that each neighbouring pair of points, the
    // closing edge included, gives one triangle of the fan.
    outline = {{-0.5f, -0.5f}, {right, -0.5f}, {right, top}, {-0.5f, top}, {-0.5f, -0.5f}};
    // The middle of the filled part, not of the quad. A horizontal fill of 0.25 has its right edge
    // at -0.25, so the hub's x is (-0.25 - 0.5) / 2 = -0.375.
    return {(right - 0.5f) * 0.5f, (top - 0.5f) * 0.5f};
}

}  // namespace

// World y grows upwards and SDL's grows downwards, hence the subtraction: in a view from y = -5
// with height 10 on 1000 pixels, world y 5 lands at 0 and -5 at 1000. The result is relative to
// the SDL viewport, so letterbox offsets are not added here. The view's size must not be zero;
// Present replaces an empty view first.
SDL_FPoint SdlRenderBackend::Viewport::ToScreen(Vec2 world) const {
    return SDL_FPoint{(world.x - view.x) / view.width * width,
                      height - (world.y - view.y) / view.height * height};
}

SDL_FRect SdlRenderBackend::Viewport::Place(const DrawQuad& q) const {
    const SDL_FPoint centre = ToScreen(q.center);
    const float hw = q.size.x / view.width * width * 0.5f;
    const float hh = q.size.y / view.height * height * 0.5f;
    SDL_FRect dst{centre.x - hw, centre.y - hh, hw * 2.0f, hh * 2.0f};
    if (q.rotation == 0.0f) {
        // Whole-pixel edges: neighbouring tiles meet without seams or overlaps.
        const float x0 = std::round(dst.x), y0 = std::round(dst.y);
        dst = SDL_FRect{x0, y0, std::round(dst.x + dst.w) - x0, std::round(dst.y + dst.h) - y0};
    }
    return dst;
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::Create(const SdlOptions& options) {
    KeepLargeBlocksMapped();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        LogError("no display (%s); run with --headless, under xvfb-run, or with SDL_VIDEODRIVER=offscreen",
                 SDL_GetError());
        return nullptr;
    }
    // High density: the renderer's output is the drawable size, which also picks the art set.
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
    if (options.minWidth > 0 && options.minHeight > 0) SDL_SetWindowMinimumSize(window, options.minWidth, options.minHeight);
    if (options.windowOpened) options.windowOpened();
    // The first frame's images are decoded by a worker while the renderer starts.
    std::vector<int> early;
    if (options.firstFrameImages) {
        int w = 0, h = 0;
        SDL_GetWindowSizeInPixels(window, &w, &h);
        early = options.firstFrameImages(w, h);
        for (int id : early) PrefetchImage(id);
    }
    SDL_Renderer* renderer = OpenRenderer(window, options, DrawInSoftware(options));
    if (!renderer) {
        LogError("no SDL renderer for the window (%s); run with --headless", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    std::unique_ptr<SdlRenderBackend> backend(new SdlRenderBackend(window, renderer));
    backend->prefetched_ = std::move(early);
    return backend;
}

SdlRenderBackend::SdlRenderBackend(SDL_Window* window, SDL_Renderer* renderer)
    : window_(window), renderer_(renderer) {
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    windowFormat_ = SDL_GetWindowPixelFormat(window_);
}

SdlRenderBackend::~SdlRenderBackend() {
    // Images decoded ahead for this renderer and not made textures yet would stay in the loader.
    for (const std::vector<int>* ids : {&prefetched_, &decodedAhead_}) {
        for (int id : *ids) {
            const SpriteAtlas* atlas = AtlasRegistry::Instance().ById(id);
            if (!TextureTried(id) && atlas) ImageLoader::Instance().Drop(atlas->ImagePath());
        }
    }
    for (Texture& t : textures_) FreeTexture(t);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int SdlRenderBackend::WindowPixelWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderBackend::WindowPixelHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

int SdlRenderBackend::ScreenWidth() const { return FitScreen(WindowPixelWidth(), WindowPixelHeight()).width; }

int SdlRenderBackend::ScreenHeight() const { return FitScreen(WindowPixelWidth(), WindowPixelHeight()).height; }

SDL_Rect SdlRenderBackend::ScreenViewport() const {
    const int h = WindowPixelHeight();
    const PixelRect r = FitScreen(WindowPixelWidth(), h);
    // FitScreen measures y from the bottom and SDL from the top. In a window 1000 pixels high, a
    // screen 700 high with its bottom edge at 100 starts 1000 - 100 - 700 = 200 from the top.
    return SDL_Rect{r.x, h - r.y - r.height, r.width, r.height};
}

std::string SdlRenderBackend::rendererName() const {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer_, &info) == 0 && info.name ? info.name : "unknown";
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
    AdoptOnePrefetched();
    artMatchesScreen_ = std::fabs(vp.height / vp.view.height - SpriteToolkit::ArtScale()) < ART_SCALE_TOLERANCE;
    SortDrawList(list, order_);
    auto drawn = [&vp](const DrawQuad& q) {
        if (q.color.a <= 0.0f || (q.fill != FillMethod::None && q.fillAmount <= 0.0f)) return false;
        return QuadTouchesView(q, vp.view);
    };
    // Whatever lies below the last opaque quad over the whole view is never seen: neither the
    // clear nor the quads before it are drawn.
    auto firstDrawn = order_.begin();
    bool covered = false;
    for (auto it = order_.end(); it != order_.begin() && !covered;) {
        --it;
        if (drawn(list.quads[*it]) && CoversView(list.quads[*it], vp)) {
            firstDrawn = it;
            covered = true;
        }
    }
    const SDL_Color c = ToSdl(clear);
    const SDL_Rect screen = ScreenViewport();
    SDL_RenderSetViewport(renderer_, nullptr);
    if (screen.w == WindowPixelWidth() && screen.h == WindowPixelHeight()) {
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
        if (!covered) SDL_RenderClear(renderer_);
    } else {
        // Letterbox: black bars, the view in the middle (the viewport clips what reaches past it).
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderSetViewport(renderer_, &screen);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
        const SDL_Rect all{0, 0, screen.w, screen.h};
        if (!covered) SDL_RenderFillRect(renderer_, &all);
    }
    lastQuads_ = 0;
    BeginBlits();
    if (software_) FindCovers(list, static_cast<std::size_t>(firstDrawn - order_.begin()), vp);
    for (auto it = firstDrawn; it != order_.end(); ++it) {
        const DrawQuad& q = list.quads[*it];
        coveredFrom_ = software_ ? covers_[static_cast<std::size_t>(it - order_.begin())] : INT_MAX;
        if (drawn(q)) Draw(q, vp);
    }
    coveredFrom_ = INT_MAX;
    RunBlits();
    blitsReady_ = false;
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
    // Without a worker thread the images asked for ahead are decoded here, one a frame, after the
    // frame is shown; the next frame makes its texture.
    ImageLoader::Instance().DecodeOneHere();
    return shotOk;
}

// Walking back from the last quad: a run of quads side by side whose opaque rows reach across the
// whole view, down to rows already covered, covers them too. Conservative: a run that only meets
// the covered rows once an earlier run has come between is not counted.
void SdlRenderBackend::FindCovers(const DrawList& list, std::size_t first, const Viewport& vp) {
    const int width = static_cast<int>(vp.width), height = static_cast<int>(vp.height);
    covers_.assign(order_.size(), INT_MAX);
    int covered = height;
    std::size_t end = order_.size();
    while (end > first) {
        SDL_Rect area{};
        const DrawQuad& last = list.quads[order_[end - 1]];
        if (!QuadTouchesView(last, vp.view) || !OpaqueArea(last, vp, area)) {
            covers_[--end] = covered;
            continue;
        }
        spans_.clear();
        std::size_t start = end;
        SDL_Rect next{};
        while (start > first && QuadTouchesView(list.quads[order_[start - 1]], vp.view) &&
               OpaqueArea(list.quads[order_[start - 1]], vp, next) && next.y == area.y && next.h == area.h) {
            spans_.emplace_back(next.x, next.x + next.w);
            covers_[--start] = covered;
        }
        std::sort(spans_.begin(), spans_.end());
        int reach = 0;
        for (const auto& [from, to] : spans_)
            if (from <= reach) reach = std::max(reach, to);
        if (reach >= width && area.y + area.h >= covered) covered = std::min(covered, std::max(area.y, 0));
        end = start;
    }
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
    const SDL_FRect dst = vp.Place(q);
    ++lastQuads_;
    if (tex) {
        DrawFrame(q, *tex, dst);
        return;
    }
    const SDL_Color c = ToSdl(q.color);
    FillRect(dst, c);
}

void SdlRenderBackend::BeginBlits() {
    SDL_Surface* surface = software_ ? SDL_GetWindowSurface(window_) : nullptr;
    blitsReady_ = surface && surface->format->format == SDL_PIXELFORMAT_RGB888 && !SDL_MUSTLOCK(surface);
    if (!blitsReady_) return;
    blits_.Begin(PixelRows{static_cast<unsigned char*>(surface->pixels), surface->pitch}, surface->h);
    const std::size_t pitch = static_cast<std::size_t>(surface->pitch);
    bandRows_ = INT_MAX;
    if (forcedBandRows_ > 0) bandRows_ = forcedBandRows_;
    else if (pitch * static_cast<std::size_t>(surface->h) > BANDED_FROM_BYTES)
        bandRows_ = static_cast<int>(std::max<std::size_t>(BAND_BYTES / pitch, 1));
}

void SdlRenderBackend::RunBlits() {
    if (!blits_.Empty()) blits_.Run(bandRows_);
}

bool SdlRenderBackend::PlaceOnWindow(const SDL_Surface& surface, const SDL_Rect& to, WindowPlace& place) const {
    SDL_RenderGetViewport(renderer_, &place.view);
    place.placed = SDL_Rect{to.x + place.view.x, to.y + place.view.y, to.w, to.h};
    const SDL_Rect bounds{0, 0, surface.w, surface.h};
    SDL_Rect clip{};
    return SDL_IntersectRect(&place.view, &bounds, &clip) && SDL_IntersectRect(&place.placed, &clip, &place.shown);
}

bool SdlRenderBackend::LeaveOutCovered(WindowPlace& place) const {
    if (coveredFrom_ == INT_MAX) return true;
    place.shown.h = std::min(place.shown.h, place.view.y + coveredFrom_ - place.shown.y);
    return place.shown.h > 0;
}

void SdlRenderBackend::FillRect(const SDL_FRect& rect, SDL_Color c) {
    if (c.a < 255 && software_ && BlendFillDirectly(rect, c)) return;
    RunBlits();
    // An opaque colour blended is the colour itself: filled without the blend per pixel.
    if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer_, &rect);
    if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// SDL's software renderer blends a filled rectangle one pixel at a time with three divisions; a
// see-through panel over the whole view costs a millisecond that way. The same sums, written so
// that the compiler does several pixels at once, straight into the window's pixels (after the
// draws queued so far), give the very same bytes.
bool SdlRenderBackend::BlendFillDirectly(const SDL_FRect& rect, SDL_Color c) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!CanBlit() || !surface) return false;
    SDL_RenderFlush(renderer_);
    // Placed as the renderer places it: whole pixels below the float corner, clipped to the view.
    const SDL_Rect to{static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.w),
                      static_cast<int>(rect.h)};
    WindowPlace place;
    if (!PlaceOnWindow(*surface, to, place)) return true;
    const SDL_Rect& r = place.shown;
    const std::uint32_t colour = std::uint32_t{c.a} << 24 | std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b;
    blits_.Fill(colour, BlitArea{r.x, r.y, r.w, r.h});
    if (bandRows_ == INT_MAX) RunBlits();
    return true;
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
    RunBlits();
    SDL_RenderGeometry(renderer_, tex ? tex->texture : nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                       nullptr, 0);
    ++lastQuads_;
}

namespace {
bool WritePng(const std::string& path, const unsigned char* data, std::size_t size, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    // write may accept only part of the data, so the loop continues from where it stopped. A call
    // interrupted by a signal is repeated; a result of zero counts as failure, since retrying it
    // could loop forever.
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? std::strerror(errno) : "nothing written";
            ::close(fd);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // Some file systems report a failed write only on close, so the file counts as written only
    // once this succeeds.
    if (::close(fd) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}
}  // namespace

// The whole window, bars included.
bool SdlRenderBackend::WriteScreenshot(const std::string& path) {
    // Removes the letterbox viewport so that the read covers the bars too. It needn't be restored,
    // because Present sets the viewport at the start of each frame.
    SDL_RenderSetViewport(renderer_, nullptr);
    const int w = WindowPixelWidth();
    const int h = WindowPixelHeight();
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * RGBA_CHANNELS);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * RGBA_CHANNELS) != 0) {
        LogError("%s: cannot read the frame back (%s)", path.c_str(), SDL_GetError());
        return false;
    }
    // The frame is opaque; some renderers leave blended alpha in the read-back.
    for (std::size_t i = RGBA_CHANNELS - 1; i < pixels.size(); i += RGBA_CHANNELS) pixels[i] = 255;
    // Encoded in memory and written here: stbi_write_png ignores failed writes (a full disk).
    std::vector<unsigned char> png;
    // The encoder may deliver the PNG in several pieces, so each is added to the end. The lambda
    // captures nothing, as it must convert to a plain function pointer; the vector arrives through
    // `context`.
    const auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<unsigned char>*>(context);
        const auto* bytes = static_cast<const unsigned char*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &png, w, h, RGBA_CHANNELS, pixels.data(), w * RGBA_CHANNELS)) {
        LogError("%s: cannot encode the screenshot", path.c_str());
        return false;
    }
    std::string error;
    if (!WritePng(path, png.data(), png.size(), error)) {
        LogError("%s: cannot write the screenshot (%s); check the folder exists, is writable and has room",
                 path.c_str(), error.c_str());
        return false;
    }
    return true;
}

bool HasGraphicsDevice(const std::string& devices) {
    std::error_code ec;
    const auto usable = [](const std::filesystem::path& node) { return access(node.c_str(), R_OK | W_OK) == 0; };
    for (std::filesystem::directory_iterator it(devices + "/dri", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if ((name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) && usable(it->path())) return true;
    }
    return usable(devices + "/nvidia0");
}

// Lets callers get the renderer as a RenderDevice without knowing this class. A null from Create
// is passed on, so the result must be checked.
std::unique_ptr<RenderDevice> CreateSdlRenderer(const SdlOptions& options) {
    return SdlRenderBackend::Create(options);
}

}  // namespace tw
