/*
 * Turns shapes into coloured vertices and writes them straight into space reserved from the
 * batcher, so a draw call here queues geometry. Most public shape functions only choose colours
 * and pass on to a shared builder; the plain variants use the draw colour whole, while the colour
 * variants take their alpha from it. Round shapes read cosine and sine tables that must be filled
 * first and are rebuilt when the precision changes. User primitives take another path: begin
 * resets a single store, the vertex calls append to it, and end copies it into the batch.
 */
#include "graphics/draw_primitives.h"

#include <algorithm>
#include <cmath>

#include "core/runtime_error.h"
#include "graphics/batcher.h"
#include "graphics/draw_state.h"
#include "graphics/texture_slots.h"

namespace {

// Shapes are drawn one pixel right and down of their coordinates so that they land on pixel centres.
constexpr float kOffset = 1.0f;
// Sizes the tables below, which need one more entry than there are segments: the last repeats the
// first angle, so segment i can read entry i + 1 without wrapping.
constexpr int32_t kMaxPrecision = 64;
constexpr int32_t kPrimitiveCapacity = 1001;

// Stays a multiple of four in 4..64; only entries 0 to circlePrecision of the tables are current.
int32_t circlePrecision = 24;
float cosTable[kMaxPrecision + 1];
float sinTable[kMaxPrecision + 1];
// Fills the tables during static initialisation. Left at zero, they would collapse every circle
// onto its centre until a precision was set.
[[maybe_unused]] const bool circleTablesFilled = [] {
    GR_InitCirclePrecision();
    return true;
}();

// The user primitive being collected. The entry is a borrowed pointer kept from one begin to the
// next, and the page size has meaning only while it is set. A slot of -1 means no texture.
struct PrimitiveStore {
    Vertex_UVColourPos vertices[kPrimitiveCapacity];
    int32_t count = 0;
    int32_t type = 0;
    int32_t textureSlot = -1;
    const TexturePageEntry* entry = nullptr;
    float pageWidth = 0.0f, pageHeight = 0.0f;
};
PrimitiveStore store;

TextureObject* WhiteTexture() { return GR_Texture_GetObject(GR_WhiteTexture); }

// Replaces the top byte with the draw alpha: 0x0000FF under the draw colour 0x80FFFFFF becomes
// 0x800000FF. Any alpha the caller passed in is lost.
uint32_t WithDrawAlpha(uint32_t colour) { return (colour & 0xFFFFFFu) | (GR_GetDrawColour() & 0xFF000000u); }

// The caller must fill all the vertices it reserves, so work out the count and any early return
// before calling this.
Vertex_PosColour* AllocPlain(int32_t type, int32_t count) {
    return static_cast<Vertex_PosColour*>(GR_Batch_Alloc(type, WhiteTexture(), kFormatPosColour, count));
}

Vertex_UVColourPos* AllocTextured(int32_t type, int32_t count) {
    return static_cast<Vertex_UVColourPos*>(GR_Batch_Alloc(type, WhiteTexture(), kFormatUVColourPos, count));
}

// The two formats order their fields differently; these overloads let the shape code ignore that.
void Put(Vertex_PosColour& v, float x, float y, uint32_t colour) { v = {x, y, GR_DrawDepth, colour}; }
void Put(Vertex_UVColourPos& v, float x, float y, uint32_t colour) { v = {0.0f, 0.0f, colour, x, y, GR_DrawDepth}; }

// Moves a whole-numbered edge slightly outwards, so 10 becomes 10.01 and 10.5 is left alone. It is
// used on right and bottom edges, after the corners are sorted.
float WholeNudged(float value) { return value == std::floor(value) ? value + 0.01f : value; }

// Corners may come in either order because the radii are absolute. The box 0,0 to 10,20 gives
// centre 6,11 and radii 5 and 10 after the offset. Colours must already carry their alpha, and the
// centre colour is ignored for an outline.
void EllipseShape(float x1, float y1, float x2, float y2, uint32_t centreColour, uint32_t edgeColour, bool outline) {
    const float X1 = x1 + kOffset, X2 = x2 + kOffset, Y1 = y1 + kOffset, Y2 = y2 + kOffset;
    const float cx = (X1 + X2) / 2.0f, cy = (Y1 + Y2) / 2.0f;
    const float rx = std::fabs(X1 - X2) / 2.0f, ry = std::fabs(Y1 - Y2) / 2.0f;
    const int32_t n = circlePrecision;
    if (outline) {
        // The extra vertex has the angle of the first and closes the strip: 24 segments take 25
        // vertices.
        Vertex_PosColour* v = AllocPlain(kPrimLineStrip, n + 1);
        for (int32_t i = 0; i <= n; ++i) Put(v[i], cx + cosTable[i] * rx, cy + sinTable[i] * ry, edgeColour);
        return;
    }
    // Each segment is its own triangle from the centre to two neighbouring rim points, so 24
    // segments take 72 vertices.
    Vertex_PosColour* v = AllocPlain(kPrimTriangleList, 3 * n);
    for (int32_t i = 0; i < n; ++i) {
        Put(v[3 * i], cx, cy, centreColour);
        Put(v[3 * i + 1], cx + cosTable[i] * rx, cy + sinTable[i] * ry, edgeColour);
        Put(v[3 * i + 2], cx + cosTable[i + 1] * rx, cy + sinTable[i + 1] * ry, edgeColour);
    }
}

void RoundRectShape(float x1, float y1, float x2, float y2, float cornerWidth, float cornerHeight,
                    uint32_t centreColour, uint32_t edgeColour, bool outline) {
    const float left0 = std::min(x1, x2), top0 = std::min(y1, y2);
    const float right0 = WholeNudged(std::max(x1, x2)), bottom0 = WholeNudged(std::max(y1, y2));
    const float X1 = left0 + kOffset, X2 = right0 + kOffset, Y1 = top0 + kOffset, Y2 = bottom0 + kOffset;
    const float cx = (X1 + X2) / 2.0f, cy = (Y1 + Y2) / 2.0f;
    const float w = std::fabs(X2 - X1), h = std::fabs(Y2 - Y1);
    // The corner sizes are full diameters, halved when the arcs are placed. Limiting them to the
    // box stops the arcs from crossing; at the limit the shape becomes an ellipse.
    const float cw = std::min(cornerWidth, w), ch = std::min(cornerHeight, h);
    // Arc centres sit half a corner inside the edges. With w = 100 and cw = 20, right is cx + 40
    // and the arc reaches 10 further, exactly to the edge.
    const float right = cx + (w - cw) / 2.0f, left = cx - (w - cw) / 2.0f;
    const float bottom = cy + (h - ch) / 2.0f, top = cy - (h - ch) / 2.0f;
    const int32_t n = circlePrecision;
    // One vertex for the centre, n + 4 for the arcs and one to close the rim make n + 6, so 30 for
    // a precision of 24.
    Vertex_UVColourPos* v = AllocTextured(outline ? kPrimLineStrip : kPrimTriangleFan, n + 6);
    int32_t k = 1;
    const float centresX[4] = {right, left, left, right};
    const float centresY[4] = {bottom, bottom, top, top};
    // Starts at the bottom right, since y grows downwards. Both ends of a quarter are included:
    // with n = 24 index 6 is used by the first two arcs, around different centres, and the step
    // between those points is the straight edge. This needs n to be a multiple of four.
    for (int32_t quarter = 0; quarter < 4; ++quarter) {
        for (int32_t i = quarter * n / 4; i <= (quarter + 1) * n / 4; ++i) {
            Put(v[k++], centresX[quarter] + cosTable[i] * cw / 2.0f, centresY[quarter] + sinTable[i] * ch / 2.0f,
                edgeColour);
        }
    }
    v[k] = v[1];
    // Slot 0 is the hub of the fan. An outline has no centre, so it repeats the first rim point
    // there, adding a segment of no length.
    if (outline) {
        v[0] = v[1];
    } else {
        Put(v[0], cx, cy, centreColour);
    }
}

// Nothing is drawn for a line of no length.
bool LineOffset(float x1, float y1, float x2, float y2, float width, float& px, float& py) {
    const float dx = x2 - x1, dy = y2 - y1;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0f) return false;
    const float h = width / 2.0f;
    // Half the width, measured at right angles to the line: from 0,0 to 10,0 with width 4 this
    // gives px = 0 and py = 2. The caller adds and subtracts it to get both sides.
    px = dy * h / length;
    py = dx * h / length;
    return true;
}

