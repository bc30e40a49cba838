/*
 * Paints the frames of a sprite from its recipe as RGBA pixels. Sprite_PaintFrames looks the shape
 * up in a table of painters, then gives each frame a cleared canvas and dice restarted from the
 * recipe's seed, so what is drawn from them stays put while the frame number changes the pose.
 * Many painters layer flat shapes from back to front, since a later pixel replaces an earlier one;
 * others paste pictures that are loaded, cut or composed elsewhere. Creature sheets keep their
 * body in a cache, renewed at frame 0 or when the sprite's name changes.
 */
#include "sprite_painter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "creature_sheet.h"
#include "interface_painter.h"
#include "painted_body.h"
#include "picture_compose.h"
#include "picture_file.h"
#include "scenery_cutter.h"
#include "seeded_dice.h"
#include "terrain_cutter.h"

namespace datafile {
namespace {

// Pixels are stored in rows from the top, four bytes each in the order red, green, blue, alpha.
// They start as zeros, so whatever no painter touches stays transparent.
class Canvas {
public:
    Canvas(int32_t width, int32_t height) : w(width), h(height), m_pixels(static_cast<size_t>(width) * height * 4) {}

    const int32_t w, h;

    void Set(int32_t x, int32_t y, uint32_t rgb, uint8_t alpha = 255) {
        // Painters may reach past the edges, as tails and wings do; the part outside is dropped
        // here.
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        uint8_t* p = &m_pixels[(static_cast<size_t>(y) * w + x) * 4];
        p[0] = static_cast<uint8_t>(rgb >> 16);
        p[1] = static_cast<uint8_t>(rgb >> 8);
        p[2] = static_cast<uint8_t>(rgb);
        // The pixel is replaced, not blended: a half-transparent colour drawn over a solid one
        // leaves a half-transparent pixel.
        p[3] = alpha;
    }
    // Every pixel whose centre passes the test.
    void Fill(const std::function<bool(float x, float y)>& inside, uint32_t rgb, uint8_t alpha = 255) {
        // Tests the whole canvas for each shape, so the cost grows with the canvas size and not
        // with the shape's.
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                if (inside(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)) Set(x, y, rgb, alpha);
            }
        }
    }
    void Ellipse(float cx, float cy, float rx, float ry, uint32_t rgb) {
        Fill([=](float x, float y) { return Square((x - cx) / rx) + Square((y - cy) / ry) <= 1.0f; }, rgb);
    }
    void Rect(float left, float top, float right, float bottom, uint32_t rgb) {
        // Left and top edges belong to the rectangle, right and bottom do not, so two that share
        // an edge neither overlap nor leave a gap.
        Fill([=](float x, float y) { return x >= left && x < right && y >= top && y < bottom; }, rgb);
    }
    // A thick line with round ends.
    void Line(float x0, float y0, float x1, float y1, float thickness, uint32_t rgb) {
        // This is the squared length. Its lower bound avoids a division by zero when both ends
        // coincide, in which case the line becomes a dot.
        const float dx = x1 - x0, dy = y1 - y0, length = std::max(dx * dx + dy * dy, 1e-6f);
        Fill(
            [=](float x, float y) {
                // The nearest point on the segment, as a share of its length. Clamping it to the
                // ends is what makes them round.
                const float t = std::clamp(((x - x0) * dx + (y - y0) * dy) / length, 0.0f, 1.0f);
                return Square(x - (x0 + t * dx)) + Square(y - (y0 + t * dy)) <= Square(thickness / 2);
            },
            rgb);
    }
    // Moves the pixels out, so the canvas must not be drawn on afterwards.
    std::vector<uint8_t> Take() { return std::move(m_pixels); }

    static float Square(float v) { return v * v; }

private:
    std::vector<uint8_t> m_pixels;
};

// A recipe may name fewer colours than its painter uses. The missing ones fall back to greys by
// index: colour 5 becomes the second grey.
uint32_t Colour(const SpriteRecipe& r, size_t i) {
    static const uint32_t greys[] = {0x808080, 0xC0C0C0, 0x202020, 0x404040};
    return i < r.colours.size() ? r.colours[i] : greys[i % 4];
}

uint32_t Shade(uint32_t rgb, float factor) {
    uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        // Each channel is scaled on its own and capped: C0 (192) by 1.2 gives 230, while anything
        // above 255 stays at 255. Factors below 1 darken.
        const float channel = static_cast<float>((rgb >> shift) & 0xFF) * factor;
        out |= static_cast<uint32_t>(std::clamp(channel, 0.0f, 255.0f)) << shift;
    }
    return out;
}

using Painter = void (*)(Canvas&, const SpriteRecipe&, int32_t frame, SeededDice& build);

void Plain(Canvas& c, const SpriteRecipe& r, int32_t, SeededDice&) {
    c.Rect(0, 0, static_cast<float>(c.w), static_cast<float>(c.h), Colour(r, 0));
    // A second colour in the recipe is what asks for a border.
    if (r.colours.size() < 2) return;
    // A sixteenth of the shorter side, at least one pixel: 64 by 32 gives a border of 2.
    const float b = std::max(1.0f, static_cast<float>(std::min(c.w, c.h)) / 16);
    c.Fill([&](float x, float y) { return x < b || y < b || x > c.w - b || y > c.h - b; }, Colour(r, 1));
}

