/*
 * Paints the interface's sprites onto a canvas whose size the caller has set. The Interface
 * functions take their colours from the recipe or a default, reckon their measures from the
 * canvas, and draw from back to front. Most shapes are signed distances in pixels, which Coverage
 * turns into soft edges; Paint asks a shader about each pixel and Blend lays the answer over what
 * is there, so the order of calls decides what ends up on top. Names take another path:
 * NameCoverage makes a mask of the letters, and WriteName blends it as shadow, outline and fill.
 */
#include "interface_painter.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "font_writer.h"

namespace datafile {
namespace {

// The interface's palette where a recipe gives no colour: leaf green, bark brown, cream.
constexpr uint32_t kLeaf = 0x3E7A3A;
constexpr uint32_t kBark = 0x5A3E22;
constexpr uint32_t kCream = 0xF4EBD0;

// Colours go by position, so a recipe that sets colour 2 must also give 0 and 1. What a position
// means is up to each painter.
uint32_t Colour(const SpriteRecipe& r, size_t n, uint32_t fallback) {
    return n < r.colours.size() ? r.colours[n] : fallback;
}

// The colour with each channel times f (over 1 lightens towards white).
uint32_t Shade(uint32_t rgb, float f) {
    auto channel = [&](int shift) {
        const float v = static_cast<float>((rgb >> shift) & 0xFF);
        // At f = 1.2 a channel of 100 goes a fifth of the way to 255 and becomes 131; at f = 0.5
        // it becomes 50.
        const float out = f <= 1.0f ? v * f : v + (255.0f - v) * (f - 1.0f);
        // Clamped before the half is added: 255.5 still truncates to 255, so no channel spills
        // into its neighbour.
        return static_cast<uint32_t>(std::clamp(out, 0.0f, 255.0f) + 0.5f);
    };
    return channel(16) << 16 | channel(8) << 8 | channel(0);
}

// Gives a at t = 0 and b at t = 1. t is clamped, so callers may pass positions that lie beyond the
// ends of their gradient.
uint32_t Mix(uint32_t a, uint32_t b, float t) {
    auto channel = [&](int shift) {
        const float x = static_cast<float>((a >> shift) & 0xFF), y = static_cast<float>((b >> shift) & 0xFF);
        return static_cast<uint32_t>(x + (y - x) * std::clamp(t, 0.0f, 1.0f) + 0.5f);
    };
    return channel(16) << 16 | channel(8) << 8 | channel(0);
}

// Lays rgb over the pixel at coverage alpha (0 to 1), as paint over what is already there.
void Blend(RgbaPicture& p, int32_t x, int32_t y, uint32_t rgb, float alpha) {
    // Callers rely on this clipping and pass positions off the canvas. Leaving at zero alpha also
    // keeps out above zero for the division below.
    if (x < 0 || y < 0 || x >= p.width || y >= p.height || alpha <= 0.0f) return;
    alpha = std::min(alpha, 1.0f);
    uint8_t* d = &p.pixels[(static_cast<size_t>(y) * p.width + x) * 4];
    const float below = d[3] / 255.0f;
    // Colours are stored unmultiplied, so the weighted sum is divided by the new alpha. Half
    // coverage over a half opaque pixel gives 0.5 + 0.5 * 0.5 = 0.75, and the colour is two thirds
    // new and one third old. Over an empty pixel the new colour comes out whole, with no dark
    // fringe.
    const float out = alpha + below * (1.0f - alpha);
    const uint8_t source[3] = {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                               static_cast<uint8_t>(rgb)};
    for (int i = 0; i < 3; ++i) {
        const float v = (source[i] * alpha + d[i] * below * (1.0f - alpha)) / out;
        d[i] = static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
    }
    d[3] = static_cast<uint8_t>(out * 255.0f + 0.5f);
}

// Signed distance from the pixel centre to a rounded rectangle's edge (negative inside).
float RoundedBox(float x, float y, float left, float top, float right, float bottom, float radius) {
    const float cx = (left + right) / 2, cy = (top + bottom) / 2;
    // The box is shrunk by the radius, measured to, and grown again by subtracting the radius at
    // the end. For a box from 0 to 20 both ways with radius 4, hx is 6: the point (20, 10) has qx
    // = 4 and distance 4 - 4 = 0, and the centre has -6 - 4 = -10. The radius must not exceed half
    // the shorter side, or hx or hy turns negative.
    const float hx = (right - left) / 2 - radius, hy = (bottom - top) / 2 - radius;
    const float qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// A ramp one pixel wide centred on the edge: half covered at distance 0, full from -0.5 inwards,
// nothing from 0.5 outwards. It needs distances in pixels; a scaled distance would blur or sharpen
// the edge.
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// Paints every pixel by a function of its centre that answers a colour and a coverage.
template <typename Shader>
void Paint(RgbaPicture& p, Shader shader) {
    for (int32_t y = 0; y < p.height; ++y) {
        for (int32_t x = 0; x < p.width; ++x) {
            uint32_t rgb = 0;
            // The shader must set rgb wherever it answers more than zero, or the pixel is painted
            // black.
            const float alpha = shader(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, rgb);
            Blend(p, x, y, rgb, alpha);
        }
    }
}

// A face with a rim and a bevel: lit from the top, shaded towards the bottom. shape gives the signed distance.
template <typename Shape>
void Face(RgbaPicture& p, uint32_t face, uint32_t rim, float top, float bottom, Shape shape) {
    Paint(p, [&](float x, float y, uint32_t& rgb) {
        const float d = shape(x, y);
        // t leaves 0 to 1 for rows outside top and bottom, which Mix clamps. The max keeps a face
        // of no height from dividing by zero.
        const float t = (y - top) / std::max(bottom - top, 1.0f);
        // The rim takes the outer 2 pixels and the bevel the next 2, whatever the sprite's size.
        // Soft edge pixels, with d around 0, fall in this branch too, so they fade in the rim's
        // colour.
        if (d > -2.0f) {
            rgb = rim;
        } else if (d > -4.0f) {
            rgb = Shade(face, t < 0.5f ? 1.45f : 0.8f);  // the bevel's lit top and shaded bottom
        } else {
            rgb = Mix(Shade(face, 1.2f), Shade(face, 0.8f), t);
        }
        return Coverage(d);
    });
}

// Two strokes that share the knee at the lower left, drawn as one shape: the smaller distance
// wins, so the joint is not blended twice. At size 20 the strokes run from (-8, 0) to (-2, 6) to
// (8.5, -7) around the centre, 3.2 pixels thick. The size must be above zero, since a stroke's
// squared length is a divisor.
void Tick(RgbaPicture& p, float cx, float cy, float size, uint32_t rgb) {
    auto segment = [](float x, float y, float x0, float y0, float x1, float y1) {
        const float dx = x1 - x0, dy = y1 - y0;
        // t is the nearest place along the stroke. Clamping it makes points past an end measure to
        // that end, which rounds the stroke's tips.
        const float t = std::clamp(((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy));
    };
    const float half = size / 2, thickness = std::max(2.5f, size * 0.16f);
    Paint(p, [&](float x, float y, uint32_t& out) {
        out = rgb;
        const float d = std::min(segment(x, y, cx - half * 0.8f, cy, cx - half * 0.2f, cy + half * 0.6f),
                                 segment(x, y, cx - half * 0.2f, cy + half * 0.6f, cx + half * 0.85f, cy - half * 0.7f));
        return Coverage(d - thickness / 2);
    });
}

void Cross(RgbaPicture& p, float cx, float cy, float size, uint32_t rgb) {
    const float half = size / 2, thickness = std::max(2.5f, size * 0.16f);
    Paint(p, [&](float x, float y, uint32_t& out) {
        out = rgb;
        // Folding all four quadrants onto one turns both diagonals into the line u = v, whose
        // distance is the difference over the square root of 2.
        const float u = std::abs(x - cx), v = std::abs(y - cy);
        // Cuts the arms off square at the size asked for; without it the diagonals would run to
        // the canvas's edges.
        if (u > half || v > half) return 0.0f;
        return Coverage(std::abs(u - v) / 1.41421356f - thickness / 2);
    });
}

// Splits at any run of white space, so an empty entry cannot be written as extra spaces. That is
// why FramePicture takes a "-" for a frame without a picture.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// Lays the picture's pixels over the canvas with its top-left corner at (left, top).
void Lay(RgbaPicture& p, const RgbaPicture& picture, int32_t left, int32_t top) {
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 0; x < picture.width; ++x) {
            const uint8_t* s = &picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4];
            Blend(p, left + x, top + y, static_cast<uint32_t>(s[0]) << 16 | s[1] << 8 | s[2], s[3] / 255.0f);
        }
    }
}

// The picture of frame n of the recipe's list, centred on (cx, cy) at its own size or smaller.
void FramePicture(RgbaPicture& p, const SpriteRecipe& r, int32_t frame, float cx, float cy, float room,
                  uint32_t ink) {
    const std::vector<std::string> pictures = Words(r.picture);
    // A frame past the end of the list is left without a picture, just like one marked "-".
    if (frame < 0 || static_cast<size_t>(frame) >= pictures.size()) return;
    const std::string& name = pictures[static_cast<size_t>(frame)];
    if (name == "-") return;
    // These two names are drawn here in the ink colour. Other names are loaded as pictures and
    // keep their own colours.
    if (name == "tick") return Tick(p, cx, cy, room * 0.8f, ink);
    if (name == "cross") return Cross(p, cx, cy, room * 0.6f, ink);
    RgbaPicture picture = Picture_Trim(Picture_Load(name));
    const int32_t side = static_cast<int32_t>(room);
    if (picture.width > side || picture.height > side) picture = Picture_Trim(Picture_Fit(picture, side, side));
    // Adding a half rounds to the nearest pixel: 15 pixels centred on 32 start at 24.5, which
    // becomes 25.
    Lay(p, picture, static_cast<int32_t>(cx - picture.width / 2.0f + 0.5f),
        static_cast<int32_t>(cy - picture.height / 2.0f + 0.5f));
}

// The name in the font, as coverage over the whole canvas: each character trimmed to its ink and set one after
// another, the line centred on (cx, baseline).
std::vector<float> NameCoverage(const RgbaPicture& p, const std::string& font, const std::string& name,
                                int32_t pixelSize, float cx, int32_t baseline) {
    GlyphPainter glyphs(font, pixelSize);
    const int32_t cell = pixelSize * 2;
    struct Placed {
        std::vector<uint8_t> ink;
        int32_t left = 0, right = 0;
    };
    std::vector<Placed> placed;
    int32_t width = 0;
    // At size 42 the gap is 3 pixels and a space 14.
    const int32_t gap = std::max(1, pixelSize / 14), space = pixelSize / 3;
    for (const char c : name) {
        Placed glyph;
        glyph.ink.assign(static_cast<size_t>(cell) * cell, 0);
        // The name is read byte by byte, and the cast keeps bytes above 127 from turning negative.
        // A character that fails to paint keeps left and right at 0 and so takes up a space.
        if (c != ' ' && glyphs.Paint(static_cast<unsigned char>(c), glyph.ink, cell, 0, 0, cell, cell, pixelSize)) {
            // The span starts inside out, left at the far side and right at 0, so the first inked
            // pixel sets both ends.
            glyph.left = cell;
            for (int32_t y = 0; y < cell; ++y) {
                for (int32_t x = 0; x < cell; ++x) {
                    if (glyph.ink[static_cast<size_t>(y) * cell + x] == 0) continue;
                    glyph.left = std::min(glyph.left, x);
                    glyph.right = std::max(glyph.right, x + 1);
                }
            }
            // A glyph without ink is still inside out here; made empty, it counts as a space in
            // both loops.
            if (glyph.left >= glyph.right) glyph.left = glyph.right = 0;
        }
        // Must add the same amounts as the pen moves by below, or the line is no longer centred.
        width += (glyph.right > glyph.left ? glyph.right - glyph.left + gap : space);
        placed.push_back(std::move(glyph));
    }
    std::vector<float> coverage(static_cast<size_t>(p.width) * p.height, 0.0f);
    int32_t pen = static_cast<int32_t>(cx) - width / 2;
    for (const Placed& glyph : placed) {
        if (glyph.right <= glyph.left) {
            pen += space;
            continue;
        }
        for (int32_t y = 0; y < cell; ++y) {
            // Row pixelSize of the cell lands on the baseline. With size 40 and baseline 90, the
            // cell's top row goes to canvas row 50.
            const int32_t ty = baseline - pixelSize + y;
            for (int32_t x = glyph.left; x < glyph.right; ++x) {
                const int32_t tx = pen + x - glyph.left;
                if (tx < 0 || ty < 0 || tx >= p.width || ty >= p.height) continue;
                // A plain store is enough: glyphs are trimmed to their ink and at least one pixel
                // apart, so no two write the same column.
                coverage[static_cast<size_t>(ty) * p.width + tx] = glyph.ink[static_cast<size_t>(y) * cell + x] / 255.0f;
            }
        }
        pen += glyph.right - glyph.left + gap;
    }
    return coverage;
}

// The game's name written in cream with a dark outline and a soft shadow, its baseline at the given row.
void WriteName(RgbaPicture& p, const SpriteRecipe& r, int32_t pixelSize, int32_t baseline) {
    const std::vector<std::string> words = Words(r.picture);
    // The first word names the font and the rest are the name, so with fewer than two words
    // nothing is written. Runs of spaces inside the name come out as one.
    if (words.size() < 2) return;
    std::string name = words[1];
    for (size_t i = 2; i < words.size(); ++i) name += " " + words[i];
    const std::vector<float> ink = NameCoverage(p, words[0], name, pixelSize, p.width / 2.0f, baseline);
    const int32_t outline = std::max(2, pixelSize / 16);
    auto at = [&](int32_t x, int32_t y) {
        // Nothing beyond the canvas counts as ink, which lets spread search past the edges.
        if (x < 0 || y < 0 || x >= p.width || y >= p.height) return 0.0f;
        return ink[static_cast<size_t>(y) * p.width + x];
    };
    // The strongest coverage within a disc of radius reach, which thickens the letters by that
    // much. The work grows with the square of reach: at pixelSize 64 the outline is 4, and 81
    // offsets are looked through for each pixel.
    auto spread = [&](int32_t x, int32_t y, int32_t reach) {
        float most = 0.0f;
        for (int32_t dy = -reach; dy <= reach; ++dy) {
            for (int32_t dx = -reach; dx <= reach; ++dx) {
                if (dx * dx + dy * dy <= reach * reach) most = std::max(most, at(x + dx, y + dy));
            }
        }
        return most;
    };
    // Positions 0 to 3 belong to Interface_Title, so the name's colours come after them, also for
    // a name plate, which uses no others.
    const uint32_t dark = Colour(r, 4, 0x1E2A14), light = Colour(r, 5, kCream);
    for (int32_t y = 0; y < p.height; ++y) {
        for (int32_t x = 0; x < p.width; ++x) {
            // Looking up and to the left moves the shadow down and to the right. With an outline
            // of 4, pixel (50, 60) looks around (46, 52). Shadow, outline and fill each take a
            // whole pass, so one letter's shadow cannot fall on its neighbour; all three read the
            // mask, not the canvas.
            Blend(p, x, y, 0x000000, spread(x - outline, y - outline * 2, outline) * 0.45f);
        }
    }
    for (int32_t y = 0; y < p.height; ++y) {
        for (int32_t x = 0; x < p.width; ++x) Blend(p, x, y, dark, spread(x, y, outline));
    }
    for (int32_t y = 0; y < p.height; ++y) {
        // Runs from 0 at the letters' top to 1 at the baseline. Parts that hang below it keep the
        // darker end, as Mix clamps t.
        const float t = static_cast<float>(y - (baseline - pixelSize)) / static_cast<float>(pixelSize);
        const uint32_t fill = Mix(Shade(light, 1.1f), Shade(light, 0.85f), t);
        for (int32_t x = 0; x < p.width; ++x) Blend(p, x, y, fill, at(x, y));
    }
}

}  // namespace

