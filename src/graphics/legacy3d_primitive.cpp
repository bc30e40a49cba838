/*
 * Builds old-style 3D geometry: vertices gather in one staging array between a begin and an end,
 * and the end passes them to a recorder if one is set, or else copies them into the draw batch.
 * All of it works on a single global state, so begin, vertices and end must come in that order and
 * primitives cannot be nested. When the array fills up, its content is submitted and the vertices
 * needed to carry on are moved to the front. The solid shapes and the flat ones use the same path,
 * with texture repeat switched on around them.
 */
#include "graphics/legacy3d_primitive.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/draw_state.h"
#include "graphics/render_state.h"
#include "graphics/texture_object.h"
#include "graphics/texture_slots.h"

#include "core/math_builtins.h"

// The primitive in progress. Ending it resets nothing: kind, texture and vertices stay until the
// next begin.
LegacyPrimitiveState LegacyPrimitive;
// While set, it receives finished primitives in place of the draw batch. Its vertex pointer is the
// shared staging array, which the next primitive overwrites, so a recorder has to copy what it
// keeps.
LegacyPrimitiveSink LegacyPrimitive_Recorder = nullptr;

namespace {

// The fewest vertices that draw anything, by kind (none for unknown kinds).
constexpr int32_t kMinimumVertices[7] = {0, 1, 2, 2, 3, 3, 3};

// A triangle list carries nothing over when it is split, so its limit must be a multiple of three,
// which ties kLegacyPrimitiveStaging to one more than such a multiple. Capacity 0 makes Put drop
// the vertices.
int32_t CapacityOf(int32_t kind) {
    if (kind == kPrimTriangleList) return kLegacyPrimitiveStaging - 1;
    return kind >= kPrimPointList && kind <= kPrimTriangleFan ? kLegacyPrimitiveStaging : 0;
}

// The lowest colour bit tells where a colour came from: clear for the draw colour, set by
// OwnColour for one given with the vertex. A recorded model can so be recoloured without touching
// vertices that have their own. It costs at most one step of that channel.
uint32_t DrawColour() { return GR_GetDrawColour() & ~1u; }
uint32_t OwnColour(uint32_t colour, float alpha) {
    return GR_ColourWithAlpha(colour, std::clamp(alpha, 0.0f, 1.0f)) | 1u;
}

// A kind outside 1..6 has no room, so its vertices are dropped.
void LegacyPrimitive_Continue() {
    LegacyPrimitiveState& p = LegacyPrimitive;
    // Copies rather than references, because the carried vertices are written back over the front
    // of the same array.
    const Vertex_PosNormalColourUV first = p.vertices[0];
    const Vertex_PosNormalColourUV a = p.vertices[std::max(p.count - 2, 0)];
    const Vertex_PosNormalColourUV b = p.vertices[std::max(p.count - 1, 0)];
    const int32_t submitted = p.count;
    // Ending keeps the kind, texture and capacity, so resetting the count is enough for the
    // primitive to go on.
    LegacyPrimitive_End();
    p.count = 0;
    switch (p.kind) {
        case kPrimLineStrip: p.vertices[p.count++] = b; break;
        case kPrimTriangleStrip:
            p.vertices[p.count++] = a;
            // In a strip every second triangle has its winding reversed, so the split must keep
            // the parity. After 5 vertices the next triangle would be number 3, an odd one; the
            // doubled vertex makes an empty triangle 0 and puts the next real one at 1, odd again.
            if (submitted % 2 != 0) p.vertices[p.count++] = a;
            p.vertices[p.count++] = b;
            break;
        case kPrimTriangleFan:
            // Each fan triangle uses the first vertex, so it is carried along with the last one on
            // the rim.
            p.vertices[p.count++] = first;
            p.vertices[p.count++] = b;
            break;
        default: break;
    }
}

void Put(float x, float y, float z, float nx, float ny, float nz, uint32_t colour, float u, float v) {
    LegacyPrimitiveState& p = LegacyPrimitive;
    if (p.capacity == 0) return;
    // Splits when one more vertex arrives, not when the array becomes full, so a primitive that
    // fits exactly is submitted once, by its end.
    if (p.count >= p.capacity) LegacyPrimitive_Continue();
    float mappedU = u, mappedV = v;
    if (p.pageEntry != nullptr) {
        // Turns a coordinate within the page entry into one on the whole page. For an entry 64
        // wide at x 128 on a page 256 wide, u = 0.5 gives (64 * 0.5 + 128) / 256 = 0.625.
        mappedU = (static_cast<float>(p.pageEntry->targetWidth) * u + static_cast<float>(p.pageEntry->sourceX)) /
                  p.pageWidth;
        mappedV = (static_cast<float>(p.pageEntry->targetHeight) * v + static_cast<float>(p.pageEntry->sourceY)) /
                  p.pageHeight;
    }
    p.vertices[p.count++] = {x, y, z, nx, ny, nz, colour, mappedU, mappedV};
}

// Every shape flushes around itself with texture repeat on, and restores the repeat setting even when it draws
// nothing.
class ShapeFrame {
public:
    ShapeFrame() : m_repeat(GR_GetTextureRepeat()) {
        // Vertices batched earlier belong to the old repeat setting, so they go out before it
        // changes.
        GR_Batch_Flush();
        GR_SetTextureRepeat(true);
    }
    ShapeFrame(const ShapeFrame&) = delete;
    ShapeFrame& operator=(const ShapeFrame&) = delete;
    ~ShapeFrame() {
        // The shape's own vertices must go out while repeat is still on; restoring first would
        // draw them with the caller's setting.
        GR_Batch_Flush();
        GR_SetTextureRepeat(m_repeat);
    }

private:
    bool m_repeat;
};

constexpr int32_t kMaxSteps = 128;

// Cosines and sines around one full turn. The extra entry, at index steps, repeats the start of
// the circle so that rings close.
struct StepTable {
    int32_t steps;
    float cosines[kMaxSteps + 1];
    float sines[kMaxSteps + 1];
};

void BuildSteps(StepTable& table, int32_t steps) {
    // Fewer than 3 steps enclose no area and more than 128 would overrun the arrays, so 1 becomes
    // 3 and 500 becomes 128.
    table.steps = std::clamp(steps, 3, kMaxSteps);
    for (int32_t k = 0; k <= table.steps; ++k) {
        // With 24 steps, k = 6 gives a quarter turn: cosine 0 and sine 1, up to rounding.
        const float t = static_cast<float>(k) * 2.0f * kPiF / static_cast<float>(table.steps);
        table.cosines[k] = static_cast<float>(std::cos(static_cast<double>(t)));
        table.sines[k] = static_cast<float>(std::sin(static_cast<double>(t)));
    }
}

// Centre and half extents of the box between two corners: x from 0 to 10 gives mx = 5 and rx = 5.
// A half extent is negative when the second corner is the smaller one, which mirrors the shape.
struct Box {
    float mx, my, mz, rx, ry, rz;
    Box(float x1, float y1, float z1, float x2, float y2, float z2)
        : mx((x1 + x2) / 2), my((y1 + y2) / 2), mz((z1 + z2) / 2), rx((x2 - x1) / 2), ry((y2 - y1) / 2),
          rz((z2 - z1) / 2) {}
};

// The closing fan on the low face: centre, then the ring backwards.
void BaseFan(const Box& box, const StepTable& table, float z1, double texture, uint32_t colour) {
    LegacyPrimitive_Begin(kPrimTriangleFan, texture);
    Put(box.mx, box.my, z1, 0, 0, -1, colour, 0, 0);
    // Backwards, so that seen from below the ring turns the same way as the cylinder's top fan
    // does seen from above. Using both end indices closes the circle.
    for (int32_t k = table.steps; k >= 0; --k) {
        Put(box.mx + table.cosines[k] * box.rx, box.my + table.sines[k] * box.ry, z1, 0, 0, -1, colour, 0, 0);
    }
    LegacyPrimitive_End();
}

}  // namespace

