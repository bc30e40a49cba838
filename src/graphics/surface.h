// Surfaces: render targets that game code draws into and then draws like images, with the surface stack that
// surface_set_target and surface_reset_target go through. Each surface is a record of its own: a freed one leaves
// the table at once and is retired (core/resource_hold.h), its texture given back with the record.
#pragma once

#include <cstdint>

struct SurfaceRecord {
    int32_t id;
    int32_t textureId;  // slot id, -1 none
    int32_t width;
    int32_t height;
};

constexpr int32_t kNoApplicationSurface = static_cast<int32_t>(0xFEEEDEAD);
constexpr int32_t kSurfaceStackSize = 17;

extern int32_t ApplicationSurfaceId;

int32_t Surface_Create(int32_t width, int32_t height, int32_t id);
int32_t Surface_CreateExt(int32_t width, int32_t height, int32_t id, int32_t formatKind);
// A new surface that becomes the application surface, its size cached beside its id.
int32_t Surface_CreateApplicationSurface(int32_t width, int32_t height);
bool Surface_Exists(int32_t id);
// Surfaces that exist now, the application surface among them.
int32_t Surface_Count();
SurfaceRecord* Surface_Find(int32_t id);
int32_t Surface_GetTexture(int32_t id);
int32_t Surface_GetWidth(int32_t id);
int32_t Surface_GetHeight(int32_t id);
// Flushes the batch, resets the target when the surface is a current one, and retires the surface.
void Surface_Free(int32_t id, bool force);
SurfaceRecord* Surface_ReleaseTexture(int32_t id);
bool Surface_ClearTexture(int32_t id);
bool Surface_Resize(int32_t id, int32_t width, int32_t height);
// Every surface leaves with the device: the textures go at once (those of retired surfaces too), the records
// when no call holds them. HashClear is the same after the textures went with the texture table.
void Surface_FreeAll();
void Surface_HashClear();
bool Surface_IsOnStack(int32_t id);

bool Surface_Draw(int32_t id, float x, float y);
bool Surface_DrawExt(int32_t id, float x, float y, float xScale, float yScale, float angle, uint32_t colour,
                     float alpha);
bool Surface_DrawStretched(int32_t id, float x, float y, float width, float height, uint32_t colour, float alpha);
bool Surface_DrawPart(int32_t id, float left, float top, float width, float height, float x, float y, float xScale,
                      float yScale, uint32_t colour, float alpha);
bool Surface_DrawGeneral(int32_t id, float left, float top, float width, float height, float x, float y, float xScale,
                         float yScale, float angle, uint32_t colour1, uint32_t colour2, uint32_t colour3,
                         uint32_t colour4, float alpha);
bool Surface_DrawTiled(int32_t id, float x, float y, float xScale, float yScale, bool tileHorizontally,
                       bool tileVertically, float regionLeft, float regionTop, float regionWidth, float regionHeight,
                       uint32_t colour, float alpha);

int32_t Surface_GetTarget();
int32_t Surface_GetTargetExt(int32_t index);
bool Surface_SetTarget(int32_t index, int32_t id);
bool Surface_ResetTarget();
// Run when a reset empties the stack; answers true when it set the viewport and view itself (the GUI pass does,
// so that drawing after a surface goes on in GUI units). Registered at start-up.
void Surface_SetStackEmptiedHook(bool (*hook)());
int32_t Surface_StackDepth();