void Interface_WindowFrame(RgbaPicture& p, const SpriteRecipe& r, int32_t) {
    // The game draws white border strips 10 pixels wide between the corners, the bottom one ending 6 rows above
    // the edge, where a band sampled from these bottom rows shades it: the corners keep to the same widths. The
    // game lays that band along the whole bottom in samples taken from column 30 on, 90 pixels wide, so the band
    // runs straight under the rounded corners and only its own ends are rounded, or each sample would end in a
    // corner of its own.
    const uint32_t border = Colour(r, 0, 0xFFFFFF), shadow = Colour(r, 1, 0x9A9080);
    const float W = static_cast<float>(p.width), H = static_cast<float>(p.height);
    constexpr float kBorder = 10.0f, kShadowRows = 6.0f, kRadius = 22.0f;
    Paint(p, [&](float x, float y, uint32_t& rgb) {
        const float row = y - (H - kShadowRows);
        if (row >= 0) {
            rgb = Mix(Shade(shadow, 1.2f), shadow, row / (kShadowRows - 1));
            // The box begins 6 rows above the band, so its upper rounded corners fall in rows this
            // branch does not paint and just the lower ones show.
            return Coverage(RoundedBox(x, y, 1, H - 2 * kShadowRows, W - 1, H, kShadowRows));
        }
        rgb = border;
        const float outer = RoundedBox(x, y, 0, 0, W, H, kRadius);
        // The hole's corners share their centre with the outer ones at the top, 12 against 22, so
        // the border stays 10 wide around the bend. At height 100 the hole ends at 85 and the band
        // starts at 94.
        const float inner = RoundedBox(x, y, kBorder, kBorder, W - kBorder, H - kBorder - kShadowRows + 1,
                                       kRadius - kBorder);
        // Inside the outer shape and outside the inner one. The hole gets no coverage, so the
        // canvas there is left as it was.
        return std::min(Coverage(outer), Coverage(-inner));
    });
}