// Strips and fans with too few vertices give zero or a negative number, and unknown types give 0,
// so callers must test for more than zero.
int32_t PrimitiveCount(int32_t type, int32_t count) {
    switch (type) {
        case kPrimPointList: return count;
        case kPrimLineList: return count / 2;
        case kPrimLineStrip: return count - 1;
        case kPrimTriangleList: return count / 3;
        case kPrimTriangleStrip:
        case kPrimTriangleFan: return count - 2;
        default: return 0;
    }
}

void AppendVertex(float x, float y, float u, float v, uint32_t colour) {
    // Vertices past the capacity are dropped without an error, and the earlier ones are still
    // drawn.
    if (store.count >= kPrimitiveCapacity) return;
    store.vertices[store.count++] = {u, v, colour, x, y, GR_DrawDepth};
}

// Maps coordinates within a page entry to the whole page. With targetWidth 64, sourceX 128 and a
// page 256 wide, u = 0.5 becomes (32 + 128) / 256 = 0.625. Without an entry or a page size they
// pass through unchanged, which also avoids dividing by zero.
void AppendTextured(float x, float y, float u, float v, uint32_t colour) {
    if (store.entry != nullptr && store.pageWidth > 0.0f && store.pageHeight > 0.0f) {
        u = (store.entry->targetWidth * u + store.entry->sourceX) / store.pageWidth;
        v = (store.entry->targetHeight * v + store.entry->sourceY) / store.pageHeight;
    }
    AppendVertex(x, y, u, v, colour);
}

