// The yardstick for start-up: the least an SDL program does to show a frame. It opens a window as
// the game does (same size and flags; SDL's own choice of renderer), clears it to the sky's colour,
// presents once and quits. It links SDL alone. startup_bench runs it next to the game.
// With --textured it also draws one small blended texture, as every frame of the game does: what
// that first textured draw costs (the driver compiling its shaders) is then apart from the game's.
// With --framebuffer it draws with SDL's software renderer straight into the window's own image,
// never starting GL: what the game does where it finds no graphics card.
#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include <unistd.h>

namespace {

void DrawOneTexturedQuad(SDL_Renderer* renderer) {
    constexpr int SIDE = 64;
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, SIDE, SIDE);
    if (!texture) return;
    std::vector<Uint32> pixels(SIDE * SIDE, 0x80ffffffu);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), SIDE * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    const SDL_Rect to{16, 16, SIDE, SIDE};
    SDL_RenderCopy(renderer, texture, nullptr, &to);
}

}  // namespace

int main(int argc, char** argv) {
    bool textured = false, framebuffer = false;
    for (int i = 1; i < argc; ++i) {
        textured = textured || std::strcmp(argv[i], "--textured") == 0;
        framebuffer = framebuffer || std::strcmp(argv[i], "--framebuffer") == 0;
    }
    if (framebuffer) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 2;
    SDL_Window* window = SDL_CreateWindow("Tapway", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 640,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return 2;
    SDL_Renderer* renderer =
        framebuffer ? nullptr : SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return 2;
    SDL_SetRenderDrawColor(renderer, 115, 184, 242, 255);
    SDL_RenderClear(renderer);
    if (textured) DrawOneTexturedQuad(renderer);
    SDL_RenderPresent(renderer);
    // The same signal the game gives after its first frame (see platform/sdl/FirstFrame.h).
    if (const char* fd = std::getenv("TAPWAY_FIRST_FRAME_FD")) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = write(std::atoi(fd), &byte, 1);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
