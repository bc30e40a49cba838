// Drawing vector sprites: a frame's objects placed by their matrices, coloured by their colour transforms and
// clipped by the objects that are clip masks (counted in the stencil buffer); single shapes for draw_shape with a
// queue of open clip shapes; tiling; and the point-in-shape test of collision_shape.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "collision/collision_builtins.h"
#include "core/debug_console.h"
#include "core/value_conversion.h"
#include "graphics/batcher.h"
#include "graphics/draw_state.h"
#include "graphics/render_state.h"
#include "graphics/shader_resource.h"
#include "graphics/texture_slots.h"
#include "graphics/view.h"
#include "sprites/sprite.h"
#include "sprites/sprite_table.h"
#include "sprites/vector_payload.h"

namespace {

// Shape coordinates are twentieths of a pixel, so at scale 1 a point at x = 640 lies 640 * 0.05 =
// 32 pixels from the shape's zero point.
constexpr float kTwip = 0.05f;
// A 16-bit index can name points 0 to 65535 and no further. A fill with more points is skipped
// with a message, while lines and the point test keep the first 65536.
constexpr size_t kMostPoints = 65536;
// Bounds the draw_shape queue only; the masks within a sprite frame are held in a separate list
// that does not use this limit.
constexpr size_t kMostClipShapes = 256;
// With the offset of 0.5 that MapFill sets, -16384 becomes -0.5 + 0.5 = 0 and 16384 becomes 0.5 +
// 0.5 = 1.
constexpr float kGradientScale = 1.0f / 32768.0f;
// Whole triangles only: the integer division drops a remainder of one or two vertices, so a
// triangle is not split between two allocations.
constexpr int32_t kGroupTriangles = GR_Batch_MaxVertices() / 3;

// Values for kRS_StencilFunc (the compares) and kRS_StencilPass (the operations).
enum : uint32_t {
    kCompareEqual = 3,
    kCompareAlways = 8,
    kStencilKeep = 1,
    kStencilIncrement = 7,
    kStencilDecrement = 8,
};

// The render states that clipping changes; a frame's draw also keeps the two address states of stage 0.
constexpr int kClipStates[] = {kRS_StencilRef,  kRS_StencilEnable,   kRS_StencilFunc,
                               kRS_StencilPass, kRS_ColourWriteMask, kRS_DepthWrite};

// A snapshot of the states that clipping and drawing overwrite. It holds zeros until Save has run,
// so Restore must not come before Save.
struct SavedStates {
    uint32_t render[std::size(kClipStates)] = {};
    uint32_t address[2] = {};
    // Remembers whether the address states were read, so that Restore does not write the initial
    // zeros over states that were not saved.
    bool samplers = false;