// Frames come in pairs of a pose: rest, move, sleep, attack, up, down for the unit sheets.
void Critter(Canvas& c, const SpriteRecipe& r, int32_t frame, SeededDice& build) {
    const float W = static_cast<float>(c.w), H = static_cast<float>(c.h);
    // The proportions are drawn before anything depends on the frame, and the dice restart for
    // each frame, so the animal keeps its build throughout the sheet. Adding a draw in between
    // would reshape the animals of existing recipes.
    const float bodyLength = build.Between(0.45f, 0.62f), bodyHeight = build.Between(0.22f, 0.34f);
    const float headSize = build.Between(0.13f, 0.2f), ear = build.Between(0.05f, 0.16f);
    const float tail = build.Between(0.05f, 0.3f), legLength = build.Between(0.12f, 0.26f);
    // Frames 6 and 7 give pose 3, the attack. From frame 12 on the poses repeat.
    const int32_t pose = (frame / 2) % 6;
    const bool sleeping = pose == 2, attacking = pose == 3;
    // The two frames of a moving pose swing the legs opposite ways; in the rest, sleep and attack
    // poses the step is zero.
    const float step = (frame % 2 == 0 ? 1.0f : -1.0f) * (pose == 1 || pose >= 4 ? 0.06f : 0.0f);
    const float lie = sleeping ? legLength * 0.8f : 0.0f;
    // Leg length and half the body height are taken off 0.92, so the feet stand at 92% of the
    // canvas height whatever the build. Sleeping lowers the body by most of the leg length.
    const float cx = W * 0.46f, cy = H * (0.92f - legLength - bodyHeight / 2) + lie * H;
    const float rx = W * bodyLength / 2, ry = H * bodyHeight / 2;
    const uint32_t body = Colour(r, 0), belly = Colour(r, 1), eye = Colour(r, 2);
    // Legs come first so that the body covers their upper ends. A sleeping animal lies on them and
    // shows none.
    if (!sleeping) {
        for (float side : {-0.7f, 0.7f}) {
            const float x = cx + side * rx * 0.8f;
            // The hind and front leg swing in opposite directions, which closes or opens the
            // stride.
            const float swing = (side < 0 ? step : -step) * W;
            c.Line(x, cy, x + swing, cy + ry + legLength * H, std::max(2.0f, W * 0.08f), Shade(body, 0.75f));
        }
    }
    c.Line(cx - rx, cy - ry * 0.3f, cx - rx - tail * W, cy - ry * (0.3f + tail * 2), std::max(2.0f, W * 0.06f),
           body);
    c.Ellipse(cx, cy, rx, ry, body);
    c.Ellipse(cx + rx * 0.1f, cy + ry * 0.45f, rx * 0.7f, ry * 0.45f, belly);
    // An attack pushes the head forward, and sleep brings it down almost level with the body.
    const float hx = cx + rx * (attacking ? 1.05f : 0.9f), hy = cy - ry * (sleeping ? 0.1f : 0.8f);
    const float hr = headSize * W;
    c.Line(hx - hr * 0.2f, hy - hr * 0.6f, hx - hr * 0.5f, hy - hr * 0.6f - ear * H, std::max(2.0f, hr * 0.6f),
           Shade(body, 0.8f));
    c.Ellipse(hx, hy, hr, hr * 0.85f, body);
    c.Ellipse(hx + hr * 0.75f, hy + hr * 0.2f, hr * 0.45f, hr * 0.35f, belly);
    // A flat bar stands for a closed eye.
    if (sleeping) {
        c.Rect(hx + hr * 0.1f, hy - hr * 0.2f, hx + hr * 0.6f, hy - hr * 0.05f, eye);
    } else {
        c.Ellipse(hx + hr * 0.35f, hy - hr * 0.25f, std::max(1.0f, hr * 0.18f), std::max(1.0f, hr * 0.18f), eye);
    }
}

void Bird(Canvas& c, const SpriteRecipe& r, int32_t frame, SeededDice& build) {
    const float W = static_cast<float>(c.w), H = static_cast<float>(c.h);
    // Frame 0 gives a flap of 0, with both wings level; later frames move by 1.6 radians each, so
    // wings rise and fall.
    const float span = build.Between(0.35f, 0.5f), flap = std::sin(static_cast<float>(frame) * 1.6f);
    const float cx = W * 0.5f, cy = H * 0.55f;
    // One wing is drawn before the body and the other after it, which puts one behind and one in
    // front.
    c.Line(cx, cy, cx - W * span * 0.6f, cy - H * 0.35f * flap, std::max(2.0f, H * 0.12f), Colour(r, 1));
    c.Ellipse(cx, cy, W * 0.26f, H * 0.16f, Colour(r, 0));
    c.Ellipse(cx + W * 0.24f, cy - H * 0.1f, W * 0.11f, H * 0.11f, Colour(r, 0));
    c.Line(cx + W * 0.32f, cy - H * 0.08f, cx + W * 0.45f, cy - H * 0.04f, std::max(1.0f, H * 0.06f), Colour(r, 2));
    c.Line(cx, cy, cx + W * span * 0.5f, cy - H * 0.3f * flap, std::max(2.0f, H * 0.1f), Shade(Colour(r, 1), 1.2f));
}

