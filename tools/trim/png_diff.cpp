// Compares two screenshots pixel by pixel: gr_png_diff A.png B.png [DIFF.png]
// Prints the pixel count, how many pixels differ at all, how many by more than 8 in some
// channel, and the largest difference; exits 1 when the sizes differ or a file is unreadable.
// DIFF.png, when named, shows each pixel's largest difference, eight times as bright.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4)
        return std::fprintf(stderr, "usage: gr_png_diff A.png B.png [DIFF.png]\n"), 2;
    SDL_Surface* a0 = IMG_Load(argv[1]);
    SDL_Surface* b0 = IMG_Load(argv[2]);
    if (!a0 || !b0) return std::fprintf(stderr, "gr_png_diff: %s\n", IMG_GetError()), 1;
    SDL_Surface* a = SDL_ConvertSurfaceFormat(a0, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* b = SDL_ConvertSurfaceFormat(b0, SDL_PIXELFORMAT_RGBA32, 0);
    if (!a || !b || a->w != b->w || a->h != b->h)
        return std::fprintf(stderr, "gr_png_diff: sizes differ\n"), 1;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, a->w, a->h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return std::fprintf(stderr, "gr_png_diff: %s\n", SDL_GetError()), 1;
    long any = 0, big = 0;
    int most = 0;
    for (int y = 0; y < a->h; ++y) {
        const auto* pa = static_cast<const Uint8*>(a->pixels) + y * a->pitch;
        const auto* pb = static_cast<const Uint8*>(b->pixels) + y * b->pitch;
        for (int x = 0; x < a->w; ++x) {
            int d = 0;
            for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(pa[x * 4 + c] - pb[x * 4 + c]));
            auto* po = static_cast<Uint8*>(out->pixels) + y * out->pitch + x * 4;
            po[0] = po[1] = po[2] = static_cast<Uint8>(std::min(255, d * 8));
            po[3] = 255;
            any += d > 0;
            big += d > 8;
            most = std::max(most, d);
        }
    }
    if (argc == 4 && IMG_SavePNG(out, argv[3]) != 0)
        return std::fprintf(stderr, "gr_png_diff: %s\n", IMG_GetError()), 1;
    std::printf("%s: %d pixels, %ld differ, %ld by more than 8, largest difference %d\n", argv[2],
                a->w * a->h, any, big, most);
    return 0;
}
