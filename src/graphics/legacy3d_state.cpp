/*
 * Applies the old 3D interface's settings to the renderer: 3D mode, view and projection matrices,
 * the world-matrix stack and the light table. Matrix changes go through one helper that also marks
 * the view bounds stale, and light changes raise a flag in the state manager, so dependent data
 * can be brought up to date later. The stack saves and restores just the world matrix. Nothing
 * here writes the scripts' own copy of the lights; it is merely defined here.
 */
#include "graphics/legacy3d_state.h"

#include <cmath>

#include "graphics/batcher.h"
#include "graphics/draw_state.h"
#include "graphics/render_state.h"
#include "graphics/state_manager.h"
#include "graphics/view.h"

ScriptLightData ScriptLights;

namespace {

struct TransformStack {
    Matrix4x4 entries[kTransformStackSize];
    // Index of the newest entry; -1 means empty, so the depth is top + 1.
    int32_t top = -1;
};
TransformStack transformStack;

constexpr float kFarPlane = 32000.0f;

// Setting a view, projection or world matrix without the mark would leave the view bounds
// describing the old one.
void SetMatrixMarked(int32_t slot, const Matrix4x4& matrix) {
    GR_SetMatrix(slot, matrix);
    GR_MarkViewBoundsDirty();
}

// The view of a rectangle centred on the screen, looked at from w away with the up vector turned by the angle
// (clockwise on screen, so the angle is negated).
void SetRectangleView(float x, float y, float w, float h, float angle) {
    const float a = -angle * kDegreesToRadians;
    const float cx = x + w * 0.5f;
    const float cy = y + h * 0.5f;
    const float from[3] = {cx, cy, -w};
    const float to[3] = {cx, cy, 0.0f};
    // At angle 0 the up vector is (0, 1, 0); at 90 the negated angle turns it to about (-1, 0, 0).
    const float up[3] = {static_cast<float>(std::sin(static_cast<double>(a))),
                         static_cast<float>(std::cos(static_cast<double>(a))), 0.0f};
    Matrix4x4 view;
    Matrix_LookAt(view, from, to, up);
    SetMatrixMarked(kMatrixView, view);
}

// Red is the lowest byte: for 0x336699, shift 0 picks 0x99, and 153 / 255 gives 0.6.
float ColourByte(uint32_t colour, int shift) { return static_cast<float>((colour >> shift) & 0xFF) / 255.0f; }

// Also serves as the index check for its callers, which must stop on false before they touch the
// table.
bool SetLightColour(int32_t index, uint32_t colour) {
    if (index < 0 || index >= kLightCount) return false;
    LightTableEntry& light = LightTable.lights[index];
    light.colour[0] = ColourByte(colour, 0);
    light.colour[1] = ColourByte(colour, 8);
    light.colour[2] = ColourByte(colour, 16);
    light.colour[3] = 1.0f;
    stateManager.flags |= kSM_Lights;
    return true;
}

}  // namespace

// The flush has to come before the switches, so that vertices already batched are drawn under the
// mode they were submitted in. An unchanged mode returns early and keeps the batch whole.
void GR_Set3DMode(bool flag) {
    if (flag == threeDMode) return;
    GR_Batch_Flush();
    threeDMode = flag;
    GR_SetPerspective(flag);
    GR_SetZTest(flag);
}

void GR_SetProjectionLookAt(const float from[3], const float to[3], const float up[3]) {
    Matrix4x4 view;
    Matrix_LookAt(view, from, to, up);
    SetMatrixMarked(kMatrixView, view);
}

// The angle is the vertical field of view in degrees, converted here because the matrix builder
// takes radians.
void GR_SetProjectionExt(const float from[3], const float to[3], const float up[3], float angle, float aspect,
                         float zNear, float zFar) {
    GR_SetProjectionLookAt(from, to, up);
    Matrix4x4 projection;
    Matrix_PerspectiveFov(projection, angle * kDegreesToRadians, aspect, zNear, zFar);
    SetMatrixMarked(kMatrixProjection, projection);
    spriteCullingOff = false;
}

// The eye stands w away from z = 0, and the view volume is 1 wide and h / w high at distance 1.
// For 640 by 480 that is 1 by 0.75, which at distance 640 grows to exactly 640 by 480.
void GR_SetProjectionPerspective(float x, float y, float w, float h, float angle) {
    SetRectangleView(x, y, w, h, angle);
    Matrix4x4 projection;
    Matrix_Perspective(projection, w / w, h / w, 1.0f, kFarPlane);
    SetMatrixMarked(kMatrixProjection, projection);
    spriteCullingOff = false;
}

void GR_SetWorld(const Matrix4x4& world) { SetMatrixMarked(kMatrixWorld, world); }

// Saves a copy of the current world matrix and leaves the matrix itself in force. The last free
// index is 50, so the 52nd push in a row is refused.
bool TransformStack_Push() {
    if (transformStack.top == kTransformStackSize - 1) return false;
    ++transformStack.top;
    GR_GetMatrix(kMatrixWorld, transformStack.entries[transformStack.top]);
    return true;
}

bool TransformStack_Pop() {
    if (transformStack.top < 0) return false;
    GR_SetWorld(transformStack.entries[transformStack.top]);
    --transformStack.top;
    return true;
}

// Restores the newest saved matrix but keeps it on the stack, so it can be restored again.
bool TransformStack_Top() {
    if (transformStack.top < 0) return false;
    GR_SetWorld(transformStack.entries[transformStack.top]);
    return true;
}

// Drops the newest entry without touching the current world matrix.
bool TransformStack_Discard() {
    if (transformStack.top < 0) return false;
    --transformStack.top;
    return true;
}

// Only the index is reset; the world matrix in force stays as it is.
void TransformStack_Clear() { transformStack.top = -1; }
bool TransformStack_Empty() { return transformStack.top == -1; }

// Changes neither the enabled flag nor the stored range, so a light can be set up before or after
// it is switched on.
void Light_SetDirectional(int32_t index, float dx, float dy, float dz, uint32_t colour) {
    if (!SetLightColour(index, colour)) return;
    LightTableEntry& light = LightTable.lights[index];
    light.vector[0] = dx;
    light.vector[1] = dy;
    light.vector[2] = dz;
    light.type = 0;
}

void Light_SetPoint(int32_t index, float x, float y, float z, float range, uint32_t colour) {
    if (!SetLightColour(index, colour)) return;
    LightTableEntry& light = LightTable.lights[index];
    light.vector[0] = x;
    light.vector[1] = y;
    light.vector[2] = z;
    light.range = range;
    light.type = 1;
}

void Light_SetEnabled(int32_t index, bool flag) {
    if (index < 0 || index >= kLightCount) return;
    LightTable.lights[index].enabled = flag;
    stateManager.flags |= kSM_Lights;
}

void Light_SetAmbient(uint32_t colour) {
    LightTable.ambientColour[0] = ColourByte(colour, 0);
    LightTable.ambientColour[1] = ColourByte(colour, 8);
    LightTable.ambientColour[2] = ColourByte(colour, 16);
    LightTable.ambientColour[3] = 1.0f;
    stateManager.flags |= kSM_Lights;
}