void Plant(Canvas& c, const SpriteRecipe& r, int32_t frame, SeededDice& build) {
    const float W = static_cast<float>(c.w), H = static_cast<float>(c.h);
    // Growth runs 0.55, 0.70, 0.85 and 1.0 over the first four frames, then stays full.
    const float growth = std::min(1.0f, 0.55f + 0.15f * static_cast<float>(frame));
    const float top = H * (1.0f - 0.8f * growth), lean = build.Between(-0.1f, 0.1f) * W;
    c.Line(W * 0.5f, H, W * 0.5f + lean, top, std::max(2.0f, W * 0.08f), Colour(r, 0));
    // The draw is below 1, so this gives 2, 3 or 4 leaves.
    const int32_t leaves = 2 + static_cast<int32_t>(build.Next() * 3);
    for (int32_t i = 0; i < leaves; ++i) {
        // Leaves sit at a share of the current stem height, so they climb as the plant grows.
        const float y = H - (H - top) * (0.3f + 0.5f * static_cast<float>(i) / leaves);
        const float side = i % 2 == 0 ? 1.0f : -1.0f;
        c.Ellipse(W * 0.5f + side * W * 0.16f, y, W * 0.15f, H * 0.06f, Shade(Colour(r, 0), 1.2f));
    }
    c.Ellipse(W * 0.5f + lean, top, W * 0.22f * growth, H * 0.18f * growth, Colour(r, 1));
}

void Fruit(Canvas& c, const SpriteRecipe& r, int32_t frame, SeededDice& build) {
    const float W = static_cast<float>(c.w), H = static_cast<float>(c.h);
    c.Ellipse(W * 0.5f, H * 0.6f, W * 0.45f, H * 0.38f, Colour(r, 0));
    c.Ellipse(W * 0.4f, H * 0.5f, W * 0.2f, H * 0.15f, Shade(Colour(r, 0), 1.2f));
    // Frames 0 to 3 show 6, 4, 1 and 0 spots; beyond that the count is negative and the loop does
    // not run. The dice restart for each frame, so the spots that remain keep their places.
    const int32_t count = frame == 2 ? 1 : 6 - 2 * frame;
    for (int32_t i = 0; i < count; ++i) {
        c.Ellipse(W * build.Between(0.2f, 0.8f), H * build.Between(0.35f, 0.85f), W * 0.08f, H * 0.08f,
                  Colour(r, 1));
    }
}

void Pond(Canvas& c, const SpriteRecipe& r, int32_t, SeededDice&) {
    const float W = static_cast<float>(c.w), H = static_cast<float>(c.h);
    // The larger ellipse shows only as a rim once the smaller one is laid over it.
    c.Ellipse(W * 0.5f, H * 0.6f, W * 0.48f, H * 0.36f, Colour(r, 1));
    c.Ellipse(W * 0.5f, H * 0.6f, W * 0.42f, H * 0.3f, Colour(r, 0));
    c.Ellipse(W * 0.38f, H * 0.52f, W * 0.12f, H * 0.05f, Shade(Colour(r, 0), 1.4f));
}

void Egg(Canvas& c, const SpriteRecipe& r, int32_t frame, SeededDice& build) {
    const float W = static_cast<float>(c.w), H = static_cast<float>(c.h);
    c.Ellipse(W * 0.5f, H * 0.6f, W * 0.3f, H * 0.36f, Colour(r, 0));
    for (int32_t i = 0; i < 4; ++i) {
        c.Ellipse(W * build.Between(0.35f, 0.65f), H * build.Between(0.4f, 0.8f), W * 0.05f, H * 0.05f,
                  Colour(r, 1));
    }
    // Odd frames add a dark, slightly tilted line across the egg, over the spots.
    if (frame % 2 == 1) c.Line(W * 0.25f, H * 0.5f, W * 0.75f, H * 0.45f, 1.5f, Shade(Colour(r, 0), 0.5f));
}

void Block(Canvas& c, const SpriteRecipe& r, int32_t frame, SeededDice&) {
    c.Rect(0, 0, static_cast<float>(c.w), static_cast<float>(c.h), Colour(r, 0));
    c.Rect(0, 0, static_cast<float>(c.w), std::max(2.0f, static_cast<float>(c.h) / 8), Colour(r, 1));
    // A generator of its own, mixed with the frame number, gives each frame other speckles; the
    // shared dice would repeat them.
    SeededDice speckles(r.seed * 31u + static_cast<uint32_t>(frame));
    // One speckle per 40 pixels of area: a block of 32 by 32 gets 25.
    const int32_t count = c.w * c.h / 40;
    for (int32_t i = 0; i < count; ++i) {
        c.Set(static_cast<int32_t>(speckles.Next() * c.w), static_cast<int32_t>(speckles.Next() * c.h),
              Colour(r, 2));
    }
    const float edge = 1.0f;
    // The dark edge runs along the left, bottom and right sides only, leaving the top band open.
    c.Fill([&](float x, float y) { return x < edge || y > c.h - edge || x > c.w - edge; }, Shade(Colour(r, 0), 0.6f));
}