    // DrawVector passes true because it changes the address states itself; DrawShape leaves them
    // alone and passes false.
    void Save(bool withSamplers) {
        for (size_t i = 0; i < std::size(kClipStates); ++i) render[i] = StateManager_GetRenderState(kClipStates[i]);
        samplers = withSamplers;
        if (samplers) {
            address[0] = StateManager_GetSamplerState(0, kSS_AddressU);
            address[1] = StateManager_GetSamplerState(0, kSS_AddressV);
        }
    }
    void Restore() const {
        for (size_t i = 0; i < std::size(kClipStates); ++i) StateManager_SetRenderState(kClipStates[i], render[i]);
        if (samplers) {
            StateManager_SetSamplerState(0, kSS_AddressU, address[0]);
            StateManager_SetSamplerState(0, kSS_AddressV, address[1]);
        }
    }
    // The indexes 4 and 5 are the places of kRS_ColourWriteMask and kRS_DepthWrite in kClipStates.
    // Reordering that array without changing these would hand clipping the wrong states to put
    // back.
    uint32_t ColourWrites() const { return render[4]; }
    uint32_t DepthWrites() const { return render[5]; }
};

// Per channel (red, green, blue, alpha): multiplied by multiplier / 256, then offset.
struct ColourTransform {
    // 256 leaves a channel as it is and 128 halves it; negative values are possible, since the
    // result is clamped only after the offset is added.
    int32_t multipliers[4];
    int32_t offsets[4];
};

// A payload colour 0xAARRGGBB times the draw multiplier (a vertex colour, red in the low byte) and the transform,
// as a vertex colour.
uint32_t Coloured(uint32_t argb, uint32_t multiplier, const ColourTransform& t) {
    // Reordered so that index c matches byte c of the multiplier and of the result: the payload
    // has red in bits 16 to 23, a vertex colour has it in the lowest byte.
    const uint32_t channels[4] = {(argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, argb >> 24};
    uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
        // Shifting by 8 divides by 256, not 255, so a full channel under a full multiplier gives
        // 255 * 255 >> 8 = 254.
        const int64_t scaled = (static_cast<int64_t>(channels[c]) * ((multiplier >> (8 * c)) & 0xFF)) >> 8;
        // The 64-bit product cannot overflow whatever 32-bit multiplier the payload holds. The
        // clamp that follows keeps a large or negative value from spilling into the neighbouring
        // channels.
        const int64_t value = ((scaled * t.multipliers[c]) >> 8) + t.offsets[c];
        out |= static_cast<uint32_t>(std::clamp<int64_t>(value, 0, 255)) << (8 * c);
    }
    return out;
}

// Points are row vectors here, as Transform shows, so the translation sits in row 3.
Matrix4x4 Translation(float x, float y) {
    Matrix4x4 m;
    Matrix_Identity(m);
    m(3, 0) = x;
    m(3, 1) = y;
    return m;
}

Matrix4x4 Scaling(float x, float y) {
    Matrix4x4 m;
    Matrix_Identity(m);
    m(0, 0) = x;
    m(1, 1) = y;
    return m;
}

// The point goes through first and then second, so chains of Then read in the order in which the
// steps happen.
Matrix4x4 Then(const Matrix4x4& first, const Matrix4x4& second) {
    Matrix4x4 out;
    Matrix_Multiply(out, first, second);
    return out;
}

// Scale, then rotation, then translation: a shape placed without an origin.
Matrix4x4 ShapePlacement(float x, float y, float xscale, float yscale, float angle) {
    Matrix4x4 rotation;
    Matrix_RotationZ(rotation, angle);
    // Scaling comes first so that it acts along the shape's own axes, and translation last so that
    // x and y stay in pixels, neither scaled nor turned.
    return Then(Then(Scaling(kTwip * xscale, kTwip * yscale), rotation), Translation(x, y));
}

// The point is taken to lie at z = 0, so row 2 of the matrix plays no part, and there is no
// perspective division.
void Transform(const Matrix4x4& m, float x, float y, float& outX, float& outY) {
    outX = x * m(0, 0) + y * m(1, 0) + m(3, 0);
    outY = x * m(0, 1) + y * m(1, 1) + m(3, 1);
}

// The first count points placed by m, as x, y pairs.
void Place(const std::vector<float>& points, size_t count, const Matrix4x4& m, std::vector<float>& out) {
    // Resizing lets one buffer serve mesh after mesh. Output i belongs to input i, so the mesh's
    // triangle indexes hold for the placed points too. The input must have at least 2 * count
    // floats.
    out.resize(count * 2);
    for (size_t i = 0; i < count; ++i) Transform(m, points[2 * i], points[2 * i + 1], out[2 * i], out[2 * i + 1]);
}

TextureObject* SlotTexture(int32_t slot) {
    const TextureSlot* s = GR_Texture_GetSlot(slot);
    return s != nullptr ? s->texture : nullptr;
}

// Texture coordinates of a fill at a shape point: a gradient spans -16384..16384 of its space; a bitmap fill maps
// to the bitmap's pixels, which lie on its own texture or in a page entry of the sprite.
struct FillMapping {
    // Borrowed, like the matrix below, which points into the fill it was made from; a mapping must
    // not outlive that fill.
    TextureObject* texture = nullptr;
    const Matrix4x4* matrix = nullptr;
    float scale = 1.0f, offset = 0.0f;  // applied to the fill-space point
    // The origin is added before the multiplication, so it is in the same unit as the scaled
    // point: pixels for a bitmap fill, where uScale and vScale then turn pixels into texture
    // coordinates.
    float u0 = 0.0f, v0 = 0.0f, uScale = 1.0f, vScale = 1.0f;

