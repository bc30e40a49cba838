// The old-format 3D interface's state: 3D mode, the legacy projections, the world-transform stack and the two
// copies of the eight lights (the scripts' copy, read back by the light getters, and the light table the lit
// built-in shading is built from).
#pragma once

#include <cstdint>

#include "graphics/matrix.h"

constexpr int32_t kLightCount = 8;
constexpr int32_t kTransformStackSize = 51;

struct ScriptLight {
    float enabled;  // 0.0 or 1.0
    int32_t type;   // 0 directional, 1 point
    float direction[4];
    float position[4];
    float colour[4];
};

struct ScriptLightData {
    ScriptLight lights[kLightCount] = {};
    uint32_t ambient = 0xFFFFFFFFu;
    bool lightingOn = false;
};
extern ScriptLightData ScriptLights;

// Entering 3D mode flushes the batch and turns perspective and the depth test on; leaving turns them off.
void GR_Set3DMode(bool flag);

void GR_SetProjectionLookAt(const float from[3], const float to[3], const float up[3]);
void GR_SetProjectionExt(const float from[3], const float to[3], const float up[3], float angle, float aspect,
                         float zNear, float zFar);
// The rectangle exactly fills the view at z = 0 (the orthographic view of a rectangle is GR_SetProjectionOrtho).
void GR_SetProjectionPerspective(float x, float y, float w, float h, float angle);

// The world matrix replaced, with the view bounds marked stale.
void GR_SetWorld(const Matrix4x4& world);

// The stack of world matrices; each answers false (and changes nothing) when full or empty.
bool TransformStack_Push();
bool TransformStack_Pop();
bool TransformStack_Top();
bool TransformStack_Discard();
void TransformStack_Clear();
bool TransformStack_Empty();

// The light table's writers; each marks the light constants for rebuilding. The definitions ignore an index above 7.
void Light_SetDirectional(int32_t index, float dx, float dy, float dz, uint32_t colour);
void Light_SetPoint(int32_t index, float x, float y, float z, float range, uint32_t colour);
void Light_SetEnabled(int32_t index, bool flag);
void Light_SetAmbient(uint32_t colour);
