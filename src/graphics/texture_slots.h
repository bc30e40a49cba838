// Texture slots: every image the system draws lives on a texture named by a small integer, its slot id. Texture
// page entries are the regions of the data file's texture pages that sprites, backgrounds and fonts use. Also the
// textured-quad writers that all 2D image drawing goes through.
#pragma once

#include <cstdint>

struct TextureObject;

struct TextureSlot {
    TextureObject* texture;
    int16_t width;
    int16_t height;
    float uScale;  // 1 / texture width
    float vScale;  // 1 / texture height
    bool inUse;
};

// A region of a texture page, used in place inside the loaded data file (22 bytes, little-endian).
struct __attribute__((packed)) TexturePageEntry {
    int16_t sourceX, sourceY, sourceWidth, sourceHeight;
    int16_t targetX, targetY, targetWidth, targetHeight;
    int16_t untrimmedWidth, untrimmedHeight;
    int16_t texture;  // page index in the file, slot id once the pages are loaded
};
static_assert(sizeof(TexturePageEntry) == 22);

// The 1 x 1 opaque white texture of untextured drawing; -1 until made.
extern int32_t GR_WhiteTexture;
void GR_CreateWhiteTexture();
void GR_FreeWhiteTexture();

int32_t GR_Texture_FindFreeSlot();
int32_t GR_Texture_CreateFromData(const uint8_t* data, uint32_t length, bool scalingAllowed);
int32_t GR_Texture_CreateFromPixels(int32_t width, int32_t height, const uint8_t* data, uint32_t length);
int32_t GR_Texture_CreateFromAlpha(int32_t width, int32_t height, const uint8_t* alpha);
int32_t GR_Texture_Create(int32_t width, int32_t height, bool isTarget, bool depth, int32_t formatKind);
int32_t GR_Texture_AddFromObject(TextureObject* object, int32_t width, int32_t height);
bool GR_Texture_Exists(int32_t id);
TextureSlot* GR_Texture_GetSlot(int32_t id);
TextureObject* GR_Texture_GetObject(int32_t id);
float GR_Texture_GetWidthUV(int32_t id);
float GR_Texture_GetHeightUV(int32_t id);
void GR_Texture_Free(int32_t id);
TextureSlot* GR_Texture_Preload(int32_t id);
TextureSlot* GR_Texture_SetPriority(int32_t id, float priority);
void GR_Texture_FlushAll(bool all);
void GR_Texture_FreeTable();
void GR_Texture_FreeAll();
// Whether surfaces' render targets get a depth buffer (surface_depth_disable).
void GR_Texture_SetSurfaceDepth(bool allowed);
bool GR_Texture_GetSurfaceDepth();

// Texture page entries as script numbers: every entry handed to game code gets a handle from a table, and a number
// coming back is only turned into an entry through the table.
double TPE_ToHandle(const TexturePageEntry* entry);
const TexturePageEntry* TPE_FromHandle(double handle);
// An entry that is about to be freed: its handle answers none from now on.
void TPE_ForgetHandle(const TexturePageEntry* entry);
// A texture argument of game code: an entry's handle names its page's slot, a whole number a slot id. The slot of
// an existing texture, else -1 (numbers naming nothing included; no number is taken for an address).
int32_t GR_Texture_SlotOfArgument(double value);

// Quad writers: six triangle-list vertices of the textured 2D format into the batch; false when nothing was drawn
// because the slot or entry is unknown. Angles in radians, turning counter-clockwise on screen.
bool GR_Texture_DrawQuad(TextureObject* texture, float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                         float y4, float u0, float v0, float u1, float v1, const uint32_t colours[4]);
bool GR_Texture_DrawSimple(int32_t id, float x, float y);
bool GR_TPE_Draw(TexturePageEntry* entry, float x, float y);
bool GR_Texture_DrawExt(int32_t id, float xOrigin, float yOrigin, float x, float y, float xScale, float yScale,
                        float angle, uint32_t colour, float alpha);
bool GR_TPE_DrawExt(TexturePageEntry* entry, float xOrigin, float yOrigin, float x, float y, float xScale,
                    float yScale, float angle, uint32_t colour, float alpha);
bool GR_Texture_DrawPart(int32_t id, float left, float top, float width, float height, float x, float y, float xScale,
                         float yScale, float angle, uint32_t colour, float alpha);
bool GR_TPE_DrawPart(TexturePageEntry* entry, float left, float top, float width, float height, float x, float y,
                     float xScale, float yScale, float angle, uint32_t colour, float alpha);
bool GR_Texture_DrawGeneral(int32_t id, float left, float top, float width, float height, float x, float y,
                            float xScale, float yScale, float angle, uint32_t colour1, uint32_t colour2,
                            uint32_t colour3, uint32_t colour4, float alpha);
bool GR_TPE_DrawGeneral(TexturePageEntry* entry, float left, float top, float width, float height, float x, float y,
                        float xScale, float yScale, float angle, uint32_t colour1, uint32_t colour2, uint32_t colour3,
                        uint32_t colour4, float alpha);
bool GR_TPE_DrawPos(TexturePageEntry* entry, float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                    float y4, uint32_t colour, float alpha);
bool GR_Texture_DrawTiled(int32_t id, float xOrigin, float yOrigin, float x, float y, float xScale, float yScale,
                          bool tileHorizontally, bool tileVertically, float regionLeft, float regionTop,
                          float regionWidth, float regionHeight, uint32_t colour, float alpha);
bool GR_TPE_DrawTiled(TexturePageEntry* entry, float xOrigin, float yOrigin, float x, float y, float xScale,
                      float yScale, bool tileHorizontally, bool tileVertically, uint32_t colour, float alpha);