// Starts a primitive and settles its texture. An existing slot number is tried first, then a page
// entry's handle; if neither fits, the slot stays -1 and the primitive is untextured. Vertices of
// a primitive that was not ended are discarded.
void LegacyPrimitive_Begin(int32_t kind, double texture) {
    LegacyPrimitiveState& p = LegacyPrimitive;
    p.count = 0;
    p.kind = kind;
    p.textureSlot = -1;
    p.pageEntry = nullptr;
    // The range is tested before the cast, since converting a double outside the int32 range is
    // undefined; NaN fails the first comparison.
    const bool wholeNumber = texture >= 0.0 && texture <= 2147483647.0 &&
                             texture == static_cast<double>(static_cast<int32_t>(texture));
    if (wholeNumber && GR_Texture_Exists(static_cast<int32_t>(texture))) {
        p.textureSlot = static_cast<int32_t>(texture);
    } else if (const TexturePageEntry* entry = TPE_FromHandle(texture);
               entry != nullptr && GR_Texture_Exists(entry->texture)) {
        // The entry's texture was just found to exist. The page size is stored only here, and Put
        // reads it only when pageEntry is set.
        const TextureObject* object = GR_Texture_GetObject(entry->texture);
        p.pageEntry = entry;
        p.textureSlot = entry->texture;
        p.pageWidth = static_cast<float>(object->width);
        p.pageHeight = static_cast<float>(object->height);
    }
    p.capacity = CapacityOf(kind);
}