void Interface_CaptionBar(RgbaPicture& p, const SpriteRecipe& r, int32_t) {
    const uint32_t face = Colour(r, 0, kLeaf), rim = Colour(r, 1, 0xFFFFFF);
    const float W = static_cast<float>(p.width), H = static_cast<float>(p.height);
    // The bar fills the middle half of the height: 10 to 30 in a sprite 40 high, with ends rounded
    // by the full 10. The rows above and below are not painted.
    const float top = H * 0.25f, bottom = H * 0.75f;
    Face(p, face, rim, top, bottom, [&](float x, float y) {
        return RoundedBox(x, y, 1, top, W - 1, bottom, (bottom - top) / 2);
    });
}

void Interface_Button(RgbaPicture& p, const SpriteRecipe& r, int32_t frame) {
    const uint32_t face = Colour(r, 0, kLeaf), rim = Colour(r, 1, kCream);
    const float W = static_cast<float>(p.width), H = static_cast<float>(p.height);
    const std::vector<std::string> pictures = Words(r.picture);
    // A negative frame turns into a huge number in the cast and fails the bound, so the list is
    // not read out of range.
    if (static_cast<size_t>(frame) < pictures.size() && pictures[static_cast<size_t>(frame)] == "corner-close") {
        // A small close button in the top-right corner, so that it leaves the text it sits beside readable.
        const float radius = std::min(W, H) * 0.4f, cx = W - radius - 1, cy = radius + 1;
        Face(p, Colour(r, 3, 0xB03A2A), rim, cy - radius, cy + radius,
             [&](float x, float y) { return std::hypot(x - cx, y - cy) - radius; });
        return Cross(p, cx, cy, radius * 0.9f, 0xFFFFFF);
    }
    Face(p, face, rim, 1, H - 1, [&](float x, float y) {
        return RoundedBox(x, y, 1, 1, W - 1, H - 1, std::min(W, H) * 0.28f);
    });
    // Without a size in the recipe the picture stays 3 pixels clear of the shorter sides.
    const float room = r.pictureSize ? static_cast<float>(*r.pictureSize) : std::min(W, H) - 6;
    FramePicture(p, r, frame, W / 2, H / 2, room, Colour(r, 2, 0xFFFFFF));
}

