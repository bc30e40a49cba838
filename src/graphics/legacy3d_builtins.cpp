/*
 * Carries script calls for the 3D switches, projections, world transforms and lights over to the
 * graphics layer. Routines read their arguments by position, and those with an answer fill result.
 * A transform is built as a matrix that either replaces the world matrix or is multiplied onto it.
 * Light settings are written twice, into ScriptLights, which the getters read back, and through
 * the Light_ and GR_ calls that drawing uses, so the two writes have to stay together. The spec
 * tables at the end bind script names and argument counts to the routines.
 */
#include "graphics/legacy3d_builtins.h"

#include <cmath>
#include <cstdint>

#include "core/array_results.h"
#include "core/builtin_function.h"
#include "core/runtime_error.h"
#include "graphics/batcher.h"
#include "graphics/draw_state.h"
#include "graphics/legacy3d_state.h"
#include "graphics/render_state.h"
#include "graphics/view.h"

namespace {

// A colour given as a real: the nearest integer, ties to even; 0 when no 64-bit integer holds it.
uint32_t ColourOfReal(double value) {
    // With the default rounding mode, 254.5 gives 254 and 255.5 gives 256.
    const double r = std::nearbyint(value);
    // The range test is negated so that NaN, for which comparisons are false, also yields 0. The
    // upper bound is exclusive because 2 to the power 63 itself does not fit, and casting it would
    // be undefined.
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) return 0;
    // Going through the signed 64-bit type keeps the low 32 bits of negative or large numbers: -1
    // becomes 0xFFFFFFFF and 4294967296 becomes 0.
    return static_cast<uint32_t>(static_cast<int64_t>(r));
}

// Takes three consecutive arguments, so a first of 3 reads arguments 3, 4 and 5. The spec's
// argument count must cover first + 2.
void ReadPoint(TaggedValue* args, int first, float out[3]) {
    for (int i = 0; i < 3; ++i) out[i] = QBGF(args, first + i);
}

void F_Start(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    GR_Set3DMode(true);
    Value_InitReal(&result, 1);
}
void F_End(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    GR_Set3DMode(false);
    Value_InitReal(&result, 1);
}
void F_SetPerspective(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    GR_SetPerspective(QBGB(args, 0));
}
void F_SetHidden(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) { GR_SetZTest(QBGB(args, 0)); }
void F_SetDepth(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) { GR_SetDepth(QBGF(args, 0)); }
void F_SetShading(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) { GR_SetShading(QBGB(args, 0)); }
// The colour is read as a real and rounded by ColourOfReal, unlike the light colours below, which
// are read as 32-bit integers.
void F_SetFog(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    GR_SetFog(QBGB(args, 0), ColourOfReal(QBGR(args, 1)), QBGI32(args, 2), QBGI32(args, 3));
}
void F_SetCulling(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) { GR_SetCulling(QBGB(args, 0)); }
void F_SetZWriteEnable(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    GR_SetZWriteEnable(QBGB(args, 0));
}

// The nine arguments are three points in a row: from at 0 to 2, to at 3 to 5, up at 6 to 8.
void F_SetProjection(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    float from[3], to[3], up[3];
    ReadPoint(args, 0, from);
    ReadPoint(args, 3, to);
    ReadPoint(args, 6, up);
    GR_SetProjectionLookAt(from, to, up);
}
void F_SetProjectionExt(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    float from[3], to[3], up[3];
    ReadPoint(args, 0, from);
    ReadPoint(args, 3, to);
    ReadPoint(args, 6, up);
    GR_SetProjectionExt(from, to, up, QBGF(args, 9), QBGF(args, 10), QBGF(args, 11), QBGF(args, 12));
}
void F_SetProjectionOrtho(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    GR_SetProjectionOrtho(QBGF(args, 0), QBGF(args, 1), QBGF(args, 2), QBGF(args, 3), QBGF(args, 4));
    // Among the projection routines here, this one alone marks the view bounds dirty itself, after
    // the new projection is in place.
    GR_MarkViewBoundsDirty();
}
void F_SetProjectionPerspective(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    GR_SetProjectionPerspective(QBGF(args, 0), QBGF(args, 1), QBGF(args, 2), QBGF(args, 3), QBGF(args, 4));
}

