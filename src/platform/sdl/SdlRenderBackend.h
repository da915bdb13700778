#pragma once
// Draws a DrawList with SDL_Renderer: world quads through the camera's view, then UI quads,
// skipping what is outside the view. Textures are the atlas images, loaded on first use.
#include <SDL.h>

#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sdl/BlitList.h"
#include "platform/sdl/FrameShape.h"
#include "platform/sdl/ImageLoader.h"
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
    bool DrawsImages() const override { return true; }
    void Prepare(const std::vector<int>& atlasIds) override;
    void DecodeAhead(const std::vector<int>& atlasIds) override;
    void Release(const std::vector<int>& atlasIds) override;

    /// Whether the atlas's texture is made and kept (for the tests of Release).
    bool HoldsTexture(int id) const { return TextureTried(id) && textures_[static_cast<std::size_t>(id)].texture; }
    /// The pixels kept in textures: the atlases' and their strips' and twins'.
    std::size_t HeldBytes() const;

    const SdlFrameTimes& lastTimes() const { return times_; }
    /// The renderer's name ("software", "opengl", ...).
    std::string rendererName() const;
    SDL_Window* window() const { return window_; }
    /// For tests: every frame drawn in bands of this many rows from the next Present on; 0, the
    /// default: only a frame too large for the cache, in bands sized by the window's width.
    void SetBandRows(int rows) { forcedBandRows_ = rows; }

