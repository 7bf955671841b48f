// The floor for the game's window figures: a bare SDL2 program that opens a 720x1280 window with
// an accelerated renderer (software with the dummy driver), presents one frame, prints "ready",
// and then either exits or, with --idle, waits on events until it is closed or sent SIGTERM;
// --blink does the same but shows a caret blinking every half second (a whole frame each time);
// --blink-copy shows each blink as a window-sized texture copied onto the window, as a program
// that keeps its last frame in a texture does.
// scripts/bench-window runs it beside the game.
#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstring>

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }
}  // namespace

int main(int argc, char** argv) {
  const bool copy = argc > 1 && std::strcmp(argv[1], "--blink-copy") == 0;
  const bool blink = copy || (argc > 1 && std::strcmp(argv[1], "--blink") == 0);
  const bool idle = blink || (argc > 1 && std::strcmp(argv[1], "--idle") == 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 720, 1280, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  // The dummy driver has no accelerated renderer; the game falls back the same way.
  if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    std::fprintf(stderr, "floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Texture* kept =
      copy ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 720, 1280) : nullptr;
  if (kept) {
    SDL_SetTextureBlendMode(kept, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(kept, SDL_ScaleModeNearest);
  }
  SDL_SetRenderDrawColor(renderer, 40, 60, 90, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  std::printf("ready\n");
  std::fflush(stdout);
  if (idle) {
    std::signal(SIGTERM, OnSignal);
    SDL_Event e;
    bool on = true;
    Uint32 next = SDL_GetTicks() + 500;
    while (!g_stop) {
      const Uint32 now = SDL_GetTicks();
      const int wait = blink ? static_cast<int>(next > now ? next - now : 0) : 1000;
      if (SDL_WaitEventTimeout(&e, wait) && e.type == SDL_QUIT) break;
      if (blink && SDL_GetTicks() >= next) {
        next += 500;
        on = !on;
        if (kept) SDL_SetRenderTarget(renderer, kept);
        SDL_SetRenderDrawColor(renderer, 40, 60, 90, 255);
        SDL_RenderClear(renderer);
        const SDL_Rect caret{300, 600, 4, 50};
        SDL_SetRenderDrawColor(renderer, on ? 20 : 40, on ? 20 : 60, on ? 20 : 90, 255);
        SDL_RenderFillRect(renderer, &caret);
        if (kept) {
          SDL_SetRenderTarget(renderer, nullptr);
          SDL_RenderCopy(renderer, kept, nullptr, nullptr);
        }
        SDL_RenderPresent(renderer);
      }
    }
  }
  if (kept) SDL_DestroyTexture(kept);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