    // Takes the point in shape space, before placement, so the fill moves, turns and scales with
    // the shape.
    void At(float x, float y, float& u, float& v) const {
        float fx, fy;
        Transform(*matrix, x, y, fx, fy);
        u = (u0 + fx * scale + offset) * uScale;
        v = (v0 + fy * scale + offset) * vScale;
    }
};

// How a fill is textured; false when it draws nothing (an empty fill, a missing texture).
bool MapFill(const CSprite& sprite, const VectorFill& fill, FillMapping& out) {
    out.matrix = &fill.matrix;
    if (fill.type == eVectorFill_Gradient) {
        const TextureSlot* slot = GR_Texture_GetSlot(fill.textureSlot);
        if (slot == nullptr || slot->texture == nullptr) return false;
        out.texture = slot->texture;
        out.scale = kGradientScale;
        out.offset = 0.5f;
        // The mapped 0..1 covers the slot's picture, which may be smaller than its texture: with a
        // width of 256 and a uScale of 1/512 the far end of the gradient lies at u = 0.5.
        out.uScale = static_cast<float>(slot->width) * slot->uScale;
        out.vScale = static_cast<float>(slot->height) * slot->vScale;
        return true;
    }
    // A negative bitmapStyle means there is no bitmap to draw. Solid fills also end here, but
    // DrawShapeMeshes handles them before it calls this.
    if (fill.type != eVectorFill_Bitmap || fill.bitmapStyle < 0) return false;
    const VectorStyle& bitmap = sprite.vector->styles[static_cast<size_t>(fill.bitmapStyle)];
    const TextureSlot* slot = nullptr;
    if (bitmap.pageEntry >= 0) {
        // The page entry number comes from the payload and is checked against the sprite's list,
        // which may be shorter or hold a null; either way the fill is left out.
        const TexturePageEntry* entry = static_cast<size_t>(bitmap.pageEntry) < sprite.pageEntries.size()
                                            ? sprite.pageEntries[bitmap.pageEntry]
                                            : nullptr;
        if (entry == nullptr) return false;
        slot = GR_Texture_GetSlot(entry->texture);
        // Shifts the fill from the bitmap's own pixels to its place on the page, so pixel 0 of the
        // bitmap reads page pixel sourceX.
        out.u0 = entry->sourceX;
        out.v0 = entry->sourceY;
    } else {
        slot = GR_Texture_GetSlot(bitmap.textureSlot);
    }
    if (slot == nullptr || slot->texture == nullptr) return false;
    out.texture = slot->texture;
    out.uScale = slot->uScale;
    out.vScale = slot->vScale;
    return true;
}

// Under a user shader solid fills carry texture coordinates as the shader's vertex stage may read them: all at
// the top-left corner of the sprite's first page entry, drawn with its texture.
struct ShadedSolid {
    TextureObject* texture;
    float u, v;
};

bool ShadeSolids(const CSprite& sprite, ShadedSolid& out) {
    // Without an applied program or a first page entry the caller gets false, and solids are
    // written untextured in the position and colour format.
    if (Shader_AppliedProgram() == nullptr || sprite.pageEntries.empty() || sprite.pageEntries[0] == nullptr) {
        return false;
    }
    const TexturePageEntry& entry = *sprite.pageEntries[0];
    const TextureSlot* slot = GR_Texture_GetSlot(entry.texture);
    if (slot == nullptr || slot->texture == nullptr) return false;
    out = {slot->texture, entry.sourceX * slot->uScale, entry.sourceY * slot->vScale};
    return true;
}

// Triangle lists written in groups that fit a batch. Every index was checked against its points when the payload
// was read, and a 16-bit index never reaches past the 65536 points a mesh places at most.
class MeshWriter {
public:
    // Keeps a reference, so the placed points must outlive the writer and must not be refilled
    // while it is still writing.
    explicit MeshWriter(const std::vector<float>& placed) : m_placed(placed) {}

    void Solid(const std::vector<uint16_t>& triangles, uint32_t colour, const ShadedSolid* shaded) const {
        if (shaded != nullptr) {
            // Each vertex gets the same u and v, so the texture is sampled at one point and adds
            // no pattern to the solid.
            ForGroups(triangles, [&](const uint16_t* t, int32_t n) {
                auto* v = static_cast<Vertex_UVColourPos*>(
                    GR_Batch_Alloc(kPrimTriangleList, shaded->texture, kFormatUVColourPos, 3 * n));
                for (int32_t i = 0; i < 3 * n; ++i) {
                    v[i] = {shaded->u, shaded->v, colour, m_placed[2 * t[i]], m_placed[2 * t[i] + 1], GR_DrawDepth};
                }
            });
            return;
        }
        TextureObject* white = SlotTexture(GR_WhiteTexture);
        ForGroups(triangles, [&](const uint16_t* t, int32_t n) {
            auto* v =
                static_cast<Vertex_PosColour*>(GR_Batch_Alloc(kPrimTriangleList, white, kFormatPosColour, 3 * n));
            for (int32_t i = 0; i < 3 * n; ++i) {
                v[i] = {m_placed[2 * t[i]], m_placed[2 * t[i] + 1], GR_DrawDepth, colour};
            }
        });
    }
    // Needs both sets of points under the same indexes: the unplaced ones give the texture
    // coordinates, the placed ones the positions.
    void Textured(const std::vector<uint16_t>& triangles, const std::vector<float>& points, uint32_t colour,
                  const FillMapping& fill) const {
        ForGroups(triangles, [&](const uint16_t* t, int32_t n) {
            auto* v = static_cast<Vertex_UVColourPos*>(
                GR_Batch_Alloc(kPrimTriangleList, fill.texture, kFormatUVColourPos, 3 * n));
            for (int32_t i = 0; i < 3 * n; ++i) {
                float u, w;
                fill.At(points[2 * t[i]], points[2 * t[i] + 1], u, w);
                v[i] = {u, w, colour, m_placed[2 * t[i]], m_placed[2 * t[i] + 1], GR_DrawDepth};
            }
        });
    }

private:
    // Calls write with the first index and the triangle count of each group. With room for 3
    // triangles a list of 7 is written as 3, 3 and 1; an empty list makes no call, and leftover
    // indexes short of a triangle are dropped.
    template <class Write>
    void ForGroups(const std::vector<uint16_t>& triangles, Write write) const {
        const auto total = static_cast<int32_t>(triangles.size() / 3);
        for (int32_t first = 0; first < total; first += kGroupTriangles) {
            write(triangles.data() + 3 * first, std::min(kGroupTriangles, total - first));
        }
    }