private:
    SdlRenderBackend(SDL_Window* window, SDL_Renderer* renderer);
    /// A frame copied flipped, stretched to the size it is drawn at, or into the window's own
    /// format for opaque frames: made on first use, for the software renderer only, where each
    /// of these saves a temporary surface or a blend per pixel at every draw.
    struct Twin {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;  ///< as drawn
        /// The texture's rows: `height`, or for a frame stretched taller only the frame's own rows
        /// (stretched sideways), drawn row y being texture row steps.RowOf(y) as SDL steps: a row
        /// drawn twice is then read from memory once, and the twin takes fewer bytes.
        int rows = 0;
        RowSteps steps;
        bool solid = false;  ///< in the window's format, copied without blending
        /// Drawn rows [bandFrom, height) are opaque and kept again in the window's format, copied
        /// rather than blended (a hill's body under its edge), from the texture's row bandRow on.
        SDL_Texture* band = nullptr;
        int bandFrom = 0;
        int bandRow = 0;
        std::vector<PixelBox> pieces;  ///< where drawn rows [0, bandFrom) show anything; empty: all of them
        bool Stepped() const { return rows != height; }
    };
    /// One atlas image in one texture, in the renderer's format. The software renderer's are
    /// streaming textures, so their pixels stay readable for frame shapes and twins. A large frame
    /// of one colour a row (a sky) with rows of its own is kept as a narrow strip instead, and the
    /// texture holds only the rows the other frames need.
    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        int top = 0;     ///< the image's first row in the texture
        int bottom = 0;  ///< the row after its last
        bool tried = false;
        bool whole = false;  ///< keeps every row (a rectangle asked for rows it had left out)
        int id = -1;
        std::unordered_map<std::uint64_t, Twin> strips;  ///< by frame
        std::unordered_map<std::uint64_t, std::vector<PixelBox>> pieces;  ///< of large blended rectangles
        std::unordered_map<std::uint64_t, FrameShape> shapes;  ///< by source rectangle
        std::map<std::pair<std::uint64_t, std::uint64_t>, Twin> twins;  ///< by frame, and size and kind
    };
    /// Screen placement of the current frame.
    struct Viewport {
        Rect view;
        float width = 0.0f;   ///< output pixels
        float height = 0.0f;
        SDL_FPoint ToScreen(Vec2 world) const;
        /// The quad's rectangle on screen as it is drawn: whole pixels unless turned.
        SDL_FRect Place(const DrawQuad& q) const;
    };
    /// Where the screen lies in the window's drawable, for SDL (from the top-left).
    SDL_Rect ScreenViewport() const;
    Texture* TextureFor(int id);
    void Draw(const DrawQuad& q, const Viewport& vp);
    void DrawFrame(const DrawQuad& q, Texture& tex, const SDL_FRect& dst);
    void DrawGeometry(const DrawQuad& q, const Texture* tex, const Viewport& vp);
    bool WriteScreenshot(const std::string& path);

    // Atlas textures and their twins (SdlAtlasTextures.cpp).
    const FrameShape& ShapeFor(Texture& t, const SDL_Rect& src);
    /// Fills the texture from the decoded image: rows [top, bottom) of it, strips for the rest.
    bool MakeTexture(Texture& t, LoadedImage& loaded, const std::string& path);
    /// Destroys the texture and its strips and twins, and takes their bytes off twinBytes_.
    void FreeTexture(Texture& t);
    /// Makes the texture hold the whole image again, for a source rectangle in rows it left out.
    bool Uncrop(Texture& t, int id);
    void DrawSoftware(const DrawQuad& q, Texture& tex, const FrameShape& shape, const SDL_Rect& to);
    void DrawRowConstant(Texture& tex, const FrameShape& shape, const SDL_Rect& to, SDL_Color c);
    bool DrawUniformTiles(Texture& tex, const FrameShape& shape, const SDL_Rect& to, SDL_Color c);
    bool CrossesScreenEdge(const SDL_Rect& to) const;
    /// `ownRows`: a twin stretched taller may keep only the frame's own rows (Twin::rows), for a
    /// twin drawn whole by BlitTwin without a colour or alpha mod on a frame CanBlit.
    const Twin* TwinOf(Texture& tex, const PixelBox& box, bool flipX, bool flipY, int width, int height, bool solid,
                       bool ownRows = false);
    /// A twin made from another texture's rectangle (a strip), kept with the atlas's twins.
    const Twin* TwinFrom(Texture& tex, SDL_Texture* source, const SDL_Rect& from, const PixelBox& box, bool flipX,
                         bool flipY, int width, int height, bool solid, bool ownRows = false);
    void Blit(SDL_Texture* texture, SDL_BlendMode blend, SDL_Color c, const SDL_Rect& from, const SDL_Rect& to);
    /// Blit's copy done on the window's pixels when SDL's blitter for it can be matched; false: left to SDL.
    bool BlitDirectly(SDL_Texture* texture, SDL_BlendMode blend, SDL_Color c, const SDL_Rect& from, const SDL_Rect& to);
    /// A solid twin of one colour a row copied over `to` (of its height), as its first column
    /// repeated, in a banded frame; false: left to Blit.
    bool RepeatDirectly(const Twin& twin, SDL_Color c, const SDL_Rect& to);
    /// A twin at its own size: blended, or copied where it is opaque.
    void BlitTwin(const Twin& twin, SDL_Color c, const SDL_Rect& to);
    /// The drawn rectangle `part` of a twin placed at `to`, from its texture or band (`texture`,
    /// whose first row is the twin's texture row `firstRow`).
    void BlitTwinPart(const Twin& twin, SDL_Texture* texture, int firstRow, SDL_BlendMode blend, SDL_Color c,
                      const SDL_Rect& part, const SDL_Rect& to);
    /// Our own copy or blend onto `to` from the texture's column fromX, row y of `to` from the
    /// texture's row rows.RowOf(y); only on a frame CanBlit, from a streaming texture of the
    /// window's format (copy) or ARGB8888 (blend).
    void BlitRowsDirectly(SDL_Texture* texture, bool copy, int fromX, RowSteps rows, const SDL_Rect& to);
    /// A streaming texture's pixels, locked to queue our own blits from them.
    bool LockForBlits(SDL_Texture* texture, PixelRows& pixels);
    /// Unlocks it, and draws what is queued at once unless the frame is drawn in bands.
    void UnlockForBlits(SDL_Texture* texture);
    /// The visible pieces of a large blended rectangle of the image, relative to its corner;
    /// empty for a small one (drawn whole).
    const std::vector<PixelBox>& PiecesOf(Texture& tex, const PixelBox& area);
    /// A blended rectangle (`area`, in the texture) drawn as its pieces, or whole without any.
    void BlitPieces(SDL_Texture* texture, const std::vector<PixelBox>& pieces, const SDL_Rect& area, SDL_Color c,
                    const SDL_Rect& to);
    /// Makes the texture of an image the worker has finished, one a frame, so that none waits
    /// for the frame that first draws it.
    void AdoptOnePrefetched();
    /// Whether the quad is opaque over the whole view (a backdrop, a faded-out screen).
    bool CoversView(const DrawQuad& q, const Viewport& vp);
    /// Rows and columns of the screen that the quad paints opaque for sure (a hill's body, a solid
    /// frame); false when it has none.
    bool OpaqueArea(const DrawQuad& q, const Viewport& vp, SDL_Rect& area);
    /// covers_ for the sorted quads from `first`: what the quads after each cover of the view's bottom.
    void FindCovers(const DrawList& list, std::size_t first, const Viewport& vp);
    void FillRect(const SDL_FRect& rect, SDL_Color c);
    bool BlendFillDirectly(const SDL_FRect& rect, SDL_Color c);
    /// Starts the frame's list of our own blits on the window's pixels, when it has the format
    /// they write, and picks the rows of its bands.
    void BeginBlits();
    /// Runs our own blits kept so far (band by band); called before SDL draws anything itself, so
    /// that what it draws lands over them, and before a texture they read from is destroyed.
    void RunBlits();
    /// Whether our own blits can be drawn this frame (the window's pixels are XRGB).
    bool CanBlit() const { return blitsReady_; }
    /// A rectangle of the screen in the window's pixels: `placed` with the viewport's offset,
    /// `shown` the part of it inside both the viewport and the window.
    struct WindowPlace {
        SDL_Rect view{};
        SDL_Rect placed{};
        SDL_Rect shown{};
    };
    /// False when none of `to` is inside the viewport and the window.
    bool PlaceOnWindow(const SDL_Surface& surface, const SDL_Rect& to, WindowPlace& place) const;
    /// Leaves out of `shown` the rows that later quads paint over, opaque; false when none is left.
    bool LeaveOutCovered(WindowPlace& place) const;
    /// Gives an atlas's image and frames to the worker; false when the id names no image.
    static bool PrefetchImage(int id);
    /// Whether the atlas's texture was made (or tried and failed).
    bool TextureTried(int id) const {
        return id >= 0 && static_cast<std::size_t>(id) < textures_.size() && textures_[static_cast<std::size_t>(id)].tried;
    }
    /// Gives the worker each atlas not made, not yet in `asked` and known, adding it to `asked`.
    void AskAhead(const std::vector<int>& atlasIds, std::vector<int>& asked);

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    bool software_ = false;
    std::vector<Texture> textures_;  ///< index = atlas id
    std::vector<int> prefetched_;    ///< atlas ids given to the worker and not yet made textures
    std::vector<int> decodedAhead_;  ///< atlas ids given to the worker, made textures when drawn
    std::size_t twinBytes_ = 0;
    bool artMatchesScreen_ = true;  ///< the art set's pixels per world unit are the screen's
    Uint32 windowFormat_ = SDL_PIXELFORMAT_UNKNOWN;
    std::vector<std::uint32_t> order_;
    std::vector<Vec2> outline_;
    std::vector<SDL_Vertex> vertices_;
    /// For each sorted quad, the screen row from which the quads after it paint every pixel to the
    /// view's bottom, opaque (INT_MAX: none); unscaled copies and blends stop there.
    std::vector<int> covers_;
    std::vector<std::pair<int, int>> spans_;  ///< a run's opaque columns, [from, to)
    int coveredFrom_ = INT_MAX;  ///< covers_ of the quad being drawn
    BlitList blits_;
    bool blitsReady_ = false;
    int bandRows_ = INT_MAX;  ///< INT_MAX: each blit drawn at once, not kept for bands
    int forcedBandRows_ = 0;
    int lastQuads_ = 0;
    SdlFrameTimes times_;
};

}  // namespace tw