// Truncates, so 0.5 gives 127. Clamping first keeps the result within one byte for the shift into
// the top of a colour.
uint32_t AlphaByte(float alpha) { return static_cast<uint32_t>(GR_ClampAlpha(alpha) * 255.0f); }

}  // namespace

void GR_SetCirclePrecision(int32_t count) {
    // Both limits are multiples of four, so rounding down after the clamp cannot leave the range.
    // RoundRectShape relies on this to split the rim into equal quarters.
    circlePrecision = std::clamp(count, 4, kMaxPrecision) & ~3;
    for (int32_t i = 0; i <= circlePrecision; ++i) {
        const float angle = (2.0f * static_cast<float>(i) * 3.1415927f) / static_cast<float>(circlePrecision);
        cosTable[i] = static_cast<float>(std::cos(static_cast<double>(angle)));
        sinTable[i] = static_cast<float>(std::sin(static_cast<double>(angle)));
    }
}

int32_t GR_GetCirclePrecision() { return circlePrecision; }

void GR_InitCirclePrecision() { GR_SetCirclePrecision(24); }

// Red goes in the low byte, and each channel keeps only its low eight bits, so 300 becomes 44. The
// alpha byte stays 0.
uint32_t GR_PackColour(int32_t red, int32_t green, int32_t blue) {
    return (static_cast<uint32_t>(red) & 0xFF) | (static_cast<uint32_t>(green) & 0xFF) << 8 |
           (static_cast<uint32_t>(blue) & 0xFF) << 16;
}

void GR_Draw_Clear(uint32_t colour) {
    // Shapes still waiting in the batch were drawn before the clear; left there, they would appear
    // on top of it.
    GR_Batch_Flush();
    GR_D3D_ClearTarget(colour, 1.0f, 0, 3);
}

void GR_Draw_ClearAlpha(uint32_t colour, float alpha) { GR_Draw_Clear((colour & 0xFFFFFFu) | AlphaByte(alpha) << 24); }

void GR_Draw_Point(float x, float y) { GR_Draw_PointColour(x, y, GR_GetDrawColour()); }

void GR_Draw_PointColour(float x, float y, uint32_t colour) {
    Put(*AllocPlain(kPrimPointList, 1), x + kOffset, y + kOffset, WithDrawAlpha(colour));
}

void GR_Draw_Line(float x1, float y1, float x2, float y2) {
    GR_Draw_LineColour(x1, y1, x2, y2, GR_GetDrawColour(), GR_GetDrawColour());
}

void GR_Draw_LineColour(float x1, float y1, float x2, float y2, uint32_t colour1, uint32_t colour2) {
    Vertex_PosColour* v = AllocPlain(kPrimLineList, 2);
    Put(v[0], x1 + kOffset, y1 + kOffset, WithDrawAlpha(colour1));
    Put(v[1], x2 + kOffset, y2 + kOffset, WithDrawAlpha(colour2));
}

