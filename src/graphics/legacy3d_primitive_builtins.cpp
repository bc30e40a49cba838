/*
 * Exposes the old-format 3D builder to game code as named built-in functions. Each handler unpacks
 * its arguments by fixed position and forwards them to one call of the LegacyPrimitive_ or
 * Shape3D_ family; the state between a begin and an end lives in that builder, none of it here.
 * The table at the end ties script names to handlers and argument counts, and the accessor under
 * it hands the table to whoever registers it. Handlers leave the result value untouched and do not
 * look at the argument count.
 */
#include "core/builtin_function.h"
#include "graphics/legacy3d_builtins.h"
#include "graphics/legacy3d_primitive.h"

namespace {

// Narrows to single precision, which suits coordinates, normals and alpha but not texture
// arguments.
float F(TaggedValue* args, int n) { return QBGF(args, n); }
// The cast from signed to unsigned keeps the bit pattern, so a script value of -1 arrives as
// 0xFFFFFFFF.
uint32_t Colour(TaggedValue* args, int n) { return static_cast<uint32_t>(QBGI32(args, n)); }

// The untextured begin is the textured one with -1, the builder's number for no texture.
void F_PrimitiveBegin(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    LegacyPrimitive_Begin(QBGI32(args, 0), -1);
}
// The texture is read with QBGR instead of F because it may be a page entry's handle, which must
// survive as a double. A float would round a large number: 123456789 would become 123456792 and
// match nothing.
void F_PrimitiveBeginTexture(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    LegacyPrimitive_Begin(QBGI32(args, 0), QBGR(args, 1));
}
void F_PrimitiveEnd(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) { LegacyPrimitive_End(); }

void F_Vertex(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* a) {
    LegacyPrimitive_Vertex(F(a, 0), F(a, 1), F(a, 2));
}
void F_VertexColour(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* a) {
    LegacyPrimitive_VertexColour(F(a, 0), F(a, 1), F(a, 2), Colour(a, 3), F(a, 4));
}
void F_VertexTexture(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* a) {
    LegacyPrimitive_VertexTexture(F(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4));
}
// In the colour variants the colour and alpha come last, so their positions move with what
// precedes them: 3 and 4 for a bare vertex, 5 and 6 here, 8 and 9 with a normal as well.
void F_VertexTextureColour(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* a) {
    LegacyPrimitive_VertexTextureColour(F(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4), Colour(a, 5), F(a, 6));
}
void F_VertexNormal(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* a) {
    LegacyPrimitive_VertexNormal(F(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5));
}
void F_VertexNormalColour(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* a) {
    LegacyPrimitive_VertexNormalColour(F(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5), Colour(a, 6), F(a, 7));
}
void F_VertexNormalTexture(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* a) {
    LegacyPrimitive_VertexNormalTexture(F(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5), F(a, 6), F(a, 7));
}
void F_VertexNormalTextureColour(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* a) {
    LegacyPrimitive_VertexNormalTextureColour(F(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5), F(a, 6), F(a, 7),
                                              Colour(a, 8), F(a, 9));
}

void F_DrawBlock(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* a) {
    Shape3D_Block(F(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5), QBGR(a, 6), F(a, 7), F(a, 8));
}
// The closed flag and the step count follow the nine arguments that all the shapes share.
void F_DrawCylinder(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* a) {
    Shape3D_Cylinder(F(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5), QBGR(a, 6), F(a, 7), F(a, 8), QBGB(a, 9),
                     QBGI32(a, 10));
}
void F_DrawCone(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* a) {
    Shape3D_Cone(F(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5), QBGR(a, 6), F(a, 7), F(a, 8), QBGB(a, 9),
                 QBGI32(a, 10));
}
// An ellipsoid has no closed flag, so its step count sits at position 9, not 10.
void F_DrawEllipsoid(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* a) {
    Shape3D_Ellipsoid(F(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5), QBGR(a, 6), F(a, 7), F(a, 8),
                      QBGI32(a, 9));
}
void F_DrawWall(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* a) {
    Shape3D_Wall(F(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5), QBGR(a, 6), F(a, 7), F(a, 8));
}
void F_DrawFloor(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* a) {
    Shape3D_Floor(F(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5), QBGR(a, 6), F(a, 7), F(a, 8));
}

// Each count is one more than the highest position its handler reads, for example 11 for the
// cylinder, which reads 0 to 10; change both together. The color and colour spellings share a
// handler.
constexpr BuiltinSpec kPrimitiveBuiltins[] = {
    {"d3d_primitive_begin", F_PrimitiveBegin, 1},
    {"d3d_primitive_begin_texture", F_PrimitiveBeginTexture, 2},
    {"d3d_primitive_end", F_PrimitiveEnd, 0},
    {"d3d_vertex", F_Vertex, 3},
    {"d3d_vertex_color", F_VertexColour, 5},
    {"d3d_vertex_colour", F_VertexColour, 5},
    {"d3d_vertex_texture", F_VertexTexture, 5},
    {"d3d_vertex_texture_color", F_VertexTextureColour, 7},
    {"d3d_vertex_texture_colour", F_VertexTextureColour, 7},
    {"d3d_vertex_normal", F_VertexNormal, 6},
    {"d3d_vertex_normal_color", F_VertexNormalColour, 8},
    {"d3d_vertex_normal_colour", F_VertexNormalColour, 8},
    {"d3d_vertex_normal_texture", F_VertexNormalTexture, 8},
    {"d3d_vertex_normal_texture_color", F_VertexNormalTextureColour, 10},
    {"d3d_vertex_normal_texture_colour", F_VertexNormalTextureColour, 10},
    {"d3d_draw_block", F_DrawBlock, 9},
    {"d3d_draw_cylinder", F_DrawCylinder, 11},
    {"d3d_draw_cone", F_DrawCone, 11},
    {"d3d_draw_ellipsoid", F_DrawEllipsoid, 10},
    {"d3d_draw_wall", F_DrawWall, 9},
    {"d3d_draw_floor", F_DrawFloor, 9},
};

}  // namespace

// The span stays valid for the whole run, since it views a constant array with static storage.
std::span<const BuiltinSpec> Legacy3DPrimitiveBuiltins() { return kPrimitiveBuiltins; }