    const std::vector<float>& m_placed;
};

// Anti-aliased edges: each pair of fringe edges makes a quad from its two inner points (inner colour) to the same
// points moved outward along their fringe offsets (outer colour).
void WriteFringe(const std::vector<float>& points, const std::vector<uint16_t>& edges,
                 const std::vector<float>& offsets, float width, const Matrix4x4& m, uint32_t inner, uint32_t outer) {
    TextureObject* white = SlotTexture(GR_WhiteTexture);
    // A quad takes four numbers: point and offset index of its first end, then point and offset
    // index of its second end.
    const size_t quads = edges.size() / 4;
    // Six vertices per quad, as two triangles; whole quads only, so that none is split between two
    // allocations.
    const auto perGroup = static_cast<size_t>(GR_Batch_MaxVertices() / 6);
    for (size_t first = 0; first < quads; first += perGroup) {
        const size_t n = std::min(perGroup, quads - first);
        auto* v = static_cast<Vertex_PosColour*>(
            GR_Batch_Alloc(kPrimTriangleList, white, kFormatPosColour, static_cast<int32_t>(6 * n)));
        for (size_t q = first; q < first + n; ++q, v += 6) {
            float corner[4][2];
            for (size_t e = 0; e < 2; ++e) {
                const size_t p = edges[4 * q + 2 * e];
                const size_t o = edges[4 * q + 2 * e + 1];
                const float x = points[2 * p], y = points[2 * p + 1];
                Transform(m, x, y, corner[e][0], corner[e][1]);
                // The offset is added in shape space and then placed together with the point,
                // which is why width has to be a shape-space length, as FringeWidth returns it.
                Transform(m, x + offsets[2 * o] * width, y + offsets[2 * o + 1] * width, corner[2 + e][0],
                          corner[2 + e][1]);
            }
            // Corners 0 and 1 are the inner ends, 2 and 3 the outer ones beside them. The
            // triangles 0-1-3 and 0-3-2 share the diagonal 0-3 and fill the quad without overlap.
            const int order[6] = {0, 1, 3, 0, 3, 2};
            for (int i = 0; i < 6; ++i) {
                const int c = order[i];
                v[i] = {corner[c][0], corner[c][1], GR_DrawDepth, c < 2 ? inner : outer};
            }
        }
    }
}

// What one drawing of a shape needs, kept as a value so that a clip shape can be drawn a second
// time exactly as the first. The sprite and shape are borrowed pointers and must stay valid until
// that second drawing.
struct ObjectDraw {
    const CSprite* sprite;
    const VectorStyle* shape;
    Matrix4x4 matrix;  // shape space to the screen
    // Both are vertex colours with red in the low byte; the fringe one colours the outer edge of
    // the anti-aliasing.
    uint32_t fillMultiplier, fringeMultiplier;
    ColourTransform transform, fringeTransform;
    // Stays false for clip shapes: a fringe would be counted into the stencil as well and widen
    // the clipped area.
    bool antialias;
};

// The shape-space width of the anti-aliasing fringe: the level over half the longer of the shape's unit x and y
// vectors, measured in pixels after the world, view and projection matrices and the viewport.
float FringeWidth(const Matrix4x4& m) {
    Matrix4x4 toClip;
    GR_GetMatrix(kMatrixWorldViewProjection, toClip);
    const GR_Viewport& viewport = GR_GetViewport();
    const auto pixels = [&](float x, float y) {
        // Only directions are measured, so the translation row is left out. Clip space is 2 units
        // wide, hence half the viewport size for one unit.
        const float cx = x * toClip(0, 0) + y * toClip(1, 0), cy = x * toClip(0, 1) + y * toClip(1, 1);
        return std::hypot(cx * static_cast<float>(viewport.width) * 0.5f,
                          cy * static_cast<float>(viewport.height) * 0.5f);
    };
    const float longer = std::max(pixels(m(0, 0), m(0, 1)), pixels(m(1, 0), m(1, 1)));
    // At one screen pixel per drawing pixel and scale 1, a shape unit is 0.05 pixels long, so
    // level 1 gives 1 / 0.025 = 40 units, which is 2 pixels. A shape scaled to nothing gets width
    // 0 instead of a division by zero.
    return longer > 0.0f ? swfAntiAliasingLevel / (0.5f * longer) : 0.0f;
}

void DrawShapeMeshes(const ObjectDraw& d) {
    // Worked out once per object, since it depends on the matrix and the view and not on the mesh.
    const float fringeWidth = d.antialias ? FringeWidth(d.matrix) : 0.0f;
    ShadedSolid shadedSolid;
    const ShadedSolid* shaded = ShadeSolids(*d.sprite, shadedSolid) ? &shadedSolid : nullptr;
    std::vector<float> placed;
    for (const VectorSubshape& subshape : d.shape->subshapes) {
        for (const VectorMesh& mesh : subshape.meshes) {
            // A mesh may have a fill, a line or both. The fill is written first, so the line of
            // the same mesh lies over it.
            if (mesh.fillStyle >= 0 && !mesh.fillTriangles.empty()) {
                const size_t points = mesh.FillPointCount();
                if (points > kMostPoints) {
                    DebugConsole().Output("SWF subshape has too many verts!!\n");
                    // Leaves the whole mesh, so its line is not drawn either.
                    continue;
                }
                // Offsets are x, y pairs, hence the halving. They matter only with anti-aliasing,
                // so without it the mesh is drawn however many there are.
                if (d.antialias && mesh.fillFringeOffsets.size() / 2 > kMostPoints) {
                    DebugConsole().Output("SWF subshape has too many aa verts!!\n");
                    continue;
                }
                Place(mesh.fillPoints, points, d.matrix, placed);
                // The style number is used without a check here, so it has to be in range when it
                // is not negative.
                const VectorFill& fill = subshape.fills[static_cast<size_t>(mesh.fillStyle)];
                const MeshWriter writer(placed);
                FillMapping mapping;
                if (fill.type == eVectorFill_Solid) {
                    const uint32_t colour = Coloured(fill.colour, d.fillMultiplier, d.transform);
                    writer.Solid(mesh.fillTriangles, colour, shaded);
                    if (d.antialias) {
                        WriteFringe(mesh.fillPoints, mesh.fillFringeEdges, mesh.fillFringeOffsets, fringeWidth,
                                    d.matrix, colour, Coloured(fill.colour, d.fringeMultiplier, d.fringeTransform));
                    }
                } else if (MapFill(*d.sprite, fill, mapping)) {
                    // White as the base colour leaves the texture tinted by the multiplier and the
                    // transform alone. Gradient and bitmap fills get no fringe.
                    writer.Textured(mesh.fillTriangles, mesh.fillPoints,
                                    Coloured(0xFFFFFFFFu, d.fillMultiplier, d.transform), mapping);
                }
            }
            if (mesh.lineStyle >= 0 && !mesh.lineTriangles.empty()) {
                const size_t points = std::min(mesh.LinePointCount(), kMostPoints);
                // Reuses the buffer of the fill, which is possible because the fill's vertices
                // have already been copied into the batch.
                Place(mesh.linePoints, points, d.matrix, placed);
                const uint32_t line = subshape.lineColours[static_cast<size_t>(mesh.lineStyle)];
                const uint32_t colour = Coloured(line, d.fillMultiplier, d.transform);
                MeshWriter(placed).Solid(mesh.lineTriangles, colour, shaded);
                if (d.antialias) {
                    WriteFringe(mesh.linePoints, mesh.lineFringeEdges, mesh.lineFringeOffsets, fringeWidth, d.matrix,
                                colour, Coloured(line, d.fringeMultiplier, d.fringeTransform));
                }
            }
        }
    }
}

// A clip shape drawn again to take itself out of the stencil count; then the count left is the reference.
void CloseClip(const ObjectDraw& mask, size_t stillOpen, const SavedStates& saved) {
    // The caller has already taken the mask off its list, so stillOpen does not count it.
    // Compare-always lets the mask reach its pixels whatever their count, and with colour and
    // depth writes off the drawing changes the stencil alone.
    StateManager_SetRenderState(kRS_StencilFunc, kCompareAlways);
    StateManager_SetRenderState(kRS_StencilPass, kStencilDecrement);
    StateManager_SetRenderState(kRS_ColourWriteMask, 0);
    StateManager_SetRenderState(kRS_DepthWrite, 0);
    // Has to cover the same pixels as when the clip was opened, or counts would be left behind in
    // the stencil.
    DrawShapeMeshes(mask);
    // With three shapes open, a pixel under all of them holds 3. Closing one takes it to 2, the
    // new reference, so drawing goes on where the other two cover.
    StateManager_SetRenderState(kRS_StencilRef, static_cast<uint32_t>(stillOpen));
    StateManager_SetRenderState(kRS_StencilFunc, kCompareEqual);
    StateManager_SetRenderState(kRS_StencilPass, kStencilKeep);
    StateManager_SetRenderState(kRS_ColourWriteMask, saved.ColourWrites());
    StateManager_SetRenderState(kRS_DepthWrite, saved.DepthWrites());
    // With no clip left the test is switched off, so later objects draw everywhere.
    if (stillOpen == 0) StateManager_SetRenderState(kRS_StencilEnable, 0);
}

// A clip shape counted into the stencil where it covers; then the objects drawn pass only where every open clip
// shape covers.
void OpenClip(const ObjectDraw& mask, size_t open, const SavedStates& saved) {
    // The caller has already added the mask to its list, so open includes it. The counts are
    // expected to be zero before the first clip opens.
    StateManager_SetRenderState(kRS_StencilEnable, 1);
    StateManager_SetRenderState(kRS_StencilFunc, kCompareAlways);
    StateManager_SetRenderState(kRS_StencilPass, kStencilIncrement);
    StateManager_SetRenderState(kRS_ColourWriteMask, 0);
    StateManager_SetRenderState(kRS_DepthWrite, 0);
    DrawShapeMeshes(mask);
    // After the second clip opens, a pixel under both holds 2 and passes, while one under a single
    // shape holds 1 and is rejected.
    StateManager_SetRenderState(kRS_StencilRef, static_cast<uint32_t>(open));
    StateManager_SetRenderState(kRS_StencilFunc, kCompareEqual);
    StateManager_SetRenderState(kRS_StencilPass, kStencilKeep);
    StateManager_SetRenderState(kRS_ColourWriteMask, saved.ColourWrites());
    StateManager_SetRenderState(kRS_DepthWrite, saved.DepthWrites());
}

ColourTransform FringeOf(const ColourTransform& t) {
    ColourTransform fringe = t;
    fringe.offsets[2] = 0;
    return fringe;
}

// A shape opened by draw_shape with a clip depth, closed by a later shape of a greater depth or by id -2.
struct QueuedClip {
    // The sprite and shape are kept as numbers, not pointers, because the queue lives on between
    // draw_shape calls; CloseQueuedClip looks them up again. The matrix and colours are copies, so
    // the closing drawing matches the opening one.
    int32_t sprite, shape, clipDepth;
    Matrix4x4 matrix;
    uint32_t fillMultiplier, fringeMultiplier;
    ColourTransform transform;
};

// Shared by all sprites. Its size is the stencil reference, so an entry is added before its clip
// is opened and removed before it is closed.
std::vector<QueuedClip> clipQueue;
// Filled by id -1, or by the first clip shape when there was no such call. Opening and closing
// clips take the colour and depth writes to put back from here.
SavedStates shapeStates;
// True from id -1 until id -2, which gives the states back only if they were saved that way.
bool shapeStatesSaved = false;

bool CloseQueuedClip(const QueuedClip& clip, size_t stillOpen) {
    const CSprite* sprite = Sprite_Get(clip.sprite);
    const VectorStyle* style =
        sprite != nullptr && sprite->vector != nullptr ? Vector_FindStyle(*sprite->vector, clip.shape) : nullptr;
    if (style == nullptr) return false;
    CloseClip({sprite, style, clip.matrix, clip.fillMultiplier, clip.fringeMultiplier, clip.transform,
               FringeOf(clip.transform), false},
              stillOpen, shapeStates);
    return true;
}

}  // namespace