void Interface_DiscButton(RgbaPicture& p, const SpriteRecipe& r, int32_t frame) {
    const uint32_t face = Colour(r, 0, kLeaf), rim = Colour(r, 1, kCream);
    const float W = static_cast<float>(p.width), H = static_cast<float>(p.height), radius = std::min(W, H) / 2 - 1;
    Face(p, face, rim, H / 2 - radius, H / 2 + radius, [&](float x, float y) {
        return std::hypot(x - W / 2, y - H / 2) - radius;
    });
    // A square of side 1.3 radii has its corners 0.92 radii from the centre, so it stays within
    // the disc.
    FramePicture(p, r, frame, W / 2, H / 2, radius * 1.3f, Colour(r, 2, 0xFFFFFF));
}

void Interface_Emblem(RgbaPicture& p, const SpriteRecipe& r, int32_t frame) {
    const float W = static_cast<float>(p.width), H = static_cast<float>(p.height);
    // No face is painted, so the picture may take the full shorter side. The ink is still colour
    // 2, as for the buttons.
    FramePicture(p, r, frame, W / 2, H / 2, std::min(W, H), Colour(r, 2, 0xFFFFFF));
}

void Interface_Toggle(RgbaPicture& p, const SpriteRecipe& r, int32_t frame) {
    const float W = static_cast<float>(p.width), H = static_cast<float>(p.height);
    // 0 is fully on, at frame 0, and 1 fully off, at the last frame; frame 2 of 5 gives 0.5. A
    // single frame counts as on, which also avoids dividing by zero.
    const float off = r.frames > 1 ? static_cast<float>(frame) / static_cast<float>(r.frames - 1) : 0.0f;
    const uint32_t on = Colour(r, 0, 0x3E9A3A), offColour = Colour(r, 1, 0x6A6258), knob = Colour(r, 2, kCream);
    const float radius = H / 2 - 1;
    const uint32_t track = Mix(on, offColour, off);
    Face(p, track, 0xFFFFFF, 1, H - 1, [&](float x, float y) { return RoundedBox(x, y, 1, 1, W - 1, H - 1, radius); });
    // Slides from the right end to the left as off grows. At 80 by 40 the radius is 19 and the
    // knob goes from 60 over 40 to 20.
    const float knobX = (W - 1 - radius) + ((1 + radius) - (W - 1 - radius)) * off;
    Face(p, knob, Shade(knob, 0.55f), H / 2 - radius, H / 2 + radius,
         [&](float x, float y) { return std::hypot(x - knobX, y - H / 2) - (radius - 2); });
    // The state in a word's stead: a tick on the track's free side when on, a cross when off.
    if (frame == 0) Tick(p, W * 0.3f, H / 2, H * 0.5f, 0xFFFFFF);
    // Frames between the first and the last carry no mark, as the knob is then on its way across.
    if (frame == r.frames - 1) Cross(p, W * 0.7f, H / 2, H * 0.4f, 0xFFFFFF);
}