void GR_Draw_LineWidth(float x1, float y1, float x2, float y2, float width) {
    GR_Draw_LineWidthColour(x1, y1, x2, y2, width, GR_GetDrawColour(), GR_GetDrawColour());
}

void GR_Draw_LineWidthColour(float x1, float y1, float x2, float y2, float width, uint32_t colour1,
                             uint32_t colour2) {
    const float ax = x1 + kOffset, ay = y1 + kOffset, bx = x2 + kOffset, by = y2 + kOffset;
    float px, py;
    // Returns before anything is reserved, so a line of no length leaves no unfilled vertices in
    // the batch.
    if (!LineOffset(ax, ay, bx, by, width, px, py)) return;
    const uint32_t c1 = WithDrawAlpha(colour1), c2 = WithDrawAlpha(colour2);
    Vertex_PosColour* v = AllocPlain(kPrimTriangleFan, 4);
    // The corners run around the outline of the quad, as a fan requires; each end of the line
    // keeps its own colour.
    Put(v[0], ax - px, ay + py, c1);
    Put(v[1], bx - px, by + py, c2);
    Put(v[2], bx + px, by - py, c2);
    Put(v[3], ax + px, ay - py, c1);
}

void GR_Draw_Arrow(float x1, float y1, float x2, float y2, float size) {
    const float dx = x2 - x1, dy = y2 - y1;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0f) return;
    GR_Draw_Line(x1, y1, x2, y2);
    // The head is never longer than the line. From 0,0 to 30,0 with size 12, its base lies at x =
    // 18 and y = 4 and -4 with its tip at 30, before the one-pixel offset.
    const float s = std::min(size, length);
    const float a = dx * s / length, b = dy * s / length;
    const uint32_t colour = GR_GetDrawColour();
    Vertex_UVColourPos* v = AllocTextured(kPrimTriangleList, 3);
    Put(v[0], x2 - a - b / 3.0f + kOffset, y2 - b + a / 3.0f + kOffset, colour);
    Put(v[1], x2 + kOffset, y2 + kOffset, colour);
    Put(v[2], x2 - a + b / 3.0f + kOffset, y2 - b - a / 3.0f + kOffset, colour);
}

void GR_Draw_Rectangle(float x1, float y1, float x2, float y2, bool outline) {
    // Sorted first because the filled form below extends only the larger side.
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const uint32_t colour = GR_GetDrawColour();
    if (outline) {
        const float xs[5] = {x1, x2, x2, x1, x1}, ys[5] = {y1, y1, y2, y2, y1};
        Vertex_UVColourPos* strip = AllocTextured(kPrimLineStrip, 5);
        for (int i = 0; i < 5; ++i) Put(strip[i], xs[i] + kOffset, ys[i] + kOffset, colour);
        // Marks the four corners again as points, in addition to the line strip.
        Vertex_UVColourPos* points = AllocTextured(kPrimPointList, 4);
        for (int i = 0; i < 4; ++i) Put(points[i], xs[i] + kOffset, ys[i] + kOffset, colour);
        return;
    }
    // Only the far edges move, so both end pixels are covered: x from 10 to 20 fills 10 up to 21,
    // eleven pixels.
    const float right = x2 + kOffset, bottom = y2 + kOffset;
    Vertex_UVColourPos* v = AllocTextured(kPrimTriangleList, 6);
    Put(v[0], x1, y1, colour);
    Put(v[1], right, y1, colour);
    Put(v[2], right, bottom, colour);
    Put(v[3], right, bottom, colour);
    Put(v[4], x1, bottom, colour);
    Put(v[5], x1, y1, colour);
}

void GR_Draw_RectangleColour(float x1, float y1, float x2, float y2, uint32_t colour1, uint32_t colour2,
                             uint32_t colour3, uint32_t colour4, bool outline) {
    float left = x1, top = y1, right = x2 + kOffset, bottom = y2 + kOffset;
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    right = WholeNudged(right);
    bottom = WholeNudged(bottom);
    const uint32_t c1 = WithDrawAlpha(colour1);
    // Five vertices serve both forms: the repeated first corner closes the outline, and in the fan
    // it only adds a triangle without area. Colours run clockwise from the top left of the sorted
    // box, so they follow the screen corners and not the order of the arguments.
    Vertex_UVColourPos* v = AllocTextured(outline ? kPrimLineStrip : kPrimTriangleFan, 5);
    Put(v[0], left, top, c1);
    Put(v[1], right, top, WithDrawAlpha(colour2));
    Put(v[2], right, bottom, WithDrawAlpha(colour3));
    Put(v[3], left, bottom, WithDrawAlpha(colour4));
    Put(v[4], left, top, c1);
}

