// Trims an exported picture to its content: gr_trim IN.png OUT.png OUT.trim [SHRINK]
// The PNG is cut down to the smallest rectangle holding every pixel that is not fully
// transparent, with a margin of transparent pixels kept around it so that filtering at its edges
// samples what the full canvas had there. OUT.trim records where the rectangle sits on the
// canvas, one line: "canvas W H area X Y W H" (pixels, from the top-left). The engine reads it
// where it loads the picture, so the picture is drawn exactly where the full canvas put it.
// SHRINK (2, 4, 8 or 16), for pictures that are soft all over such as blurred backdrops: the
// kept rectangle is stored SHRINK times smaller along each side, every pixel the mean of the
// SHRINKxSHRINK canvas pixels it stands for, and the line ends in "shrink SHRINK"; the engine
// stretches it back over the same rectangle.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kMargin = 2;
// The kept rectangle starts and ends on multiples of this many pixels of the canvas, so that
// the smaller copies a renderer makes by halving (mipmaps) group the same canvas pixels as those
// of the full canvas would.
constexpr int kAlign = 16;

int fail(const std::string& what) {
    std::fprintf(stderr, "gr_trim: %s\n", what.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) return fail("usage: gr_trim IN.png OUT.png OUT.trim [SHRINK]");
    const std::string in = argv[1], out = argv[2], side = argv[3];
    const int shrink = argc == 5 ? std::atoi(argv[4]) : 1;
    // A power of two up to the alignment, so that the rectangle's left and top edges fall on
    // whole stored pixels.
    if (shrink < 1 || shrink > kAlign || kAlign % shrink != 0)
        return fail(std::string("bad SHRINK '") + argv[4] + "' (want 2, 4, 8 or 16)");
    SDL_Surface* loaded = IMG_Load(in.c_str());
    if (!loaded) return fail("cannot read '" + in + "': " + IMG_GetError());
    SDL_Surface* src = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!src) return fail("cannot convert '" + in + "': " + SDL_GetError());
    const int w = src->w, h = src->h;
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        const auto* row = static_cast<const Uint8*>(src->pixels) + y * src->pitch;
        for (int x = 0; x < w; ++x)
            if (row[x * 4 + 3] != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    }
    SDL_Rect area{0, 0, 1, 1};  // nothing to show: one transparent pixel
    if (x1 >= 0) {
        auto down = [](int v) { return std::max(0, v / kAlign * kAlign); };
        auto up = [](int v, int limit) {
            return std::min(limit, (v + kAlign - 1) / kAlign * kAlign);
        };
        area.x = down(x0 - kMargin);
        area.y = down(y0 - kMargin);
        area.w = up(x1 + 1 + kMargin, w) - area.x;
        area.h = up(y1 + 1 + kMargin, h) - area.y;
    }
    SDL_Surface* cut =
        SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!cut) return fail(std::string("cannot make a surface: ") + SDL_GetError());
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
    if (x1 >= 0) {
        SDL_Rect to{0, 0, area.w, area.h};
        SDL_BlitSurface(src, &area, cut, &to);
    } else {
        SDL_FillRect(cut, nullptr, 0);
    }
    SDL_FreeSurface(src);
    if (shrink > 1) {
        if (area.w % shrink != 0 || area.h % shrink != 0) {
            SDL_FreeSurface(cut);
            return fail("'" + in + "': kept area " + std::to_string(area.w) + "x" +
                        std::to_string(area.h) + " is not a multiple of " + std::to_string(shrink));
        }
        SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, area.w / shrink, area.h / shrink, 32,
                                                            SDL_PIXELFORMAT_RGBA32);
        if (!small) {
            SDL_FreeSurface(cut);
            return fail(std::string("cannot make a surface: ") + SDL_GetError());
        }
        // The mean is taken of colours weighted by their opacity, so that transparent pixels
        // lend no colour to their neighbours.
        const int n = shrink * shrink;
        for (int y = 0; y < small->h; ++y) {
            auto* to = static_cast<Uint8*>(small->pixels) + y * small->pitch;
            for (int x = 0; x < small->w; ++x) {
                long sum[4] = {0, 0, 0, 0};
                for (int dy = 0; dy < shrink; ++dy) {
                    const auto* row = static_cast<const Uint8*>(cut->pixels) +
                                      (y * shrink + dy) * cut->pitch + x * shrink * 4;
                    for (int dx = 0; dx < shrink; ++dx) {
                        const Uint8* p = row + dx * 4;
                        for (int c = 0; c < 3; ++c) sum[c] += p[c] * p[3];
                        sum[3] += p[3];
                    }
                }
                for (int c = 0; c < 3; ++c)
                    to[x * 4 + c] = static_cast<Uint8>(sum[3] ? (sum[c] + sum[3] / 2) / sum[3] : 0);
                to[x * 4 + 3] = static_cast<Uint8>((sum[3] + n / 2) / n);
            }
        }
        SDL_FreeSurface(cut);
        cut = small;
    }
    if (IMG_SavePNG(cut, out.c_str()) != 0)
        return fail("cannot write '" + out + "': " + IMG_GetError());
    SDL_FreeSurface(cut);
    std::FILE* f = std::fopen(side.c_str(), "w");
    if (!f) return fail("cannot write '" + side + "'");
    std::fprintf(f, "canvas %d %d area %d %d %d %d", w, h, area.x, area.y, area.w, area.h);
    if (shrink > 1) std::fprintf(f, " shrink %d", shrink);
    std::fputc('\n', f);
    return std::fclose(f) == 0 ? 0 : fail("cannot write '" + side + "'");
}