// A row of square ground cells (the height is the cell size), each cell seamless with itself and its row-mates:
// 0 bare ground, 1 ground with tufts, 2 a path, 3 ground with stones or blooms; further cells repeat the four.
void Tiles(Canvas& c, const SpriteRecipe& r, int32_t frame, SeededDice&) {
    const int32_t cell = c.h;
    // A sheet 96 wide and 32 high holds three cells. A last cell that is cut off by the canvas is
    // still painted as far as it fits.
    for (int32_t left = 0, k = 0; left < c.w; left += cell, ++k) {
        const auto x0 = static_cast<float>(left), size = static_cast<float>(cell);
        const int32_t kind = k % 4;
        c.Rect(x0, 0, x0 + size, size, kind == 2 ? Colour(r, 1) : Colour(r, 0));
        // Cell and frame both enter the seed, so cells of the same kind differ in their scatter.
        SeededDice scatter(r.seed * 131u + static_cast<uint32_t>(k) * 17u + static_cast<uint32_t>(frame));
        // One grain per 24 pixels: a cell of 32 gets 42. Each lands inside its own cell, as the
        // draws stay below 1.
        const int32_t grains = cell * cell / 24;
        const uint32_t grain = Shade(kind == 2 ? Colour(r, 1) : Colour(r, 0), 0.8f);
        for (int32_t i = 0; i < grains; ++i) {
            const auto x = static_cast<int32_t>(scatter.Next() * size), y = static_cast<int32_t>(scatter.Next() * size);
            c.Set(left + x, y, grain);
        }
        for (int32_t i = 0; i < 4 && kind != 0; ++i) {
            // The margins keep decorations inside the cell, so none is sliced at a seam. A stone
            // of radius 0.07 placed at 0.15 starts at 0.08.
            const float x = x0 + size * scatter.Between(0.15f, 0.85f), y = size * scatter.Between(0.2f, 0.85f);
            if (kind == 1) c.Line(x, y, x + size * 0.04f, y - size * 0.18f, 1.5f, Colour(r, 2));
            if (kind == 2) c.Ellipse(x, y, size * 0.06f, size * 0.04f, Shade(Colour(r, 1), 0.65f));
            if (kind == 3) c.Ellipse(x, y, size * 0.07f, size * 0.07f, Colour(r, 3));
        }
    }
}

// Bark round a trunk whose silhouette spans left(y) to right(y) on each row: shaded as a cylinder lit from the upper
// left, its rim drawn part-covered so that the edge reads round, with wavy grooves 1 that crowd together towards the
// sides as they would on a round stem. Each frame has its own grooves.
void Bark(Canvas& c, const SpriteRecipe& r, int32_t frame,
          const std::function<std::pair<float, float>(float y)>& span) {
    SeededDice grain(r.seed * 57u + static_cast<uint32_t>(frame));
    struct Groove {
        float angle, wave, phase;
    };
    std::vector<Groove> grooves(6);
    // Angles stay within 1.4 radians of the front, just short of the quarter turn where a groove
    // would vanish behind the rim.
    for (Groove& g : grooves) g = {grain.Between(-1.4f, 1.4f), grain.Between(0.04f, 0.1f), grain.Between(0, 6.3f)};
    for (int32_t y = 0; y < c.h; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        const auto [left, right] = span(py);
        const float mid = (left + right) / 2, half = (right - left) / 2;
        // A row whose span is empty is left transparent. Skipping it also avoids dividing by zero
        // below.
        if (half <= 0) continue;
        // Rounding outwards includes the pixels that the edge only partly covers.
        for (int32_t x = static_cast<int32_t>(std::floor(left)); x < static_cast<int32_t>(std::ceil(right)); ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            // Here u runs from -1 at the left rim to 1 at the right, and the depth is how far the
            // round surface comes forward: 1 in the middle and 0 at the rims.
            const float u = std::clamp((px - mid) / half, -1.0f, 1.0f), depth = std::sqrt(1.0f - u * u);
            // The left rim gets 0.45, the middle 0.8 and the right rim 0, which places the light
            // on the left.
            const float light = std::clamp(0.8f * depth - 0.45f * u, 0.0f, 1.0f);
            uint32_t rgb = Colour(r, 0);
            for (const Groove& g : grooves) {
                // The sine projects an angle on the stem to a place across it, so evenly spread
                // angles crowd towards the sides.
                const float gx = mid + half * std::sin(g.angle + g.wave * std::sin(py * 0.3f + g.phase));
                // A groove reaches 0.65 pixels either way in the middle and narrows to 0.3 at the
                // rim, as if seen at a slant.
                if (std::abs(px - gx) < 0.3f + 0.35f * depth) rgb = Colour(r, 1);
            }
            // A pixel centre half a pixel or more inside the edge is solid; one exactly on the
            // edge gets half the alpha.
            const float covered = std::clamp(std::min(px - left, right - px) + 0.5f, 0.0f, 1.0f);
            c.Set(x, y, Shade(rgb, 0.4f + 0.95f * light), static_cast<uint8_t>(255 * covered));
        }
    }
}

// A stretch of standing trunk, the same width at its top and bottom rows so that stretches and feet stack.
void Trunk(Canvas& c, const SpriteRecipe& r, int32_t frame, SeededDice&) {
    const float W = static_cast<float>(c.w);
    Bark(c, r, frame, [=](float) { return std::pair{W * 0.2f, W * 0.8f}; });
}

// The trunk's foot: from the top row down it is a trunk, and below the middle its sides flare into roots that reach
// out along the ground at the bottom row.
void TreeFoot(Canvas& c, const SpriteRecipe& r, int32_t frame, SeededDice&) {
    const float W = static_cast<float>(c.w), H = static_cast<float>(c.h);
    Bark(c, r, frame, [=](float y) {
        // Above the middle t is 0 and the sides match those of Trunk. Cubing keeps the flare
        // slight at first, then opens it to about 0.03 and 0.97 of the width at the bottom.
        const float t = std::max(0.0f, (y - H * 0.5f) / (H * 0.5f)), flare = 0.17f * t * t * t;
        return std::pair{W * (0.2f - flare), W * (0.8f + flare)};
    });
    // A root runs out from each side along the ground, lit on its top and shadowed below.
    SeededDice roots(r.seed * 73u + static_cast<uint32_t>(frame));
    for (const float side : {-1.0f, 1.0f}) {
        // Roots start at the trunk's own sides, 0.2 and 0.8 of the width, and end near the canvas
        // edge.
        const float from = W * (0.5f + side * 0.3f), to = W * (0.5f + side * roots.Between(0.44f, 0.5f));
        c.Line(from, H * 0.86f, to, H - 1.0f, 2.0f, Shade(Colour(r, 0), 0.6f));
        c.Line(from, H * 0.84f, to, H - 2.0f, 1.0f, Shade(Colour(r, 0), side < 0 ? 1.15f : 0.85f));
    }
}