void CSprite::DrawVector(int32_t frame, float xo, float yo, float x, float y, float xscale, float yscale, float angle,
                         uint32_t colour, float alpha) {
    if (!HasVectorFrames()) return;
    SavedStates saved;
    saved.Save(true);
    StateManager_SetSamplerState(0, kSS_AddressU, 1);
    StateManager_SetSamplerState(0, kSS_AddressV, 1);
    const auto count = static_cast<int32_t>(vector->frames.size());
    // The frame wraps both ways: with 5 frames, 7 gives 2, and -1 stays -1 under the remainder and
    // becomes 4 by the addition. The remainder needs a count above zero, for which the
    // HasVectorFrames test is relied on.
    int32_t f = frame % count;
    if (f < 0) f += count;
    const uint32_t fillMultiplier = GR_ColourWithAlpha(colour, alpha);
    // The alpha byte is cleared, so the product for alpha is 0 and the outer edge gets its alpha
    // from the transform's offset alone.
    const uint32_t fringeMultiplier = colour & 0xFFFFFFu;
    Matrix4x4 rotation;
    Matrix_RotationZ(rotation, angle);
    // The origin is in pixels but is taken off before scaling, so it is first turned into shape
    // units: 16 pixels become 320. The origin then lands on x, y at any scale and angle.
    const Matrix4x4 placement =
        Then(Then(Then(Translation(-xo / kTwip, -yo / kTwip), Scaling(kTwip * xscale, kTwip * yscale)), rotation),
             Translation(x, y));
    struct OpenMask {
        ObjectDraw draw;
        int32_t clipDepth;
    };
    // The masks in force at this point of the frame; the size is the stencil reference that
    // OpenClip and CloseClip set.
    std::vector<OpenMask> open;
    for (const VectorObject& object : vector->frames[static_cast<size_t>(f)].objects) {
        // Closes the masks that end before this object: one with clip depth 5 still clips an
        // object at depth 5 and is closed by one at depth 6. Going backwards keeps the indexes
        // still to be visited valid after an erase.
        for (size_t i = open.size(); i-- > 0;) {
            if (open[i].clipDepth >= object.depth) continue;
            // Copied because the erase destroys the entry, and erased first so that open.size() is
            // the number still open.
            const ObjectDraw mask = open[i].draw;
            open.erase(open.begin() + static_cast<std::ptrdiff_t>(i));
            CloseClip(mask, open.size(), saved);
        }
        // Tested after the closing loop, so an object that is not drawn still ends the masks below
        // its depth.
        if (!object.drawn) continue;
        ObjectDraw draw{this,
                        &vector->styles[static_cast<size_t>(object.style)],
                        Then(object.matrix, placement),
                        fillMultiplier,
                        fringeMultiplier,
                        {},
                        {},
                        false};
        std::copy(object.multipliers, object.multipliers + 4, draw.transform.multipliers);
        std::copy(object.offsets, object.offsets + 4, draw.transform.offsets);
        // Made only after the object's multipliers and offsets are copied in, because it starts as
        // a copy of them.
        draw.fringeTransform = FringeOf(draw.transform);
        if (object.clipDepth > 0) {
            open.push_back({draw, object.clipDepth});
            OpenClip(draw, open.size(), saved);
        } else {
            draw.antialias = swfAntiAliasing;
            DrawShapeMeshes(draw);
        }
    }
    // Masks that reach past the last object are closed here, so that they leave no counts in the
    // stencil for later drawing.
    while (!open.empty()) {
        const ObjectDraw mask = open.back().draw;
        open.pop_back();
        CloseClip(mask, open.size(), saved);
    }
    saved.Restore();
}