// Points are row vectors here, so the offsets sit in elements 12 to 14, the last row. Starting
// from the identity matters because the callers pass in an uninitialised matrix.
void Translation(Matrix4x4& out, TaggedValue* args) {
    Matrix_Identity(out);
    out.m[12] = QBGF(args, 0);
    out.m[13] = QBGF(args, 1);
    out.m[14] = QBGF(args, 2);
}
void Scaling(Matrix4x4& out, TaggedValue* args) {
    Matrix_Identity(out);
    out.m[0] = QBGF(args, 0);
    out.m[5] = QBGF(args, 1);
    out.m[10] = QBGF(args, 2);
}
void RotationX(Matrix4x4& out, TaggedValue* args) { Matrix_RotationX(out, QBGF(args, 0)); }
void RotationY(Matrix4x4& out, TaggedValue* args) { Matrix_RotationY(out, QBGF(args, 0)); }
void RotationZ(Matrix4x4& out, TaggedValue* args) { Matrix_RotationZ(out, QBGF(args, 0)); }
void RotationAxis(Matrix4x4& out, TaggedValue* args) {
    float axis[3];
    ReadPoint(args, 0, axis);
    // The angle is negated so that a turn about the axis (0, 0, 1) goes the same way as RotationZ:
    // 90 degrees takes (10, 0, 0) to (0, -10, 0) in both.
    Matrix_RotationAxis(out, axis, -QBGF(args, 3));
}

using TransformBuilder = void (*)(Matrix4x4&, TaggedValue*);

// The builder is a template argument, so each instantiation is a plain function with the built-in
// signature and can stand in a spec table without extra state.
template <TransformBuilder build>
void F_TransformSet(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    Matrix4x4 world;
    build(world, args);
    GR_SetWorld(world);
}

// An added transformation applies after those already in the world matrix.
template <TransformBuilder build>
void F_TransformAdd(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    Matrix4x4 world, added, product;
    GR_GetMatrix(kMatrixWorld, world);
    build(added, args);
    // The order of the factors decides the result. With row vectors, world times added applies the
    // old transform first: a translation by (10, 0, 0) followed by an added scaling by 2 puts the
    // origin at x = 20, while the swapped product would leave it at 10.
    Matrix_Multiply(product, world, added);
    GR_SetWorld(product);
}

void F_TransformSetIdentity(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) {
    Matrix4x4 world;
    Matrix_Identity(world);
    GR_SetWorld(world);
}

// Multiplies the row vector (x, y, z, 1) by the world matrix and returns the first three
// components, with no division by a fourth. For the point (0, 0, 0) the answer is therefore
// elements 12 to 14, the translation.
void F_TransformVertex(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Matrix4x4 w;
    GR_GetMatrix(kMatrixWorld, w);
    const float x = QBGF(args, 0), y = QBGF(args, 1), z = QBGF(args, 2);
    double out[3];
    for (int c = 0; c < 3; ++c) out[c] = x * w.m[c] + y * w.m[4 + c] + z * w.m[8 + c] + w.m[12 + c];
    ReturnRealArray(result, out);
}

void F_StackClear(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) { TransformStack_Clear(); }
void F_StackEmpty(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_InitReal(&result, TransformStack_Empty() ? 1 : 0);
}
// Wraps a stack function whose bool tells whether it could act; scripts see 1 or 0 instead of an
// error, for example 0 when popping an empty stack.
template <bool (*operation)()>
void F_StackOperation(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_InitReal(&result, operation() ? 1 : 0);
}

// The index is checked as an unsigned number.
bool LightIndex(TaggedValue* args, int32_t& index) {
    // The index is stored even when the check fails, so callers must return on false before using
    // it. A negative such as -1 turns into 4294967295 and fails the same single comparison as 8
    // does.
    index = QBGI32(args, 0);
    if (static_cast<uint32_t>(index) < kLightCount) return true;
    Error_Report("Light index out of range - must be between 0 and 7 (inclusive)", false);
    return false;
}

// Splits the colour with the lowest byte first, so 0xFF0000FF fills colour[0] and colour[3] with 1
// and the other two with 0. F_LightGet reverses this and must keep the same byte order.
void SetScriptColour(ScriptLight& light, uint32_t colour) {
    for (int c = 0; c < 4; ++c) light.colour[c] = static_cast<float>((colour >> (8 * c)) & 0xFF) * 0.003921569f;
}