// A felled trunk lying on the ground, its bark lit from above and its sawn end showing the wood's rings.
void Log(Canvas& c, const SpriteRecipe& r, int32_t frame, SeededDice&) {
    const float W = static_cast<float>(c.w), H = static_cast<float>(c.h);
    const float cy = H * 0.62f, ry = H * 0.32f, start = W * 0.06f, end = W * 0.86f, rx = ry * 0.45f;
    // The bark is the standing trunk turned on its side: painted upright, its left side laid uppermost, and rounded
    // at the end away from the saw.
    Canvas upright(c.h, c.w);
    // The upright canvas swaps width and height, so its rows run along the log and its left side
    // becomes the top. Light from the left in Bark thus falls from above.
    Bark(upright, r, frame, [=](float along) {
        // Rows beyond the log's ends get an empty span, which Bark skips.
        if (along < start || along > end) return std::pair{0.0f, 0.0f};
        // The value falls from 1 at the very end to 0 one rx further in, so the square root below
        // draws a quarter ellipse.
        const float tip = std::max(0.0f, (start + rx - along) / rx);
        const float half = ry * std::sqrt(std::max(0.0f, 1 - tip * tip));
        return std::pair{cy - half, cy + half};
    });
    const std::vector<uint8_t> bark = upright.Take();
    for (int32_t y = 0; y < c.h; ++y) {
        for (int32_t x = 0; x < c.w; ++x) {
            // Reads the upright canvas transposed: the log's x picks the row and its y the column,
            // with c.h as the row length.
            const uint8_t* p = &bark[(static_cast<size_t>(x) * c.h + y) * 4];
            if (p[3] != 0) c.Set(x, y, static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2], p[3]);
        }
    }
    const uint32_t wood = Shade(Colour(r, 0), 1.8f);
    // The cut face goes over the bark's straight end, a darker rim first and the pale wood within
    // it.
    c.Ellipse(end, cy, rx, ry, Shade(Colour(r, 0), 0.8f));
    c.Ellipse(end, cy, rx * 0.8f, ry * 0.85f, wood);
    for (const float ring : {0.6f, 0.3f}) {
        c.Fill(
            [=](float x, float y) {
                const float d = Canvas::Square((x - end) / (rx * 0.8f * ring)) +
                                Canvas::Square((y - cy) / (ry * 0.85f * ring));
                // The bounds are on the squared distance, so the band begins at about 0.74 of the
                // ring's radius.
                return d <= 1.0f && d >= 0.55f;
            },
            Shade(wood, 0.8f));
    }
}

void Canopy(Canvas& c, const SpriteRecipe& r, int32_t, SeededDice& build) {
    const float W = static_cast<float>(c.w), H = static_cast<float>(c.h);
    for (int32_t i = 0; i < 9; ++i) {
        // Centres between 0.28 and 0.72 with radii up to 0.26 keep the clumps between 0.02 and
        // 0.98, so no leaf mass is cut off at the edge.
        c.Ellipse(W * build.Between(0.28f, 0.72f), H * build.Between(0.28f, 0.72f), W * build.Between(0.16f, 0.26f),
                  H * build.Between(0.16f, 0.26f), Colour(r, 0));
    }
    for (int32_t i = 0; i < 4; ++i) {
        // The highlights lean to the upper left of the crown and are painted last to stay on top.
        c.Ellipse(W * build.Between(0.3f, 0.6f), H * build.Between(0.25f, 0.5f), W * 0.08f, H * 0.06f, Colour(r, 1));
    }
}

void Background(Canvas& c, const SpriteRecipe& r, int32_t, SeededDice& build) {
    const uint32_t top = Colour(r, 0), bottom = Colour(r, 1);
    for (int32_t y = 0; y < c.h; ++y) {
        const float t = static_cast<float>(y) / static_cast<float>(c.h);
        uint32_t rgb = 0;
        for (int shift : {16, 8, 0}) {
            const float a = static_cast<float>((top >> shift) & 0xFF), b = static_cast<float>((bottom >> shift) & 0xFF);
            // Each channel is mixed separately, from the top colour on the first row to nearly the
            // bottom colour on the last.
            rgb |= static_cast<uint32_t>(a + (b - a) * t) << shift;
        }
        for (int32_t x = 0; x < c.w; ++x) c.Set(x, y, rgb);
    }
    // Hills as sums of whole waves across the width, so the image tiles side by side.
    for (int layer = 0; layer < 2; ++layer) {
        const float base = static_cast<float>(c.h) * (layer == 0 ? 0.55f : 0.75f);
        // Rounding down gives 1 to 3 and 3 to 6 waves. Whole numbers are needed here, as a
        // fraction would leave a step where two copies meet.
        const float k1 = std::floor(build.Between(1, 4)), k2 = std::floor(build.Between(3, 7)), p = build.Next() * 6;
        const float a1 = static_cast<float>(c.h) * 0.08f, a2 = static_cast<float>(c.h) * 0.03f;
        const uint32_t rgb = Colour(r, 2 + static_cast<size_t>(layer));
        for (int32_t x = 0; x < c.w; ++x) {
            const float u = 6.2831853f * static_cast<float>(x) / static_cast<float>(c.w);
            const float ridge = base - a1 * std::sin(k1 * u + p) - a2 * std::sin(k2 * u + 2 * p);
            // Fills from the ridge down to the bottom. The second layer has a lower base and is
            // drawn later, so it covers the foot of the first. The bound at 0 guards a ridge above
            // the canvas.
            for (int32_t y = std::max(0, static_cast<int32_t>(ridge)); y < c.h; ++y) c.Set(x, y, rgb);
        }
    }
}