void GR_Draw_RoundRect(float x1, float y1, float x2, float y2, float cornerWidth, float cornerHeight, bool outline) {
    RoundRectShape(x1, y1, x2, y2, cornerWidth, cornerHeight, GR_GetDrawColour(), GR_GetDrawColour(), outline);
}

void GR_Draw_RoundRectColour(float x1, float y1, float x2, float y2, float cornerWidth, float cornerHeight,
                             uint32_t colour1, uint32_t colour2, bool outline) {
    RoundRectShape(x1, y1, x2, y2, cornerWidth, cornerHeight, WithDrawAlpha(colour1), WithDrawAlpha(colour2),
                   outline);
}

void GR_Draw_Circle(float x, float y, float radius, bool outline) {
    // A negative radius draws the same circle, because EllipseShape takes absolute radii.
    EllipseShape(x - radius, y - radius, x + radius, y + radius, GR_GetDrawColour(), GR_GetDrawColour(), outline);
}

void GR_Draw_CircleColour(float x, float y, float radius, uint32_t colour1, uint32_t colour2, bool outline) {
    EllipseShape(x - radius, y - radius, x + radius, y + radius, WithDrawAlpha(colour1), WithDrawAlpha(colour2),
                 outline);
}

void GR_Draw_Ellipse(float x1, float y1, float x2, float y2, bool outline) {
    EllipseShape(x1, y1, x2, y2, GR_GetDrawColour(), GR_GetDrawColour(), outline);
}

void GR_Draw_EllipseColour(float x1, float y1, float x2, float y2, uint32_t colour1, uint32_t colour2, bool outline) {
    EllipseShape(x1, y1, x2, y2, WithDrawAlpha(colour1), WithDrawAlpha(colour2), outline);
}

void GR_Draw_Triangle(float x1, float y1, float x2, float y2, float x3, float y3, bool outline) {
    const uint32_t c = GR_GetDrawColour();
    GR_Draw_TriangleColour(x1, y1, x2, y2, x3, y3, c, c, c, outline);
}

void GR_Draw_TriangleColour(float x1, float y1, float x2, float y2, float x3, float y3, uint32_t colour1,
                            uint32_t colour2, uint32_t colour3, bool outline) {
    const uint32_t c1 = WithDrawAlpha(colour1);
    // An outline needs a fourth vertex, a copy of the first, to draw the third side.
    Vertex_UVColourPos* v = AllocTextured(outline ? kPrimLineStrip : kPrimTriangleList, outline ? 4 : 3);
    Put(v[0], x1 + kOffset, y1 + kOffset, c1);
    Put(v[1], x2 + kOffset, y2 + kOffset, WithDrawAlpha(colour2));
    Put(v[2], x3 + kOffset, y3 + kOffset, WithDrawAlpha(colour3));
    if (outline) v[3] = v[0];
}

void GR_Draw_Button(float x1, float y1, float x2, float y2, bool up) {
    constexpr uint32_t kLight = 0xFFFFFF, kDark = 0x808080;
    const uint32_t topLeft = up ? kLight : kDark, bottomRight = up ? kDark : kLight;
    // The two triangles share the diagonal from bottom left to top right and cover the whole
    // button. The face drawn over them in the draw colour is inset by 2, leaving the light and
    // dark parts visible as a bevel.
    GR_Draw_TriangleColour(x1, y1, x2, y1, x1, y2, topLeft, topLeft, topLeft, false);
    GR_Draw_TriangleColour(x1, y2, x2, y1, x2, y2, bottomRight, bottomRight, bottomRight, false);
    GR_Draw_Rectangle(x1 + 2.0f, y1 + 2.0f, x2 - 2.0f, y2 - 2.0f, false);
}

