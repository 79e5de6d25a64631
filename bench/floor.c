/* The floor for start-up: the least a program of this kind must do before its first picture.
 * Opens an SDL2 window and renderer with the flags the engine's window uses and an OpenAL
 * device and context, clears one frame and presents it, and prints the milliseconds from
 * process start (as measured from main) to that present: "floor first present N ms". */
#include <AL/al.h>
#include <AL/alc.h>
#include <SDL.h>
#include <stdio.h>
#include <time.h>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    const double start = now_ms();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        fprintf(stderr, "floor: no display (%s)\n", SDL_GetError());
        return 3;
    }
    SDL_Window* w = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     1280, 720, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w) return fprintf(stderr, "floor: no window (%s)\n", SDL_GetError()), 3;
    SDL_Renderer* r =
        SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    if (!r) return fprintf(stderr, "floor: no renderer (%s)\n", SDL_GetError()), 3;
    ALCdevice* dev = alcOpenDevice(NULL);
    ALCcontext* ctx = dev ? alcCreateContext(dev, NULL) : NULL;
    if (ctx) alcMakeContextCurrent(ctx);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    printf("floor first present %.0f ms\n", now_ms() - start);
    fflush(stdout);
    if (ctx) {
        alcMakeContextCurrent(NULL);
        alcDestroyContext(ctx);
    }
    if (dev) alcCloseDevice(dev);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