void Icon(Canvas& c, const SpriteRecipe& r, int32_t frame, SeededDice&) {
    const float W = static_cast<float>(c.w), H = static_cast<float>(c.h);
    c.Ellipse(W / 2, H / 2, W * 0.47f, H * 0.47f, Shade(Colour(r, 0), 0.7f));
    c.Ellipse(W / 2, H / 2, W * 0.42f, H * 0.42f, Colour(r, 0));
    const uint32_t ink = Colour(r, 1);
    const float t = std::max(2.0f, W * 0.1f);
    // Seed and frame together choose one of six marks: seed 3 gives the tick on frame 0 and the
    // diagonal cross on frame 4, since 7 % 6 is 1.
    switch ((r.seed + static_cast<uint32_t>(frame)) % 6) {
        case 0: c.Line(W * 0.3f, H * 0.5f, W * 0.7f, H * 0.5f, t, ink); c.Line(W * 0.5f, H * 0.3f, W * 0.5f, H * 0.7f, t, ink); break;
        case 1: c.Line(W * 0.3f, H * 0.3f, W * 0.7f, H * 0.7f, t, ink); c.Line(W * 0.7f, H * 0.3f, W * 0.3f, H * 0.7f, t, ink); break;
        case 2: c.Ellipse(W / 2, H / 2, W * 0.18f, H * 0.18f, ink); break;
        case 3: c.Line(W * 0.3f, H * 0.55f, W * 0.45f, H * 0.7f, t, ink); c.Line(W * 0.45f, H * 0.7f, W * 0.72f, H * 0.32f, t, ink); break;
        case 4: c.Rect(W * 0.32f, H * 0.32f, W * 0.68f, H * 0.68f, ink); break;
        default: c.Line(W * 0.35f, H * 0.3f, W * 0.65f, H * 0.5f, t, ink); c.Line(W * 0.65f, H * 0.5f, W * 0.35f, H * 0.7f, t, ink); break;
    }
}

void Panel(Canvas& c, const SpriteRecipe& r, int32_t frame, SeededDice&) {
    const float W = static_cast<float>(c.w), H = static_cast<float>(c.h);
    // A panel of 64 by 40 gets corners of radius 8 and a border of 2.
    const float round = std::min(W, H) * 0.2f, border = std::max(1.0f, std::min(W, H) / 20);
    auto inside = [=](float x, float y, float inset) {
        // The distance past an inner box, zero for points level with it. Only in the corners are
        // both parts above zero, so only there does the radius round the shape.
        const float qx = std::max(std::abs(x - W / 2) - (W / 2 - inset - round), 0.0f);
        const float qy = std::max(std::abs(y - H / 2) - (H / 2 - inset - round), 0.0f);
        return qx * qx + qy * qy <= round * round;
    };
    c.Fill([&](float x, float y) { return inside(x, y, 0); }, Colour(r, 1));
    // The same shape, inset by the border, leaves the first colour showing as a frame. Odd frames
    // are brighter.
    c.Fill([&](float x, float y) { return inside(x, y, border); }, Shade(Colour(r, 0), frame % 2 == 1 ? 1.25f : 1.0f));
}

void Ring(Canvas& c, const SpriteRecipe& r, int32_t, SeededDice&) {
    const float W = static_cast<float>(c.w), H = static_cast<float>(c.h);
    c.Fill(
        [=](float x, float y) {
            const float d = Canvas::Square((x - W / 2) / (W / 2)) + Canvas::Square((y - H / 2) / (H / 2));
            // The bounds apply to squared distances, so the hole reaches about 0.74 of the radius.
            return d <= 1.0f && d >= 0.55f;
        },
        Colour(r, 0));
}

void Wedge(Canvas& c, const SpriteRecipe& r, int32_t, SeededDice&) {
    const float W = static_cast<float>(c.w), half = static_cast<float>(c.h) / 2;
    // A twelfth of a turn, half on each side of the middle, and a pixel more so that turned wedges meet.
    const float slope = std::tan(3.14159265f / 12);
    c.Fill(
        [=](float x, float y) {
            // The point lies at the middle of the left side and the arc's radius is the canvas
            // width.
            return x * x + Canvas::Square(y - half) <= W * W && std::abs(y - half) <= x * slope + 1;
        },
        Colour(r, 0), 150);
}

void Aura(Canvas& c, const SpriteRecipe& r, int32_t frame, SeededDice&) {
    const float W = static_cast<float>(c.w), H = static_cast<float>(c.h);
    // One full wave over the recipe's frame count, so the last frame leads back into the first.
    // The lower bound of 1 guards the division.
    const float strength = 0.5f + 0.5f * std::sin(static_cast<float>(frame) * 6.2831853f / std::max(1, r.frames));
    for (int32_t y = 0; y < c.h; ++y) {
        for (int32_t x = 0; x < c.w; ++x) {
            const float d = std::sqrt(Canvas::Square((static_cast<float>(x) + 0.5f - W / 2) / (W / 2)) +
                                      Canvas::Square((static_cast<float>(y) + 0.5f - H / 2) / (H / 2)));
            // The alpha peaks near the centre at 120 to 220, which fits a byte, and fades to 0 at
            // the rim. On frame 0 the strength is 0.5, giving up to 170.
            if (d < 1.0f) c.Set(x, y, Colour(r, 0), static_cast<uint8_t>((1.0f - d) * (120 + 100 * strength)));
        }
    }
}