// A primitive with fewer vertices than its kind needs draws nothing.
void LegacyPrimitive_End() {
    const LegacyPrimitiveState& p = LegacyPrimitive;
    // The kind is checked first because it then indexes kMinimumVertices.
    if (p.kind < kPrimPointList || p.kind > kPrimTriangleFan || p.count < kMinimumVertices[p.kind]) return;
    // The recorder gets vertices whose coordinates are already mapped to the page, but not the
    // texture itself.
    if (LegacyPrimitive_Recorder != nullptr) {
        LegacyPrimitive_Recorder(p.kind, p.count, p.vertices);
        return;
    }
    TextureObject* texture = p.textureSlot == -1 ? nullptr : GR_Texture_GetObject(p.textureSlot);
    void* room = GR_Batch_Alloc(p.kind, texture, kFormatPosNormalColourUV, p.count);
    std::memcpy(room, p.vertices, sizeof(Vertex_PosNormalColourUV) * static_cast<size_t>(p.count));
}

// The vertex functions differ only in what they supply: a missing normal or texture coordinate is
// 0, and a missing colour is the draw colour at the time of this call, not at the end of the
// primitive.
void LegacyPrimitive_Vertex(float x, float y, float z) { Put(x, y, z, 0, 0, 0, DrawColour(), 0, 0); }
void LegacyPrimitive_VertexColour(float x, float y, float z, uint32_t colour, float alpha) {
    Put(x, y, z, 0, 0, 0, OwnColour(colour, alpha), 0, 0);
}
void LegacyPrimitive_VertexTexture(float x, float y, float z, float u, float v) {
    Put(x, y, z, 0, 0, 0, DrawColour(), u, v);
}
void LegacyPrimitive_VertexTextureColour(float x, float y, float z, float u, float v, uint32_t colour, float alpha) {
    Put(x, y, z, 0, 0, 0, OwnColour(colour, alpha), u, v);
}
void LegacyPrimitive_VertexNormal(float x, float y, float z, float nx, float ny, float nz) {
    Put(x, y, z, nx, ny, nz, DrawColour(), 0, 0);
}
void LegacyPrimitive_VertexNormalColour(float x, float y, float z, float nx, float ny, float nz, uint32_t colour,
                                        float alpha) {
    Put(x, y, z, nx, ny, nz, OwnColour(colour, alpha), 0, 0);
}
void LegacyPrimitive_VertexNormalTexture(float x, float y, float z, float nx, float ny, float nz, float u, float v) {
    Put(x, y, z, nx, ny, nz, DrawColour(), u, v);
}
void LegacyPrimitive_VertexNormalTextureColour(float x, float y, float z, float nx, float ny, float nz, float u,
                                               float v, uint32_t colour, float alpha) {
    Put(x, y, z, nx, ny, nz, OwnColour(colour, alpha), u, v);
}