void F_LightDefineDirection(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    int32_t index;
    if (!LightIndex(args, index)) return;
    float dx = QBGF(args, 1), dy = QBGF(args, 2), dz = QBGF(args, 3);
    // The squares are summed in double, where the square of a large float cannot overflow. For (0,
    // 0, 2) the scale is 0.5 and the direction becomes (0, 0, 1).
    const float scale = static_cast<float>(1.0 / std::sqrt(static_cast<double>(dx) * dx +
                                                           static_cast<double>(dy) * dy +
                                                           static_cast<double>(dz) * dz));
    dx *= scale, dy *= scale, dz *= scale;
    // The top byte is forced to 255 whatever the script passes: 255 becomes 0xFF0000FF.
    const uint32_t colour = static_cast<uint32_t>(QBGI32(args, 4)) | 0xFF000000u;
    ScriptLight& light = ScriptLights.lights[index];
    // The script's copy holds the direction reversed, while Light_SetDirectional receives it as
    // normalised. A script that defines (0, 0, 2) thus reads back a z of -1.
    light.direction[0] = -dx, light.direction[1] = -dy, light.direction[2] = -dz, light.direction[3] = 1.0f;
    for (float& p : light.position) p = 0.0f;
    // The type tells F_LightGet which of the two vectors to return. The enabled field is left
    // alone, so redefining a light does not switch it on or off.
    light.type = 0;
    SetScriptColour(light, colour);
    Light_SetDirectional(index, dx, dy, dz, colour);
}

void F_LightDefinePoint(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    int32_t index;
    if (!LightIndex(args, index)) return;
    const float x = QBGF(args, 1), y = QBGF(args, 2), z = QBGF(args, 3), range = QBGF(args, 4);
    const uint32_t colour = static_cast<uint32_t>(QBGI32(args, 5)) | 0xFF000000u;
    ScriptLight& light = ScriptLights.lights[index];
    for (float& d : light.direction) d = 0.0f;
    // The range travels as the fourth component of the position, which lets F_LightGet return four
    // values for either type.
    light.position[0] = x, light.position[1] = y, light.position[2] = z, light.position[3] = range;
    light.type = 1;
    SetScriptColour(light, colour);
    Light_SetPoint(index, x, y, z, range, colour);
}

void F_LightEnable(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    int32_t index;
    if (!LightIndex(args, index)) return;
    const bool flag = QBGB(args, 1);
    ScriptLights.lights[index].enabled = flag ? 1.0f : 0.0f;
    Light_SetEnabled(index, flag);
}

// Unlike the colours of the numbered lights, the ambient colour is kept exactly as given, with no
// forced top byte.
void F_LightDefineAmbient(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const uint32_t colour = static_cast<uint32_t>(QBGI32(args, 0));
    ScriptLights.ambient = colour;
    Light_SetAmbient(colour);
}

void F_SetLighting(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const bool flag = QBGB(args, 0);
    ScriptLights.lightingOn = flag;
    GR_SetLighting(flag);
}

// Checks its argument count and index itself, with messages that name the function. On either
// error it returns without writing result.
void F_LightGet(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    if (argc != 1) {
        Error_Report("draw_light_get() - wrong number of arguments - should take light index", false);
        return;
    }
    const int32_t index = QBGI32(args, 0);
    if (static_cast<uint32_t>(index) >= kLightCount) {
        Error_Report("draw_light_get() - light index out of range", false);
        return;
    }
    const ScriptLight& light = ScriptLights.lights[index];
    const float* values = light.type == 0 ? light.direction : light.position;
    uint32_t colour = 0;
    for (int c = 0; c < 4; ++c) {
        // The stored factor is slightly above 1/255, so scaling back lands on the byte or just
        // over it and truncation restores it: 255 is kept as 1.0 and comes back as 255.
        colour |= static_cast<uint32_t>(static_cast<uint8_t>(light.colour[c] * 255.0f)) << (8 * c);
    }
    // Scripts index this array by position, so the order is part of the interface: enabled, type,
    // the four vector components, then the colour as an unsigned number.
    const double out[7] = {light.enabled, static_cast<double>(light.type), values[0], values[1], values[2], values[3],
                           static_cast<double>(colour)};
    ReturnRealArray(result, out);
}

void F_LightGetAmbient(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_InitReal(&result, ScriptLights.ambient);
}
void F_GetLighting(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_InitReal(&result, ScriptLights.lightingOn ? 1 : 0);
}

// The integer is passed on as it is, not reduced to 0 or 1.
void F_EnableAlphaBlend(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    StateManager_SetRenderState(kRS_BlendEnable, static_cast<uint32_t>(QBGI32(args, 0)));
}