void GR_Draw_Healthbar(float x1, float y1, float x2, float y2, float amount, uint32_t backColour, uint32_t minColour,
                       uint32_t midColour, uint32_t maxColour, int32_t direction, bool showBack, bool showBorder) {
    if (showBack) {
        GR_Draw_RectangleColour(x1, y1, x2, y2, backColour, backColour, backColour, backColour, false);
        if (showBorder) GR_Draw_RectangleColour(x1, y1, x2, y2, 0, 0, 0, 0, true);
    }
    // Comes after the background, so an empty bar still shows its back and border.
    amount = std::clamp(amount, 0.0f, 100.0f);
    if (amount <= 0.0f) return;
    const float r = amount / 100.0f * (x2 - x1), t = amount / 100.0f * (y2 - y1);
    // Moves the edge opposite the one the bar grows from: 1 grows from the right, 2 from the top,
    // 3 from the bottom, and anything else from the left. For x 0 to 200 at 25 percent, direction
    // 1 moves x1 to 150.
    switch (direction) {
        case 1: x1 = x2 - r; break;
        case 2: y2 = y1 + t; break;
        case 3: y1 = y2 - t; break;
        default: x2 = x1 + r; break;
    }
    // Blends in two halves that meet at midColour: 25 is halfway from minimum to middle, and 75
    // halfway from middle to maximum.
    const uint32_t colour = amount > 50.0f ? Colour_Merge(midColour, maxColour, (amount - 50.0f) / 50.0f)
                                           : Colour_Merge(minColour, midColour, amount / 50.0f);
    GR_Draw_RectangleColour(x1, y1, x2, y2, colour, colour, colour, colour, false);
    if (showBorder) GR_Draw_RectangleColour(x1, y1, x2, y2, 0, 0, 0, 0, true);
}

void GR_PrimitiveBegin(int32_t type, double texture) {
    // Everything is reset before the texture is looked up, so a rejected texture cannot leave the
    // previous one in use.
    store.count = 0;
    store.type = type;
    store.textureSlot = -1;
    store.entry = nullptr;
    if (texture == -1.0) return;
    // Page entries come back from game code only as handles of the entry table; a number is never an address.
    if (const TexturePageEntry* entry = TPE_FromHandle(texture); entry != nullptr) {
        const TextureSlot* page = GR_Texture_GetSlot(entry->texture);
        store.textureSlot = entry->texture;
        store.entry = entry;
        // A missing page gives size 0, which makes AppendTextured leave the coordinates as they
        // are.
        store.pageWidth = page != nullptr ? page->width : 0.0f;
        store.pageHeight = page != nullptr ? page->height : 0.0f;
        return;
    }
    // A slot id is a whole number in range; anything else (not a number included) names no texture.
    if (texture >= 0.0 && texture <= 2147483647.0 && texture == std::floor(texture) &&
        GR_Texture_Exists(static_cast<int32_t>(texture))) {
        store.textureSlot = static_cast<int32_t>(texture);
        return;
    }
    Error_Report("Illegal texture supplied.", true);
}

void GR_PrimitiveVertex(float x, float y) { AppendVertex(x, y, 0.0f, 0.0f, GR_GetDrawColour()); }

// The alpha given here replaces the draw alpha, unlike in the coloured shapes.
void GR_PrimitiveVertexColour(float x, float y, uint32_t colour, float alpha) {
    AppendVertex(x, y, 0.0f, 0.0f, (colour & 0xFFFFFFu) | AlphaByte(alpha) << 24);
}

void GR_PrimitiveVertexTexture(float x, float y, float u, float v) {
    AppendTextured(x, y, u, v, GR_GetDrawColour());
}

void GR_PrimitiveVertexTextureColour(float x, float y, float u, float v, uint32_t colour, float alpha) {
    AppendTextured(x, y, u, v, (colour & 0xFFFFFFu) | AlphaByte(alpha) << 24);
}

void GR_PrimitiveEnd() {
    if (PrimitiveCount(store.type, store.count) <= 0) return;
    // The slot is checked again because the texture may have gone since begin; it is then drawn
    // without one.
    TextureObject* texture = GR_Texture_Exists(store.textureSlot) ? GR_Texture_GetObject(store.textureSlot) : nullptr;
    auto* v = static_cast<Vertex_UVColourPos*>(GR_Batch_Alloc(store.type, texture, kFormatUVColourPos, store.count));
    // The store is not emptied, so a second end draws the same vertices again and the count stays
    // readable until the next begin.
    std::copy_n(store.vertices, store.count, v);
}

int32_t GR_PrimitiveVertexCount() { return store.count; }
