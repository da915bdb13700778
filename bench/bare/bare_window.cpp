// The yardstick for start-up: the least an SDL program does to show a frame. It opens a window as
// the game does (same size, flags and renderer choice), clears it to the sky's colour, presents
// once and quits. It links SDL alone. startup_bench runs it next to the game.
#include <SDL.h>

#include <cstdlib>

#include <unistd.h>

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 2;
    SDL_Window* window = SDL_CreateWindow("Tapway", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 640,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return 2;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return 2;
    SDL_SetRenderDrawColor(renderer, 115, 184, 242, 255);
    SDL_RenderClear(renderer);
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
