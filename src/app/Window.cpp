// The desktop window host (SDL2 + OpenGL + Dear ImGui).
#include <SDL.h>

#include <cstdio>

#include "headless/Driver.h"
#include "platform/Log.h"
#include "tools_entry.h"

namespace lexi {

int RunWindow(const GameOptions& options, const std::string& script, const std::string& screenshotDir,
              bool fullscreen) {
    (void)script;
    (void)screenshotDir;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "SDL cannot start: %s\n", SDL_GetError());
        return 1;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_Window* window = SDL_CreateWindow("LexiTiles", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                          options.height, flags);
    if (!window) {
        std::fprintf(stderr, "window cannot open: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    Game game(options);
    game.Begin();
    bool running = true;
    Uint64 last = SDL_GetPerformanceCounter();
    double acc = 0;
    const double step = 1.0 / 60.0;
    while (running && !game.engine().QuitRequested()) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev))
            if (ev.type == SDL_QUIT) running = false;
        Uint64 now = SDL_GetPerformanceCounter();
        acc += static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
        last = now;
        while (acc >= step) {
            game.Step(static_cast<float>(step));
            acc -= step;
        }
        SDL_Delay(5);
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace lexi