void Interface_SliderTrack(RgbaPicture& p, const SpriteRecipe& r, int32_t frame) {
    const uint32_t fill = Colour(r, 0, 0x4FA844), groove = Colour(r, 1, 0x3A3228);
    const float W = static_cast<float>(p.width), H = static_cast<float>(p.height);
    // Along the sprite's longer side: a slider's track lies across, a scroll box's stands.
    const bool across = W >= H;
    // Half the bar's thickness. At least 4, since rim and bevel together take 4 pixels from each
    // side.
    const float half = std::max(4.0f, (across ? H : W) * 0.16f);
    const float left = across ? 1 : W / 2 - half, right = across ? W - 1 : W / 2 + half;
    const float top = across ? H / 2 - half : 1, bottom = across ? H / 2 + half : H - 1;
    // Frame 1 is the filled part of the track and other frames the empty groove; both have the
    // same outline, so one can lie exactly over the other.
    Face(p, frame == 1 ? fill : groove, 0xFFFFFF, top, bottom,
         [&](float x, float y) { return RoundedBox(x, y, left, top, right, bottom, half); });
}

void Interface_SliderHandle(RgbaPicture& p, const SpriteRecipe& r, int32_t frame) {
    // Frame 1 is the lit handle: each channel goes three tenths of the way to white, so cream's
    // 208 becomes 222.
    const uint32_t face = frame == 1 ? Shade(Colour(r, 0, kCream), 1.3f) : Colour(r, 0, kCream);
    const uint32_t rim = Colour(r, 1, kBark);
    const float W = static_cast<float>(p.width), H = static_cast<float>(p.height);
    Face(p, face, rim, 1, H - 1, [&](float x, float y) {
        // Half the shorter side of the inset box, so a square sprite gives a disc and a longer one
        // a capsule.
        return RoundedBox(x, y, 1, 1, W - 1, H - 1, std::min(W, H) / 2 - 1);
    });
}

