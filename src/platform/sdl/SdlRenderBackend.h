#pragma once
// Draws a DrawList with SDL_Renderer: world quads through the camera's view, then UI quads,
// skipping what is outside the view. Textures are the atlas images, loaded on first use.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sdl/Sdl.h"

namespace tw {

/// Wall-clock and this thread's processor time of the last Present.
struct SdlFrameTimes {
    double drawMs = 0.0;     ///< sorting, culling, drawing (the software renderer's rasterising)
    double presentMs = 0.0;  ///< SDL_RenderPresent (and the screenshot when one was asked for)
    double drawCpuMs = 0.0;  ///< as drawMs, without the time other processes took the core
    double presentCpuMs = 0.0;
};

class SdlRenderBackend : public RenderDevice {
public:
    /// nullptr after one error line when SDL has no display or no renderer.
    static std::unique_ptr<SdlRenderBackend> Create(const SdlOptions& options);
    ~SdlRenderBackend() override;
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    int ScreenWidth() const override;
    int ScreenHeight() const override;
    int WindowPixelWidth() const override;
    int WindowPixelHeight() const override;
    bool Present(const DrawList& list, const Color& clear, const std::string& screenshotPath) override;
    int LastQuadCount() const override { return lastQuads_; }

    const SdlFrameTimes& lastTimes() const { return times_; }
    /// The renderer's name ("software", "opengl", ...).
    std::string rendererName() const;
    SDL_Window* window() const { return window_; }

private:
    SdlRenderBackend(SDL_Window* window, SDL_Renderer* renderer);
    /// The visible part of a source rectangle: drawing only it skips the blending of
    /// transparent margins.
    struct Trim {
        SDL_Rect box{0, 0, 0, 0};  ///< pixels with alpha > 0; empty when there are none
        bool opaque = false;       ///< every pixel of `box` is opaque
    };
    struct Texture {
        SDL_Texture* texture = nullptr;
        /// The software renderer's copy in the window's own format, drawn without blending
        /// where a frame is opaque: a plain row copy instead of a blend per pixel.
        SDL_Texture* solid = nullptr;
        /// The software renderer's mirror image, so that a frame flipped left to right is a plain
        /// copy too (SDL's software flip goes through a temporary surface per draw).
        SDL_Texture* mirrored = nullptr;
        int width = 0;
        int height = 0;
        bool tried = false;
        std::vector<unsigned char> alpha;                ///< one byte per pixel
        std::unordered_map<std::uint64_t, Trim> trims;  ///< by source rectangle
    };
    /// Screen placement of the current frame.
    struct Viewport {
        Rect view;
        float width = 0.0f;   ///< output pixels
        float height = 0.0f;
        SDL_FPoint ToScreen(Vec2 world) const;
    };
    /// Where the screen lies in the window's drawable, for SDL (from the top-left).
    SDL_Rect ScreenViewport() const;
    Texture* TextureFor(int id);
    static const Trim& TrimOf(Texture& t, const SDL_Rect& src);
    void Draw(const DrawQuad& q, const Viewport& vp);
    void DrawFrame(const DrawQuad& q, Texture& tex, const SDL_FRect& dst);
    void DrawGeometry(const DrawQuad& q, const Texture* tex, const Viewport& vp);
    bool WriteScreenshot(const std::string& path);

    void MakeSolidTwin(Texture& t, const unsigned char* rgba);
    void MakeMirror(Texture& t, const unsigned char* native, Uint32 format);
    SDL_Texture* NewTexture(Uint32 format, int width, int height, const void* pixels, SDL_BlendMode blend);

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    bool software_ = false;
    std::vector<Texture> textures_;  ///< index = atlas id
    std::vector<std::uint32_t> order_;
    std::vector<Vec2> outline_;
    std::vector<SDL_Vertex> vertices_;
    int lastQuads_ = 0;
    SdlFrameTimes times_;
};

}  // namespace tw