void CSprite::DrawVectorTiled(int32_t frame, float x, float y, float xscale, float yscale, bool tileHorizontally,
                              bool tileVertically, float left, float top, float areaWidth, float areaHeight,
                              uint32_t colour, float alpha) {
    // A zero scale gives no tile size to step by and nothing visible.
    if (xscale == 0.0f || yscale == 0.0f) return;
    if ((tileHorizontally && !GR_TileSpansAPixel(std::fabs(xscale) * static_cast<float>(width), true)) ||
        (tileVertically && !GR_TileSpansAPixel(std::fabs(yscale) * static_cast<float>(height), false))) {
        return;
    }
    struct Axis {
        float start;
        int64_t count;
        float step;
    };
    // The first tile and the number of tiles along one axis; a tile at the position itself when not tiled.
    const auto axis = [](bool tiled, float position, float edge, float extent, float scale, float size,
                         float origin) {
        // Tiles advance by the scaled size without its sign, so a mirrored sprite is still laid
        // out from left to right and from top to bottom.
        const float step = std::fabs(scale) * size;
        if (!tiled || !(step > 0.0f)) return Axis{position, 1, step};
        // The distance from a tile's left or top edge to its drawing position. A mirrored tile
        // extends the other way from its origin, so a whole step is added.
        const float offset = origin * scale + (scale < 0.0f ? step : 0.0f);
        const float value = position - edge - offset;
        // Brings the first edge into the range above -step up to 0 relative to the area. Position
        // 100, area edge 0, origin 0 and step 32 give 100 - 96 = 4, then -28, so the first tile
        // starts at -28.
        float reduced = value - std::floor(value / step) * step;
        if (reduced > 0.0f) reduced -= step;
        // One tile more than the extent needs, because the first may begin before the edge: for
        // extent 64 and step 32 that is 3 tiles at -28, 4 and 36, reaching 68.
        return Axis{edge + reduced + offset, Real_TruncateInt64(std::ceil(extent / step)) + 1, step};
    };
    const Axis columns = axis(tileHorizontally, x, tileHorizontally ? left : 0.0f, areaWidth, xscale,
                              static_cast<float>(width), static_cast<float>(xOrigin));
    const Axis rows = axis(tileVertically, y, tileVertically ? top : 0.0f, areaHeight, yscale,
                           static_cast<float>(height), static_cast<float>(yOrigin));
    for (int64_t i = 0; i < columns.count; ++i) {
        for (int64_t j = 0; j < rows.count; ++j) {
            // Positions are multiplied out from the start instead of added up, so rounding errors
            // do not grow along the row. The sprite's own origin is passed because axis allowed
            // for it in the start.
            DrawVector(frame, static_cast<float>(xOrigin), static_cast<float>(yOrigin),
                       columns.start + static_cast<float>(i) * columns.step,
                       rows.start + static_cast<float>(j) * rows.step, xscale, yscale, 0.0f, colour, alpha);
        }
    }
}