void Interface_CheckBox(RgbaPicture& p, const SpriteRecipe& r, int32_t frame) {
    const uint32_t face = Colour(r, 0, kCream), rim = Colour(r, 1, kBark), mark = Colour(r, 2, 0x2E7A2A);
    const float W = static_cast<float>(p.width), H = static_cast<float>(p.height), side = std::min(W, H);
    // Frame 3 is the tick alone, larger and without a box.
    if (frame == 3) return Tick(p, W / 2, H / 2, side * 0.8f, mark);
    Face(p, face, rim, 2, H - 2, [&](float x, float y) {
        // A square centred in the sprite, 2 pixels in: at 60 by 40 it spans 12 to 48 across and 2
        // to 38 down.
        return RoundedBox(x, y, W / 2 - side / 2 + 2, H / 2 - side / 2 + 2, W / 2 + side / 2 - 2,
                          H / 2 + side / 2 - 2, side * 0.2f);
    });
    // Drawn after the box so that the mark lies on it. Frame 0 gets neither mark and stays an
    // empty box.
    if (frame == 1) Tick(p, W / 2, H / 2, side * 0.62f, mark);
    if (frame == 2) Cross(p, W / 2, H / 2, side * 0.45f, Colour(r, 3, 0xA03020));
}

void Interface_Strip(RgbaPicture& p, const SpriteRecipe& r, int32_t) {
    const uint32_t band = Colour(r, 0, 0x2A2418), edge = Colour(r, 1, 0xD8C890);
    const float W = static_cast<float>(p.width), H = static_cast<float>(p.height);
    Paint(p, [&](float x, float y, uint32_t& rgb) {
        // The box reaches 24 rows below the canvas, as far as its corner radius. The lower corners
        // and edge line fall outside, so the strip ends flat at the bottom and has its line along
        // the top and sides only.
        const float d = RoundedBox(x, y, 0, 0, W, H + 24, 24);
        rgb = d > -3.0f ? edge : Mix(Shade(band, 1.3f), band, y / H);
        // The band is partly see-through and its 3 pixel edge nearly solid.
        return Coverage(d) * (d > -3.0f ? 0.9f : 0.62f);
    });
}