// The last field is the number of arguments. It has to reach the highest index the routine reads:
// F_SetFog reads up to argument 3, hence 4.
constexpr BuiltinSpec kSwitchBuiltins[] = {
    {"d3d_start", F_Start, 0},
    {"d3d_end", F_End, 0},
    {"d3d_set_perspective", F_SetPerspective, 1},
    {"d3d_set_hidden", F_SetHidden, 1},
    {"d3d_set_depth", F_SetDepth, 1},
    {"d3d_set_shading", F_SetShading, 1},
    {"d3d_set_fog", F_SetFog, 4},
    {"d3d_set_culling", F_SetCulling, 1},
    {"d3d_set_zwriteenable", F_SetZWriteEnable, 1},
};

constexpr BuiltinSpec kTransformBuiltins[] = {
    {"d3d_set_projection", F_SetProjection, 9},
    {"d3d_set_projection_ext", F_SetProjectionExt, 13},
    {"d3d_set_projection_ortho", F_SetProjectionOrtho, 5},
    {"d3d_set_projection_perspective", F_SetProjectionPerspective, 5},
    {"d3d_transform_set_identity", F_TransformSetIdentity, 0},
    {"d3d_transform_set_translation", F_TransformSet<Translation>, 3},
    {"d3d_transform_set_scaling", F_TransformSet<Scaling>, 3},
    {"d3d_transform_set_rotation_x", F_TransformSet<RotationX>, 1},
    {"d3d_transform_set_rotation_y", F_TransformSet<RotationY>, 1},
    {"d3d_transform_set_rotation_z", F_TransformSet<RotationZ>, 1},
    {"d3d_transform_set_rotation_axis", F_TransformSet<RotationAxis>, 4},
    {"d3d_transform_add_translation", F_TransformAdd<Translation>, 3},
    {"d3d_transform_add_scaling", F_TransformAdd<Scaling>, 3},
    {"d3d_transform_add_rotation_x", F_TransformAdd<RotationX>, 1},
    {"d3d_transform_add_rotation_y", F_TransformAdd<RotationY>, 1},
    {"d3d_transform_add_rotation_z", F_TransformAdd<RotationZ>, 1},
    {"d3d_transform_add_rotation_axis", F_TransformAdd<RotationAxis>, 4},
    {"d3d_transform_vertex", F_TransformVertex, 3},
    {"d3d_transform_stack_clear", F_StackClear, 0},
    {"d3d_transform_stack_empty", F_StackEmpty, 0},
    {"d3d_transform_stack_push", F_StackOperation<TransformStack_Push>, 0},
    {"d3d_transform_stack_pop", F_StackOperation<TransformStack_Pop>, 0},
    {"d3d_transform_stack_top", F_StackOperation<TransformStack_Top>, 0},
    {"d3d_transform_stack_discard", F_StackOperation<TransformStack_Discard>, 0},
};

// These entries share their light routines with kLightBuiltins, so a light defined under a d3d_
// name can be read back with draw_light_get. The getters appear only in that other table.
constexpr BuiltinSpec kLegacyLightBuiltins[] = {
    {"d3d_light_define_ambient", F_LightDefineAmbient, 1},
    {"d3d_light_define_direction", F_LightDefineDirection, 5},
    {"d3d_light_define_point", F_LightDefinePoint, 6},
    {"d3d_light_enable", F_LightEnable, 2},
    {"d3d_set_lighting", F_SetLighting, 1},
    {"Quib_EnableAlphaBlend", F_EnableAlphaBlend, 1},
    {"draw_enable_alphablend", F_EnableAlphaBlend, 1},
};

constexpr BuiltinSpec kLightBuiltins[] = {
    {"draw_light_define_ambient", F_LightDefineAmbient, 1},
    {"draw_light_define_direction", F_LightDefineDirection, 5},
    {"draw_light_define_point", F_LightDefinePoint, 6},
    {"draw_light_enable", F_LightEnable, 2},
    {"draw_set_lighting", F_SetLighting, 1},
    {"draw_light_get_ambient", F_LightGetAmbient, 0},
    {"draw_light_get", F_LightGet, 1},
    {"draw_get_lighting", F_GetLighting, 0},
};

}  // namespace

// The tables have static storage, so the spans returned here stay valid for the whole run.
std::span<const BuiltinSpec> Legacy3DSwitchBuiltins() { return kSwitchBuiltins; }
std::span<const BuiltinSpec> Legacy3DTransformBuiltins() { return kTransformBuiltins; }
std::span<const BuiltinSpec> Legacy3DLightBuiltins() { return kLegacyLightBuiltins; }
std::span<const BuiltinSpec> LightBuiltins() { return kLightBuiltins; }