void Drop(Canvas& c, const SpriteRecipe& r, int32_t, SeededDice&) {
    const float W = static_cast<float>(c.w), H = static_cast<float>(c.h);
    c.Line(W * 0.5f, 1, W * 0.5f, H - 1, std::max(1.0f, W * 0.5f), Colour(r, 0));
}

void Pointer(Canvas& c, const SpriteRecipe& r, int32_t frame, SeededDice&) {
    // The arrow shrinks by 5% a frame, from 1 to 0.85, and jumps back on every fourth frame.
    const float W = static_cast<float>(c.w), H = static_cast<float>(c.h), grow = 1.0f - 0.05f * (frame % 4);
    // Two slanted edges meet the top and left sides, with the tip in the canvas's top left corner,
    // where it stays at any size.
    auto arrow = [=](float x, float y, float s) { return x >= 0 && y >= 0 && x + y * 0.45f <= W * s && y + x * 0.45f <= H * s; };
    c.Fill([&](float x, float y) { return arrow(x, y, grow); }, Colour(r, 1));
    // A smaller copy, moved in by 1.5 pixels, leaves an outline of the second colour around it.
    c.Fill([&](float x, float y) { return arrow(x - 1.5f, y - 1.5f, grow * 0.8f); }, Colour(r, 0));
}

void Portal(Canvas& c, const SpriteRecipe& r, int32_t frame, SeededDice&) {
    const float W = static_cast<float>(c.w), H = static_cast<float>(c.h);
    c.Rect(W * 0.1f, H * 0.4f, W * 0.9f, H, Colour(r, 0));
    c.Ellipse(W * 0.5f, H * 0.4f, W * 0.4f, H * 0.35f, Colour(r, 0));
    // Odd frames fill the opening with the second colour, even ones with a dark shade of the
    // frame's own.
    const uint32_t inside = frame % 2 == 1 ? Colour(r, 1) : Shade(Colour(r, 0), 0.35f);
    c.Rect(W * 0.25f, H * 0.45f, W * 0.75f, H, inside);
    c.Ellipse(W * 0.5f, H * 0.45f, W * 0.25f, H * 0.22f, inside);
}

// A picture of the canvas's size over the canvas.
void Paste(Canvas& c, const RgbaPicture& picture) {
    for (int32_t y = 0; y < c.h; ++y) {
        for (int32_t x = 0; x < c.w; ++x) {
            // The canvas width is used to index the picture, so the picture must have exactly the
            // canvas's size.
            const uint8_t* p = &picture.pixels[(static_cast<size_t>(y) * c.w + x) * 4];
            // Clear pixels are skipped and leave what was painted before. Others replace it along
            // with their alpha.
            if (p[3] != 0) c.Set(x, y, static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2], p[3]);
        }
    }
}

void Picture(Canvas& c, const SpriteRecipe& r, int32_t, SeededDice&) {
    // Trimming goes first, so that empty margins in the file do not make the fitted picture
    // smaller.
    Paste(c, Picture_Fit(Picture_Trim(Picture_Load(r.picture)), c.w, c.h));
}

// A sheet's frames are painted one after another from its first, so its body is made once, on that frame.
const RgbaPicture& CreatureBody(const SpriteRecipe& r, int32_t frame, int32_t width, int32_t height) {
    // One body is kept for the whole program, so painting must not run on two threads at once. The
    // reference returned is good until a later call replaces the body.
    static std::string sheet;
    static RgbaPicture body;
    // Frame 0 renews the body even under the same name, so a recipe with changed colours or size
    // starts afresh.
    if (frame == 0 || sheet != r.name) {
        sheet = r.name;
        // A picture that is no path names a body painted here.
        const bool painted = !r.picture.empty() && r.picture.front() != '/';
        RgbaPicture picture = Picture_Trim(painted ? Painted_Body(r.picture) : Picture_Load(r.picture));
        // Mirroring and tinting are done once on the source picture, before it is scaled, and so
        // hold for all poses.
        if (r.mirror) picture = Creature_Mirror(picture);
        if (!r.colours.empty()) picture = Creature_Tint(picture, r.colours[0]);
        body = Creature_Body(picture, width, height);
    }
    return body;
}

void Creature(Canvas& c, const SpriteRecipe& r, int32_t frame, SeededDice&) {
    try {
        Paste(c, Creature_Frame(CreatureBody(r, frame, c.w, c.h), r.poses, frame, c.w, c.h));
    } catch (const std::invalid_argument& e) {
        // The message from the pose code gets the sprite's name in front, so a bad recipe can be
        // found in the manifest.
        throw std::invalid_argument("sprite " + r.name + ": " + e.what());
    }
}

// Declared ahead because Pictures looks up other shapes in the table that also lists Pictures
// itself.
const std::map<std::string, Painter>& Painters();