// The ids -1 and -2 bracket a run of shapes: the first saves the states, the second closes what is
// open and restores them. Any other id draws a shape, or opens a clip when clipDepth is at least
// 1.
void CSprite::DrawShape(int32_t id, int32_t depth, int32_t clipDepth, float x, float y, float xscale, float yscale,
                        float angle, uint32_t colour, uint32_t colour2, float alpha) {
    if (!HasVectorFrames()) return;
    if (id == -1) {
        shapeStates.Save(false);
        shapeStatesSaved = true;
        return;
    }
    if (id == -2) {
        while (!clipQueue.empty()) {
            // Newest first, and removed before closing so that the queue's size is the number
            // still open.
            const QueuedClip clip = clipQueue.back();
            clipQueue.pop_back();
            CloseQueuedClip(clip, clipQueue.size());
        }
        if (shapeStatesSaved) shapeStates.Restore();
        shapeStatesSaved = false;
        return;
    }
    const VectorStyle* style = Vector_FindStyle(*vector, id);
    // Returns before the queue is touched, so an unknown id or a bitmap style neither draws nor
    // closes a clip.
    if (style == nullptr || style->type != eVectorStyle_Shape) return;
    // Colour2 is added to the shape's colour: its bytes become the offsets, in the same channel
    // order as the multipliers.
    const uint32_t offsets = GR_ColourWithAlpha(colour2, alpha);
    ObjectDraw draw{this,
                    style,
                    ShapePlacement(x, y, xscale, yscale, angle),
                    GR_ColourWithAlpha(colour, alpha),
                    colour & 0xFFFFFFu,
                    {{255, 255, 255, 255}, {}},
                    {},
                    false};
    for (int c = 0; c < 4; ++c) draw.transform.offsets[c] = static_cast<int32_t>((offsets >> (8 * c)) & 0xFF);
    draw.fringeTransform = FringeOf(draw.transform);
    // The same rule as in a frame, but the queue carries over from earlier calls, so a shape can
    // close clips that were opened through another sprite.
    for (size_t i = clipQueue.size(); i-- > 0;) {
        if (clipQueue[i].clipDepth >= depth) continue;
        const QueuedClip clip = clipQueue[i];
        clipQueue.erase(clipQueue.begin() + static_cast<std::ptrdiff_t>(i));
        CloseQueuedClip(clip, clipQueue.size());
    }
    if (clipDepth >= 1) {
        // Checked after the finished clips are closed, so their places are free again. A shape
        // over the limit is neither queued nor drawn.
        if (clipQueue.size() >= kMostClipShapes) {
            DebugConsole().Output("draw_shape: no more than %zu clip shapes can be open\n", kMostClipShapes);
            return;
        }
        // Without an opening call the states are kept here, so that closing the last shape gives them back.
        if (clipQueue.empty() && !shapeStatesSaved) shapeStates.Save(false);
        clipQueue.push_back(
            {index, id, clipDepth, draw.matrix, draw.fillMultiplier, draw.fringeMultiplier, draw.transform});
        // Called after the push, so the size passed counts the new shape.
        OpenClip(draw, clipQueue.size(), shapeStates);
        return;
    }
    // Without an open clip the shape must not be held back by a stencil test left on by other
    // drawing.
    if (clipQueue.empty()) StateManager_SetRenderState(kRS_StencilEnable, 0);
    draw.antialias = swfAntiAliasing;
    DrawShapeMeshes(draw);
}