void Shape3D_Block(float x1, float y1, float z1, float x2, float y2, float z2, double texture, float hr, float vr) {
    ShapeFrame frame;
    LegacyPrimitive_Begin(kPrimTriangleList, texture);
    const uint32_t c = DrawColour();
    Vertex_PosNormalColourUV* out = LegacyPrimitive.vertices;
    // Each face: its normal and six corners as (position, u, v).
    const Vertex_PosNormalColourUV block[36] = {
        {x1, y1, z1, 0, 0, -1, c, 0, 0},   {x1, y2, z1, 0, 0, -1, c, 0, vr},  {x2, y2, z1, 0, 0, -1, c, hr, vr},
        {x2, y2, z1, 0, 0, -1, c, hr, vr}, {x2, y1, z1, 0, 0, -1, c, hr, 0},  {x1, y1, z1, 0, 0, -1, c, 0, 0},
        {x1, y1, z2, 0, 0, 1, c, 0, 0},    {x2, y1, z2, 0, 0, 1, c, hr, 0},   {x2, y2, z2, 0, 0, 1, c, hr, vr},
        {x2, y2, z2, 0, 0, 1, c, hr, vr},  {x1, y2, z2, 0, 0, 1, c, 0, vr},   {x1, y1, z2, 0, 0, 1, c, 0, 0},
        {x1, y2, z1, 0, 1, 0, c, 0, 0},    {x1, y2, z2, 0, 1, 0, c, 0, vr},   {x2, y2, z2, 0, 1, 0, c, hr, vr},
        {x2, y2, z2, 0, 1, 0, c, hr, vr},  {x2, y2, z1, 0, 1, 0, c, hr, 0},   {x1, y2, z1, 0, 1, 0, c, 0, 0},
        {x2, y2, z1, 1, 0, 0, c, 0, 0},    {x2, y2, z2, 1, 0, 0, c, 0, vr},   {x2, y1, z2, 1, 0, 0, c, hr, vr},
        {x2, y1, z2, 1, 0, 0, c, hr, vr},  {x2, y1, z1, 1, 0, 0, c, hr, 0},   {x2, y2, z1, 1, 0, 0, c, 0, 0},
        {x2, y1, z1, 0, -1, 0, c, 0, 0},   {x2, y1, z2, 0, -1, 0, c, 0, vr},  {x1, y1, z2, 0, -1, 0, c, hr, vr},
        {x1, y1, z2, 0, -1, 0, c, hr, vr}, {x1, y1, z1, 0, -1, 0, c, hr, 0},  {x2, y1, z1, 0, -1, 0, c, 0, 0},
        {x1, y1, z1, -1, 0, 0, c, 0, 0},   {x1, y1, z2, -1, 0, 0, c, 0, vr},  {x1, y2, z2, -1, 0, 0, c, hr, vr},
        {x1, y2, z2, -1, 0, 0, c, hr, vr}, {x1, y2, z1, -1, 0, 0, c, hr, 0},  {x1, y1, z1, -1, 0, 0, c, 0, 0},
    };
    // The corners go in as one copy and not through Put, so the count must be set by hand for the
    // end to see them.
    std::memcpy(out, block, sizeof block);
    LegacyPrimitive.count = 36;
    LegacyPrimitive_End();
}

void Shape3D_Cylinder(float x1, float y1, float z1, float x2, float y2, float z2, double texture, float hr, float vr,
                      bool closed, int32_t steps) {
    ShapeFrame frame;
    StepTable table;
    BuildSteps(table, steps);
    const Box box(x1, y1, z1, x2, y2, z2);
    const uint32_t c = DrawColour();
    const auto ringX = [&](int32_t k) { return box.mx + table.cosines[k] * box.rx; };
    const auto ringY = [&](int32_t k) { return box.my + table.sines[k] * box.ry; };
    // The top is a fan of its own and not part of the side strip, because its corners need the
    // normal (0, 0, 1) while the side's point outwards.
    if (closed) {
        LegacyPrimitive_Begin(kPrimTriangleFan, texture);
        Put(box.mx, box.my, z2, 0, 0, 1, c, 0, vr);
        for (int32_t k = 0; k <= table.steps; ++k) Put(ringX(k), ringY(k), z2, 0, 0, 1, c, 0, vr);
        LegacyPrimitive_End();
    }
    LegacyPrimitive_Begin(kPrimTriangleStrip, texture);
    for (int32_t k = 0; k <= table.steps; ++k) {
        // The last pair lies on the first one but has u = hr instead of 0, so the texture wraps
        // without running backwards across the seam. With hr = 2 and 24 steps, k = 12 gives u = 1.
        const float u = static_cast<float>(k) * hr / static_cast<float>(table.steps);
        Put(ringX(k), ringY(k), z2, table.cosines[k], table.sines[k], 0, c, u, vr);
        Put(ringX(k), ringY(k), z1, table.cosines[k], table.sines[k], 0, c, u, 0);
    }
    LegacyPrimitive_End();
    if (closed) BaseFan(box, table, z1, texture, c);
}

void Shape3D_Cone(float x1, float y1, float z1, float x2, float y2, float z2, double texture, float hr, float vr,
                  bool closed, int32_t steps) {
    ShapeFrame frame;
    StepTable table;
    BuildSteps(table, steps);
    const Box box(x1, y1, z1, x2, y2, z2);
    const uint32_t c = DrawColour();
    LegacyPrimitive_Begin(kPrimTriangleStrip, texture);
    for (int32_t k = 0; k <= table.steps; ++k) {
        const float u = static_cast<float>(k) * hr / static_cast<float>(table.steps);
        // The tip is repeated for each step so that it can carry that step's u. Every second
        // triangle of the strip is therefore empty, with two corners at the tip.
        Put(box.mx, box.my, z2, 0, 0, 1, c, u, vr);
        Put(box.mx + table.cosines[k] * box.rx, box.my + table.sines[k] * box.ry, z1, table.cosines[k],
            table.sines[k], 0, c, u, 0);
    }
    LegacyPrimitive_End();
    if (closed) BaseFan(box, table, z1, texture, c);
}