// One picture per frame, in the order of the recipe's picture files; an entry that is no path (does not start
// with '/') names the shape that paints that frame. Colour i, when given and not 0, colours frame i.
void Pictures(Canvas& c, const SpriteRecipe& r, int32_t frame, SeededDice& build) {
    std::istringstream words(r.picture);
    // Splitting at white space means that a path with a space in it would count as two entries.
    const std::vector<std::string> entries{std::istream_iterator<std::string>(words), {}};
    // Too few entries stop the build with a message instead of reading past the list. Surplus
    // entries are ignored.
    if (static_cast<size_t>(frame) >= entries.size()) {
        throw std::invalid_argument("sprite " + r.name + " has " + std::to_string(entries.size()) +
                                    " pictures for its " + std::to_string(r.frames) + " frames");
    }
    const std::string& entry = entries[frame];
    const uint32_t colour = static_cast<size_t>(frame) < r.colours.size() ? r.colours[frame] : 0;
    if (entry.front() != '/') {
        const auto painter = Painters().find(entry);
        // Naming this shape inside its own list is refused, as the call would lead back here
        // without end.
        if (painter == Painters().end() || entry == "pictures") {
            throw std::invalid_argument("sprite " + r.name + " paints frame " + std::to_string(frame) +
                                        " with the unknown shape '" + entry + "'");
        }
        // The copy carries just this frame's colour. The painter sees it as colour 0 and takes
        // greys for the rest.
        SpriteRecipe one = r;
        one.colours.clear();
        if (colour != 0) one.colours.push_back(colour);
        // The painter is asked for its frame 0, whatever the place in the list, so each entry
        // shows that shape's first picture.
        painter->second(c, one, 0, build);
        return;
    }
    RgbaPicture picture = Picture_Trim(Picture_Load(entry));
    if (colour != 0) picture = Creature_Tint(picture, colour);
    Paste(c, Picture_Fit(picture, c.w, c.h));
}

// A shape whose frames another file cuts from pictures, at the recipe's size.
template <RgbaPicture (*Cut)(const SpriteRecipe&, int32_t)>
void CutFrom(Canvas& c, const SpriteRecipe& r, int32_t frame, SeededDice&) {
    // The cutting function is a template argument, which makes each instance a plain function that
    // fits the Painter pointer type. It must return a picture of the canvas's size.
    Paste(c, Cut(r, frame));
}

// An interface shape painted into a cleared picture and copied onto the canvas.
template <void (*paint)(RgbaPicture&, const SpriteRecipe&, int32_t)>
void Interface(Canvas& c, const SpriteRecipe& r, int32_t frame, SeededDice&) {
    // The buffer starts as zeros, so pixels that the shape leaves alone stay transparent through
    // Paste.
    RgbaPicture picture{c.w, c.h, std::vector<uint8_t>(static_cast<size_t>(c.w) * c.h * 4)};
    paint(picture, r, frame);
    Paste(c, picture);
}

// The table is built on the first call. A new shape needs a Painter and an entry here; its key is
// what recipes write as their shape.
const std::map<std::string, Painter>& Painters() {
    static const std::map<std::string, Painter> painters = {
        {"plain", Plain},   {"critter", Critter}, {"bird", Bird},
        {"plant", Plant},   {"fruit", Fruit},     {"pond", Pond},       {"egg", Egg},       {"block", Block},
        {"trunk", Trunk},   {"tree_foot", TreeFoot}, {"log", Log},  {"canopy", Canopy},
        {"background", Background}, {"icon", Icon}, {"panel", Panel},
        {"wedge", Wedge},   {"ring", Ring},       {"aura", Aura},       {"drop", Drop},     {"pointer", Pointer},
        {"portal", Portal}, {"tiles", Tiles},     {"picture", Picture},
        {"creature", Creature}, {"pictures", Pictures},
        {"ground_tiles", CutFrom<Terrain_CutGroundTiles>},
        {"ground", CutFrom<Terrain_CutGround>},
        {"pool", CutFrom<Terrain_CutPool>},
        {"scene", CutFrom<Scenery_CutScene>},
        {"fill", CutFrom<Scenery_CutFill>},
        {"gateway", CutFrom<Scenery_CutGateway>},
        {"window_frame", Interface<Interface_WindowFrame>},
        {"caption_bar", Interface<Interface_CaptionBar>},
        {"button", Interface<Interface_Button>},
        {"disc_button", Interface<Interface_DiscButton>},
        {"emblem", Interface<Interface_Emblem>},
        {"toggle", Interface<Interface_Toggle>},
        {"slider_track", Interface<Interface_SliderTrack>},
        {"slider_handle", Interface<Interface_SliderHandle>},
        {"check_box", Interface<Interface_CheckBox>},
        {"strip", Interface<Interface_Strip>},
        {"title", Interface<Interface_Title>},
        {"backdrop", Interface<Interface_Backdrop>},
        {"name_plate", Interface<Interface_NamePlate>}};
    return painters;
}

}  // namespace

std::vector<std::vector<uint8_t>> Sprite_PaintFrames(const SpriteRecipe& recipe) {
    const auto painter = Painters().find(recipe.shape);
    // The name is checked before any painting, so a misspelt shape fails even when the recipe asks
    // for no frames.
    if (painter == Painters().end()) {
        throw std::invalid_argument("sprite " + recipe.name + " has the unknown shape '" + recipe.shape + "'");
    }
    std::vector<std::vector<uint8_t>> frames;
    for (int32_t frame = 0; frame < recipe.frames; ++frame) {
        Canvas canvas(recipe.width, recipe.height);
        SeededDice build(recipe.seed);  // the same build on every frame: only the pose changes
        painter->second(canvas, recipe, frame, build);
        std::vector<uint8_t> pixels = canvas.Take();
        // The outline is added last, around the finished frame, so that it follows whatever
        // silhouette the painter left.
        if (recipe.outline) pixels = Picture_Outline(RgbaPicture{recipe.width, recipe.height, std::move(pixels)}).pixels;
        frames.push_back(std::move(pixels));
    }
    return frames;
}

}  // namespace datafile