// Places the shape as DrawShape does, so the test agrees with what is drawn at the same arguments.
// Only fill triangles count: a point on a line outside the fill is not a hit, and neither is one
// in the anti-aliasing fringe.
bool CSprite::ShapeContainsPoint(int32_t id, float x, float y, float angle, float xscale, float yscale, float px,
                                 float py) const {
    const VectorStyle* style = vector != nullptr ? Vector_FindStyle(*vector, id) : nullptr;
    if (style == nullptr || style->type != eVectorStyle_Shape) return false;
    const Matrix4x4 placement = ShapePlacement(x, y, xscale, yscale, angle);
    std::vector<float> placed;
    for (const VectorSubshape& subshape : style->subshapes) {
        for (const VectorMesh& mesh : subshape.meshes) {
            if (mesh.fillStyle < 0 || mesh.fillTriangles.empty()) continue;
            // The point count may be cut here, so the loop below checks each index against it
            // before reading the placed points.
            const size_t points = std::min(mesh.FillPointCount(), kMostPoints);
            Place(mesh.fillPoints, points, placement, placed);
            const std::vector<uint16_t>& t = mesh.fillTriangles;
            for (size_t i = 0; i + 2 < t.size(); i += 3) {
                if (t[i] >= points || t[i + 1] >= points || t[i + 2] >= points) continue;
                // The triangle is moved to the point's space rather than the point to the shape's,
                // so no matrix is inverted and a scale of zero needs no special case. The first
                // triangle hit settles the answer.
                if (Geometry_PointInTriangle(px, py, placed[2 * t[i]], placed[2 * t[i] + 1], placed[2 * t[i + 1]],
                                             placed[2 * t[i + 1] + 1], placed[2 * t[i + 2]],
                                             placed[2 * t[i + 2] + 1])) {
                    return true;
                }
            }
        }
    }
    return false;
}