void Interface_Title(RgbaPicture& p, const SpriteRecipe& r, int32_t) {
    const uint32_t sky = Colour(r, 0, 0x6AA8D8), light = Colour(r, 1, 0xF8E8B0);
    const uint32_t far = Colour(r, 2, 0x4E7A48), near = Colour(r, 3, 0x24401E);
    const float W = static_cast<float>(p.width), H = static_cast<float>(p.height);
    const float sunX = W * 0.72f, sunY = H * 0.3f;
    Paint(p, [&](float x, float y, uint32_t& rgb) {
        // 1 at the sun and falling with distance, to about 0.37 at 0.35 of the height: 70 pixels
        // away when the sprite is 200 high.
        const float glow = std::exp(-std::hypot(x - sunX, y - sunY) / (H * 0.35f));
        rgb = Mix(Mix(sky, light, y / H * 0.6f), light, glow);
        // Full coverage all over, so the sky hides whatever the canvas held and must come first.
        return 1.0f;
    });
    auto hills = [&](uint32_t colour, float base, float height, float waves, float phase) {
        Paint(p, [&](float x, float y, uint32_t& rgb) {
            const float t = x / W * 6.2831853f;
            // The weights 0.6 and 0.4 add up to 1, so the ridge strays from base by at most
            // height. At 100 rows the far ridge stays within 56 to 68 and the near one within 75
            // to 85, so they never cross.
            const float ridge = H * base - H * height *
                                               (0.6f * std::sin(t * waves + phase) + 0.4f * std::sin(t * waves * 2.3f + phase * 1.7f));
            rgb = Mix(colour, Shade(colour, 0.7f), (y - ridge) / H);
            // Covers everything below the ridge. The distance is taken straight down, not square
            // to the slope, so edges grow sharper where the ridge is steep.
            return Coverage(ridge - y);
        });
    };
    // The far hills go first, since the near ones paint over their lower part.
    hills(far, 0.62f, 0.06f, 1.5f, 0.4f);
    hills(near, 0.8f, 0.05f, 2.5f, 2.1f);
    // At 200 rows the letters are 32 high on baseline 72, above the highest the far ridge can
    // reach, 112.
    WriteName(p, r, static_cast<int32_t>(H * 0.16f), static_cast<int32_t>(H * 0.36f));
}