void Shape3D_Ellipsoid(float x1, float y1, float z1, float x2, float y2, float z2, double texture, float hr, float vr,
                       int32_t steps) {
    ShapeFrame frame;
    StepTable table;
    BuildSteps(table, steps);
    const Box box(x1, y1, z1, x2, y2, z2);
    const uint32_t c = DrawColour();
    // From pole to pole is half a turn, so half as many rings as steps are used, rounded up: 24
    // steps give 12 rings and 17 give 9.
    const int32_t rings = (table.steps + 1) / 2;
    for (int32_t j = 0; j < rings; ++j) {
        const float a0 = static_cast<float>(j) * kPiF / static_cast<float>(rings);
        // Computed just as a0 is for the next ring, so neighbouring strips share identical edge
        // positions and leave no gap.
        const float a1 = static_cast<float>(j + 1) * kPiF / static_cast<float>(rings);
        const float s0 = static_cast<float>(std::sin(static_cast<double>(a0)));
        const float c0 = static_cast<float>(std::cos(static_cast<double>(a0)));
        const float s1 = static_cast<float>(std::sin(static_cast<double>(a1)));
        const float c1 = static_cast<float>(std::cos(static_cast<double>(a1)));
        const float v0 = static_cast<float>(j) * vr / static_cast<float>(rings);
        const float v1 = static_cast<float>(j + 1) * vr / static_cast<float>(rings);
        LegacyPrimitive_Begin(kPrimTriangleStrip, texture);
        for (int32_t k = 0; k <= table.steps; ++k) {
            const float u = static_cast<float>(k) * hr / static_cast<float>(table.steps);
            const float ck = table.cosines[k], sk = table.sines[k];
            // The sine scales the ring's radius and the cosine its height. In the first ring s0 is
            // 0, so all these points fall on the pole at mz + rz.
            Put(box.mx + box.rx * s0 * ck, box.my + box.ry * s0 * sk, box.mz + box.rz * c0, s0 * ck, s0 * sk, c0, c,
                u, v0);
            Put(box.mx + box.rx * s1 * ck, box.my + box.ry * s1 * sk, box.mz + box.rz * c1, s1 * ck, s1 * sk, c1, c,
                u, v1);
        }
        LegacyPrimitive_End();
    }
}

void Shape3D_Wall(float x1, float y1, float z1, float x2, float y2, float z2, double texture, float hr, float vr) {
    ShapeFrame frame;
    const float length = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    // Both ends on the same x and y give no direction, and the normal below would divide by zero.
    // The frame still restores the repeat setting on this return.
    if (length == 0.0f) return;
    // The wall's direction turned a quarter and scaled to length 1: from (0, 0) to (10, 0) the
    // normal is (0, -1).
    const float nx = (y2 - y1) / length, ny = -(x2 - x1) / length;
    const uint32_t c = DrawColour();
    LegacyPrimitive_Begin(kPrimTriangleFan, texture);
    Put(x1, y1, z1, nx, ny, 0, c, 0, 0);
    Put(x2, y2, z1, nx, ny, 0, c, hr, 0);
    Put(x2, y2, z2, nx, ny, 0, c, hr, vr);
    Put(x1, y1, z2, nx, ny, 0, c, 0, vr);
    LegacyPrimitive_End();
}

void Shape3D_Floor(float x1, float y1, float z1, float x2, float y2, float z2, double texture, float hr, float vr) {
    ShapeFrame frame;
    // A floor slopes along x only, with z1 at x1 and z2 at x2, so its length is measured in the
    // x-z plane and y plays no part.
    const float length = std::sqrt((x2 - x1) * (x2 - x1) + (z2 - z1) * (z2 - z1));
    if (length == 0.0f) return;
    // Perpendicular to the slope: going 3 along x and 4 up gives length 5 and the normal (-0.8, 0,
    // 0.6). A level floor with x2 above x1 gets (0, 0, 1), and swapping the two turns it
    // downwards.
    const float nx = -(z2 - z1) / length, nz = (x2 - x1) / length;
    const uint32_t c = DrawColour();
    LegacyPrimitive_Begin(kPrimTriangleFan, texture);
    Put(x1, y1, z1, nx, 0, nz, c, 0, 0);
    Put(x1, y2, z1, nx, 0, nz, c, 0, vr);
    Put(x2, y2, z2, nx, 0, nz, c, hr, vr);
    Put(x2, y1, z2, nx, 0, nz, c, hr, 0);
    LegacyPrimitive_End();
}
