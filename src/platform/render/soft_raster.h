#pragma once
// The CPU rasterizer of the offscreen renderer: textured quads under an affine map, drawn
// straight into a 32-bit ARGB image a band of rows at a time. A pixel's value depends only on
// the quads and its own position, never on which band or thread drew it.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace gr::raster {

// One size of a picture: premultiplied ARGB, with one more column and row that repeat the last,
// so that bilinear sampling reads its right and lower neighbours without a bounds check.
struct Level {
    int w = 0, h = 0;
    int stride = 0;  // w + 1
    std::vector<uint32_t> px;
};

// A picture as the rasterizer samples it: its own size first, then halves down to one texel.
// The halves are made the first time a quad draws the picture smaller than it is (on the
// thread that prepares the quads), so a picture never drawn smaller is held once.
struct Picture {
    // Made so far; room for every level is reserved up front, so a level once made stays
    // where it is while smaller ones are added.
    mutable std::vector<Level> levels;
    bool nearest = false;  // sharp texels (the placeholder checker), no smaller levels
    int level_count = 0;   // that there can be
    bool empty() const { return levels.empty(); }
    // Level i (0: the picture's own size), made with those before it when first asked for.
    const Level& level(size_t i) const;
};

// `rgba`: w * h pixels, four bytes each in that order, straight alpha, `pitch` bytes from one
// row to the next (0: w * 4). `mips`: also the smaller levels, for a picture that may be drawn
// smaller than it is.
Picture from_rgba(int w, int h, const uint8_t* rgba, bool nearest, bool mips = true, int pitch = 0);

struct Quad {
    const Picture* picture = nullptr;  // null: a flat colour
    float x[4] = {}, y[4] = {};        // output pixels; a parallelogram, corners in turn
    float u[4] = {}, v[4] = {};        // picture coordinates, 0..1
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

struct Target {
    uint32_t* px = nullptr;
    int w = 0, h = 0;
    int stride = 0;  // pixels from one row to the next
};

// A quad with everything that does not depend on the row worked out once.
struct Prepared {
    int y0 = 0, y1 = 0;  // rows [y0, y1) may hold some of it
    int x0 = 0, x1 = 0;  // and columns [x0, x1)
    // Half-planes a * x + b * y + c >= 0 of the pixel centres inside.
    double ea[4] = {}, eb[4] = {}, ec[4] = {};
    // Texel coordinates of a point of the output as u = ux * x + uy * y + uc (same for v).
    double ux = 0, uy = 0, uc = 0, vx = 0, vy = 0, vc = 0;
    const Level* level = nullptr;  // null: flat colour
    bool nearest = false;
    bool upright = false;  // v is the same along a row
    bool copy = false;     // the level's texels one to one, its top left at pixel (ox, oy)
    int ox = 0, oy = 0;
    uint32_t tint[4] = {};  // multipliers 0..255 of the B, R, G, A lanes
    enum class Tint : uint8_t { none, uniform, full } tint_kind = Tint::none;
    uint32_t flat = 0;  // premultiplied colour of a flat quad
    bool operator==(const Prepared&) const = default;
};

// False when the quad covers no pixel of a w x h output (or is degenerate or not finite).
// `upright_ok`: take the row-constant path for quads that are upright rectangles.
bool prepare(const Quad& q, int w, int h, bool upright_ok, Prepared& out);

// An upright w x h rectangle at pixel (x, y) that shows `level` texel for pixel.
bool prepare_copy(const Level& level, int x, int y, const Quad& tint, int w, int h, Prepared& out);
// The part [u0, u1] x [v0, v1] of the picture (flipped where u1 < u0 or v1 < v0) resampled to
// w x h, as an upright quad of that size would show it.
Level resample(const Picture& p, float u0, float u1, float v0, float v1, int w, int h);

void fill_rows(const Target& t, int y0, int y1, uint32_t argb);
// The quad's pixels in rows [y0, y1), blended over what is there.
void draw_rows(const Target& t, int y0, int y1, const Prepared& p);
// The same within columns [x0, x1) only: each pixel as the whole row would have it.
void fill_rect(const Target& t, int x0, int y0, int x1, int y1, uint32_t argb);
void draw_rows(const Target& t, int y0, int y1, int x0, int x1, const Prepared& p);

}  // namespace gr::raster