void Interface_Backdrop(RgbaPicture& p, const SpriteRecipe& r, int32_t) {
    const uint32_t ground = Colour(r, 0, 0x50663E), band = Colour(r, 1, 0xD8C8A0);
    const float W = static_cast<float>(p.width), H = static_cast<float>(p.height);
    Paint(p, [&](float x, float y, uint32_t& rgb) {
        // Two whole waves across the width, so the seam has the same height at both sides. It
        // swings 5 pixels either way at any sprite size.
        const float rim = H * 0.77f + 5.0f * std::sin(x / W * 6.2831853f * 2.0f);
        if (y < rim - 2.0f) {
            rgb = Mix(Shade(ground, 0.7f), ground, y / rim);
        } else if (y < rim + 2.0f) {
            rgb = Shade(band, 0.6f);  // a darker seam where the band meets the ground
        } else {
            // This branch needs y to be at least 2 past the rim and still on the canvas, so the
            // divisor stays above zero.
            rgb = Mix(band, Shade(band, 0.9f), (y - rim) / (H - rim));
        }
        return 1.0f;
    });
}

void Interface_NamePlate(RgbaPicture& p, const SpriteRecipe& r, int32_t) {
    // At 100 rows the letters span 15 to 75. The outline is then 3, and the shadow reaches 9 rows
    // below the baseline, which leaves room for letters that hang down. No ground is painted
    // behind the name.
    WriteName(p, r, static_cast<int32_t>(p.height * 0.6f), static_cast<int32_t>(p.height * 0.75f));
}

}  // namespace datafile
